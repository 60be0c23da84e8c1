// tools/install-packages, the first step of both set-up commands, run
// against stand-ins for dpkg-query, id, sudo and apt-get that log their
// calls: it installs only what is missing, through sudo when not root, names
// the packages in one line when it cannot, and fetches the package lists
// only when the install cannot do without them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/session.hpp"

namespace regstep::e2e {
namespace {

// A shell script made executable.
void WriteScript(const test::TempDir& dir, const std::string& name, const std::string& body) {
  dir.write(name, "#!/bin/sh\n" + body);
  ::chmod(dir.file(name).c_str(), 0755);
}

struct Machine {
  std::string installed;  // the packages dpkg knows as installed, one a line
  bool root;
  bool sudo;
  bool listsFetched;  // false: an install fails until apt-get update ran
};

struct Outcome {
  int status;
  std::string log;  // the stand-ins' calls, one a line
  std::string err;
};

Outcome RunInstall(const Machine& machine, const std::string& list) {
  test::TempDir dir;  // the stand-ins and env, the only things on the path
  test::TempDir files;
  const std::string log = files.file("log");
  const std::string fetched = files.file("fetched");
  files.write("installed", machine.installed);
  files.write("list", list);
  files.write("log", "");
  if (machine.listsFetched) files.write("fetched", "");
  // Shell built-ins alone: nothing else is on the path.
  WriteScript(dir, "dpkg-query",
              "while read -r p; do [ \"$p\" = \"$3\" ] && printf 'install ok installed' && "
              "exit 0; done < '" +
                  files.file("installed") + "'\nexit 1\n");
  WriteScript(dir, "id", std::string("echo ") + (machine.root ? "0" : "1000") + "\n");
  WriteScript(dir, "apt-get",
              "echo \"apt-get $* ($DEBIAN_FRONTEND)\" >> '" + log + "'\n" +
                  "case \" $* \" in *\" update \"*) : > '" + fetched + "'; exit 0 ;; esac\n" +
                  "[ -f '" + fetched + "' ] || exit 100\n");
  WriteScript(dir, "env", "exec /usr/bin/env \"$@\"\n");
  if (machine.sudo) WriteScript(dir, "sudo", "echo sudo >> '" + log + "'\nexec \"$@\"\n");
  const std::string command = "PATH='" + dir.path() +
                              "' /bin/bash '" REGSTEP_SOURCE_DIR "/tools/install-packages' '" +
                              files.file("list") + "' >/dev/null 2>'" + files.file("err") + "'";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, files.read("log"), files.read("err")};
}

// A comment, a blank line, a package named twice.
const char kList[] = "cmake\nlibgtest-dev  # the tests\n\ntmux\nlibgtest-dev\ncmake\n";
const char kInstall[] =
    "apt-get -q -y install --no-install-recommends libgtest-dev tmux (noninteractive)\n";

TEST(InstallPackages, InstallsOnlyWhatIsMissingAndOnlyAsItMay) {
  struct Case {
    const char* name;
    Machine machine;
    int status;
    std::string log;
    std::string errStart;  // "" when stderr must be empty
  };
  const Case cases[] = {
      {"all there", {"cmake\nlibgtest-dev\ntmux\n", false, false, true}, 0, "", ""},
      {"root", {"cmake\n", true, false, true}, 0, kInstall, ""},
      {"root, sudo there too", {"cmake\n", true, true, true}, 0, kInstall, ""},
      {"user with sudo", {"cmake\n", false, true, true}, 0, std::string("sudo\n") + kInstall, ""},
      {"user without sudo",
       {"cmake\n", false, false, true},
       1,
       "",
       "regstep needs these packages; as root run: apt-get install libgtest-dev tmux\n"},
      {"fresh machine: no package lists yet",
       {"cmake\n", true, false, false},
       0,
       std::string(kInstall) + "apt-get -q -y update (noninteractive)\n" + kInstall,
       ""},
  };
  for (const Case& c : cases) {
    const Outcome outcome = RunInstall(c.machine, kList);
    EXPECT_EQ(outcome.status, c.status) << c.name << ": " << outcome.err;
    EXPECT_EQ(outcome.log, c.log) << c.name;
    if (c.errStart.empty()) {
      EXPECT_EQ(outcome.err, "") << c.name;
    } else {
      EXPECT_EQ(outcome.err, c.errStart) << c.name;
    }
  }
}

}  // namespace
}  // namespace regstep::e2e

// Process rigs for the end-to-end tests.
#include "e2e/process_rig.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "support/session.hpp"

namespace regstep::e2e {
namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point Deadline() {
  return Clock::now() + std::chrono::milliseconds(kPatienceMilliseconds);
}

int StatusOf(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return -WTERMSIG(raw);
  return -1000;
}

// The program's argv: its name, the arguments, the closing null. Built
// before the fork, since the child may not allocate.
std::vector<char*> ArgumentVector(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(REGSTEP_BINARY));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// In the child: only calls that are safe between fork and exec.
[[noreturn]] void ExecInFolder(const std::string& dir, char* const* argv) {
  if (::chdir(dir.c_str()) != 0) ::_exit(126);
  ::execv(REGSTEP_BINARY, argv);
  ::_exit(127);
}

[[noreturn]] void ExecInFolder(const std::string& dir) {
  char* const argv[] = {const_cast<char*>(REGSTEP_BINARY), nullptr};
  ExecInFolder(dir, argv);
}

void Append(int fd, std::string& into, bool& open) {
  char chunk[4096];
  const ssize_t n = ::read(fd, chunk, sizeof chunk);
  if (n > 0)
    into.append(chunk, static_cast<size_t>(n));
  else if (n == 0 || errno != EINTR)
    open = false;
}

std::string Trimmed(std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(Trimmed(text.substr(start, end - start)));
    start = end + 1;
  }
  return lines;
}

}  // namespace

PipedRun RunPiped(const std::string& dir, const std::string& keys,
                  const std::vector<std::string>& arguments) {
  const std::vector<char*> argv = ArgumentVector(arguments);
  int in[2], out[2], err[2];
  if (::pipe(in) || ::pipe(out) || ::pipe(err)) throw std::runtime_error("pipe");
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
    ExecInFolder(dir, argv.data());
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  // The keys are few: they fit the pipe, so they go in before any output is
  // read. The program may already have ended (a missing korval.cfg): the
  // write then fails with EPIPE, which must not end the test with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  ssize_t ignored = ::write(in[1], keys.data(), keys.size());
  (void)ignored;
  ::close(in[1]);

  PipedRun run;
  bool outOpen = true, errOpen = true;
  const auto deadline = Deadline();
  while ((outOpen || errOpen) && Clock::now() < deadline) {
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    if (::poll(fds, 2, 100) <= 0) continue;
    if (outOpen && fds[0].revents) Append(out[0], run.out, outOpen);
    if (errOpen && fds[1].revents) Append(err[0], run.err, errOpen);
  }
  if (outOpen || errOpen) ::kill(child, SIGKILL);  // it hung: the test fails on its status
  int raw = 0;
  ::waitpid(child, &raw, 0);
  ::close(out[0]);
  ::close(err[0]);
  run.status = (outOpen || errOpen) ? -SIGKILL : StatusOf(raw);
  return run;
}

PtyRun::PtyRun(const std::string& dir, int rows, int columns) : screen_(rows, columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
    throw std::runtime_error("openpty");
  ::tcgetattr(slave_, &before_);
  child_ = ::fork();
  if (child_ == 0) {
    ::setsid();
    ::ioctl(slave_, TIOCSCTTY, 0);
    ::dup2(slave_, 0);
    ::dup2(slave_, 1);
    ::dup2(slave_, 2);
    ::close(master_);
    if (slave_ > 2) ::close(slave_);
    ExecInFolder(dir);
  }
  // The test keeps its own hold on the slave side, to read the mode the
  // program leaves behind.
}

PtyRun::~PtyRun() {
  if (!exited_) {
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
  }
  ::close(master_);
  ::close(slave_);
}

void PtyRun::pump(int waitMilliseconds) {
  pollfd ready{master_, POLLIN, 0};
  if (::poll(&ready, 1, waitMilliseconds) <= 0) return;
  char chunk[8192];
  const ssize_t n = ::read(master_, chunk, sizeof chunk);
  if (n > 0) screen_.feed(std::string(chunk, static_cast<size_t>(n)));
}

void PtyRun::send(const std::string& keys) {
  ssize_t ignored = ::write(master_, keys.data(), keys.size());
  (void)ignored;
}

bool PtyRun::screenHolds(const std::string& text) const {
  for (int r = 1; r <= screen_.rows(); ++r)
    if (screen_.rowText(r).find(text) != std::string::npos) return true;
  return false;
}

bool PtyRun::waitForText(const std::string& text) {
  const auto deadline = Deadline();
  // A frame hides the cursor while it is drawn and shows it at its end: the
  // text is there only once the frame that brings it is complete, so the
  // cursor is checked where the program left it, not halfway through.
  while (!screenHolds(text) || !screen_.cursorVisible()) {
    if (Clock::now() >= deadline) return false;
    pump(50);
  }
  return true;
}

int PtyRun::waitForExit() {
  const auto deadline = Deadline();
  while (!exited_) {
    pump(20);
    int raw = 0;
    if (::waitpid(child_, &raw, WNOHANG) == child_) {
      exited_ = true;
      status_ = StatusOf(raw);
    } else if (Clock::now() >= deadline) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
      exited_ = true;
      status_ = -SIGKILL;
    }
  }
  // What the program wrote last is still in the pty.
  for (int i = 0; i < 5; ++i) pump(10);
  return status_;
}

void PtyRun::signal(int signalNumber) {
  ::kill(child_, signalNumber);
}

termios PtyRun::modeNow() const {
  termios now{};
  ::tcgetattr(slave_, &now);
  return now;
}

bool SameMode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

void ExpectHandedBack(const PtyRun& run, const std::string& name) {
  EXPECT_TRUE(SameMode(run.modeNow(), run.modeBefore())) << name << ": termios not restored";
  EXPECT_TRUE(run.screen().cursorVisible()) << name;
  EXPECT_TRUE(run.screen().autowrap()) << name;
  EXPECT_TRUE(run.screen().defaultColours()) << name;
  EXPECT_TRUE(run.screen().errors().empty()) << name << ": " << run.screen().errors().front();
}

bool TmuxRun::Available() {
  return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

TmuxRun::TmuxRun(const std::string& dir, int rows, int columns, const std::string& command) {
  static std::atomic<int> counter{0};
  socket_ = "regstep-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  config_ = dir + "/tmux.conf";
  std::ofstream(config_) << "set -g history-limit 10000\nset -g remain-on-exit on\n";
  // The pane runs a script that writes the program's exit status to a file
  // when it ends: tmux may mark a pane dead when its terminal closes and
  // never show the status, which would read as 0. The script catches the
  // interrupt of a Ctrl-C (so that it lives on to write the status) and so
  // leaves its default to the program.
  status_ = dir + "/tmux-exit-status";
  const std::string script = dir + "/tmux-run.sh";
  std::ofstream(script) << "trap : INT\n" << command << "\necho $? > '" << status_ << "'\n";
  tmux("-f " + config_ + " new-session -d -x " + std::to_string(columns) + " -y " +
       std::to_string(rows) + " -c " + dir + " sh '" + script + "'");
}

TmuxRun::~TmuxRun() {
  tmux("kill-server");
}

std::string TmuxRun::tmux(const std::string& arguments) const {
  const std::string command =
      "TERM=${TERM:-xterm} tmux -L " + socket_ + " " + arguments + " 2>/dev/null";
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, n);
    ::pclose(pipe);
  }
  return output;
}

void TmuxRun::send(const std::string& keys) {
  tmux("send-keys -l '" + keys + "'");
}

std::vector<std::string> TmuxRun::visibleRows() const {
  return Lines(tmux("capture-pane -p"));
}

std::string TmuxRun::paneTitle() const {
  std::string title = tmux("display-message -p '#{pane_title}'");
  if (!title.empty() && title.back() == '\n') title.pop_back();
  return title;
}

std::vector<std::string> TmuxRun::everyLine() const {
  return Lines(tmux("capture-pane -p -S - -E -"));
}

bool TmuxRun::waitForText(const std::string& text) {
  const auto deadline = Deadline();
  for (;;) {
    for (const std::string& row : visibleRows())
      if (row.find(text) != std::string::npos) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

int TmuxRun::waitForExit() {
  const auto deadline = Deadline();
  while (Clock::now() < deadline) {
    std::ifstream in(status_);
    int status = 0;
    if (in >> status) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return -1;
}

}  // namespace regstep::e2e

// Test support: a scripted terminal, an in-memory printer, a clock that does
// not sleep, temporary folders, and the in-process session runner.
#pragma once

#include <string>
#include <vector>

#include "app/program.hpp"
#include "console/printer.hpp"
#include "console/screen.hpp"
#include "console/terminal.hpp"

namespace regstep::test {

// Which screens a ScriptedTerminal keeps: every one shown, for the tests
// that look back over a dialogue, or the last alone, for long scripts (a
// fuzzed session shows thousands).
enum class KeptScreens { kEvery, kLast };

// Keys from a script; "\r" is Enter. End of the script is a device read
// fault (161), as at the end of piped keys. At every show() it keeps a copy
// of the screen and the text written since.
class ScriptedTerminal : public Terminal {
 public:
  explicit ScriptedTerminal(std::string keys, KeptScreens kept = KeptScreens::kEvery)
      : keys_(std::move(keys)), kept_(kept) {}
  int readKey() override;
  void show(const Screen& screen) override;

  // The screen of the last show(), or a blank one before the first.
  const Screen& lastScreen() const { return screens_.empty() ? blank_ : screens_.back(); }
  // One per show(), or the last alone (KeptScreens::kLast).
  const std::vector<Screen>& screens() const { return screens_; }
  const std::string& transcript() const { return transcript_; }  // everything written
  size_t keysLeft() const { return keys_.size() - next_; }

 private:
  std::string keys_;
  size_t next_ = 0;
  KeptScreens kept_;
  Screen blank_;
  std::vector<Screen> screens_;
  std::string transcript_;
};

class MemoryPrinter : public PrinterDevice {
 public:
  void write(std::string_view bytes) override { bytes_.append(bytes); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

class NoPauseClock : public Clock {
 public:
  void pauseMilliseconds(int milliseconds) override { paused_ += milliseconds; }
  int paused() const { return paused_; }

 private:
  int paused_ = 0;
};

// A fresh folder under the build tree (or /tmp); removed with its contents.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const;  // as given
  std::string read(const std::string& name) const;                      // whole file
  bool exists(const std::string& name) const;
  std::vector<std::string> list() const;  // names in the folder, sorted

 private:
  std::string path_;
};

// Why a test that takes access away with chmod cannot mean anything here, or
// "" when it can: root passes every permission check, and Windows decides
// access by its access lists, not by these modes.
std::string NoPermissionTestReason();

// Lines joined with CR LF, each line ended: Crlf({"a", "b"}) == "a\r\nb\r\n".
std::string Crlf(const std::vector<std::string>& lines);

// A korval.cfg image: paths, colours, monitor; reserved records filled with
// recognisable bytes.
std::string ConfigBytes(const std::string& dataPath = "", const std::string& workPath = "",
                        int foreground = 7, int background = 0, int highlight = 15,
                        int colourMonitor = 0);

// A ready folder: korval.cfg with empty paths, spare.dat (given), empty loads.dat,
// model.dat holding the count 0.
void PrepareFolder(const TempDir& dir, const std::string& spareDat = Crlf({"-2 0"}));

struct SessionResult {
  int status = 0;
  ScriptedTerminal terminal{""};
  std::string printer;
  // The final screen's rows 1..25 with trailing blanks removed.
  std::vector<std::string> rows() const;
  const Screen& screen() const { return terminal.lastScreen(); }
  std::string transcript() const { return terminal.transcript(); }
};

// Where the keys come from: piped keys skip the title pause and stop at a
// bad number (106); a person's bad number answer is asked again.
enum class KeysFrom { kPipe, kPerson };

// Runs the whole program with dir as its folder (the process's current
// directory is left alone) and the given keys, writing the results
// of its runs through `results` when given.
SessionResult RunSession(const TempDir& dir, const std::string& keys,
                         KeysFrom from = KeysFrom::kPipe, ResultsRecorder* results = nullptr);
// The same in any folder (one below a TempDir, say), keeping every screen
// or the last alone.
SessionResult RunSession(const std::string& folder, const std::string& keys,
                         KeysFrom from = KeysFrom::kPipe, ResultsRecorder* results = nullptr,
                         KeptScreens kept = KeptScreens::kEvery);

// Trailing-blank-trimmed rows of a screen.
std::vector<std::string> ScreenRows(const Screen& screen);

}  // namespace regstep::test

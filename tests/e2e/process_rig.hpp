// Runs the built regstep as a user does: with piped keys, on a
// pseudo-terminal, or inside tmux. Every wait is bounded, so a program that
// hangs fails its test instead of stopping the run.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <vector>

#include "platform/terminal_emulator.hpp"

namespace regstep::e2e {

// How long any wait may last before the test gives up on the program.
constexpr int kPatienceMilliseconds = 20000;

struct PipedRun {
  int status = -1;  // exit status, or -signal
  std::string out;
  std::string err;
};

// Runs regstep in dir with the arguments and the keys on stdin (then end of
// input).
PipedRun RunPiped(const std::string& dir, const std::string& keys,
                  const std::vector<std::string>& arguments = {});

// regstep on a fresh pseudo-terminal in cooked mode, as a shell leaves it;
// the output is read into a model terminal of the same size.
class PtyRun {
 public:
  PtyRun(const std::string& dir, int rows = 25, int columns = 80);
  ~PtyRun();
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  void send(const std::string& keys);
  // Waits until some screen row holds text and the frame that brought it
  // is complete; false when it never does.
  bool waitForText(const std::string& text);
  // Waits for the program to end; its exit status, or -signal.
  int waitForExit();
  void signal(int signalNumber);

  termios modeBefore() const { return before_; }
  termios modeNow() const;  // the terminal's mode as the program left it
  const test::TerminalEmulator& screen() const { return screen_; }
  bool screenHolds(const std::string& text) const;

 private:
  void pump(int waitMilliseconds);
  int master_ = -1, slave_ = -1;
  pid_t child_ = -1;
  int status_ = 0;
  bool exited_ = false;
  termios before_{};
  test::TerminalEmulator screen_;
};

bool SameMode(const termios& a, const termios& b);

// The terminal as the program found it, however it ended: the termios of
// before, the cursor shown, autowrap on, the default colours, and no
// sequence the emulator could not read. `name` names the case.
void ExpectHandedBack(const PtyRun& run, const std::string& name);

// A tmux server of its own (a private socket), one session running regstep
// (or the given command line).
class TmuxRun {
 public:
  static bool Available();
  TmuxRun(const std::string& dir, int rows, int columns,
          const std::string& command = REGSTEP_BINARY);
  ~TmuxRun();
  TmuxRun(const TmuxRun&) = delete;
  TmuxRun& operator=(const TmuxRun&) = delete;

  void send(const std::string& keys);            // literal keys
  bool waitForText(const std::string& text);     // on the visible screen
  std::vector<std::string> visibleRows() const;  // trailing blanks removed
  std::vector<std::string> everyLine() const;    // scrollback, then the screen
  std::string paneTitle() const;                 // the title the program set
  // Waits for the program to end; its exit status (-1 when it did not end).
  int waitForExit();

 private:
  std::string tmux(const std::string& arguments) const;
  std::string socket_;
  std::string config_;
  std::string status_;  // the file the exit status is written to
};

}  // namespace regstep::e2e

// The host terminal on pipes and on a pseudo-terminal: plain keys and their
// end, the plain text stream, decoded keys, ANSI frames, write faults, raw
// mode and its restoration.
#include "platform/posix/posix_terminal.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "base/runtime_error.hpp"
#include "console/screen.hpp"
#include "platform/terminal_emulator.hpp"

namespace regstep {
namespace {

// Shows the model as the console does: the terminal reads what was written
// and lost since the last show, and the console then drops it.
void Show(PosixTerminal& terminal, Screen& model) {
  terminal.show(model);
  model.dropShown();
}

// A pipe whose ends close with the test.
struct Pipe {
  // Both ends start at -1 and are set once the call has succeeded, so a number of 0 or more means
  // an open end that this object owns.
  Pipe() {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    readEnd = fds[0];
    writeEnd = fds[1];
  }
  ~Pipe() {
    closeRead();
    closeWrite();
  }
  void closeRead() {
    if (readEnd >= 0) ::close(readEnd);
    // Marking the end closed keeps the destructor from closing the same number again, which by
    // then could belong to another descriptor.
    readEnd = -1;
  }
  // For a terminal reading from this pipe, closing the write end is the end of the input, once the
  // bytes already written are read.
  void closeWrite() {
    if (writeEnd >= 0) ::close(writeEnd);
    writeEnd = -1;
  }
  // The bytes wait in the pipe's buffer, since the test writes and reads on one thread; a text
  // larger than that buffer would block here.
  void put(const std::string& bytes) const {
    ASSERT_EQ(::write(writeEnd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Everything written so far (the writer has finished its write).
  std::string drain() const {
    ::fcntl(readEnd, F_SETFL, ::fcntl(readEnd, F_GETFL) | O_NONBLOCK);
    std::string all;
    char chunk[4096];
    ssize_t n;
    // With the read end set to non-blocking, an empty pipe gives -1 and ends the loop even while
    // the writer is open. Without it the test would hang waiting for more. A closed and emptied
    // pipe gives 0, which ends it too.
    while ((n = ::read(readEnd, chunk, sizeof chunk)) > 0)
      all.append(chunk, static_cast<size_t>(n));
    return all;
  }
  int readEnd = -1, writeEnd = -1;
};

// Neither side is marked as a terminal; the tests switch that on as they need it. The options
// carry bare descriptor numbers, so the pipes are declared before the terminal and outlive it,
// which lets its closing output still reach them.
PosixTerminal::Options PlainOn(const Pipe& keys, const Pipe& screen) {
  PosixTerminal::Options options;
  options.inputFd = keys.readEnd;
  options.outputFd = screen.writeEnd;
  return options;
}

void ExpectKeysEnd(PosixTerminal& terminal, const std::string& name) {
  // Two attempts show that the end is lasting: a second read has to fail in the same way and not
  // block or return a key.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      terminal.readKey();
      ADD_FAILURE() << name << ": a key after the end of the input";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), 161) << name;
      EXPECT_EQ(RuntimeErrorLine(error), "Runtime error 161 at keyboard read.") << name;
    }
  }
}

TEST(PosixTerminalPlainKeys, BytesAreKeysAndLineEndsAreOneEnter) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<int> keys;
  };
  // The case with the NUL byte gives its length, because a string built from the bare literal
  // would be empty.
  const Case cases[] = {
      {"a digit", "4", {'4'}},
      {"LF is enter", "a\nb", {'a', 13, 'b'}},
      {"CR LF is one enter", "a\r\nb", {'a', 13, 'b'}},
      {"lone CR is enter", "a\rb", {'a', 13, 'b'}},
      {"CR CR LF is two", "\r\r\n", {13, 13}},
      {"LF LF is two", "\n\n", {13, 13}},
      {"escape bytes as they stand", "\x1b[A", {27, '[', 'A'}},
      {"a scripted extended key", std::string("\0H", 2), {0, 'H'}},
      {"ctrl-z", "\x1a", {26}},
      {"nothing", "", {}},
      {"a byte-order mark first is no key",
       "\xEF\xBB\xBF"
       "4",
       {'4'}},
      {"half a mark, then the end", "\xEF\xBB", {0xEF, 0xBB}},
  };
  for (const Case& c : cases) {
    Pipe keys, screen;
    PosixTerminal terminal(PlainOn(keys, screen));
    keys.put(c.bytes);
    // Closed before the first read, so that the terminal meets the end of the input right after
    // the last byte and can settle half a byte-order mark as keys.
    keys.closeWrite();
    std::vector<int> got;
    for (size_t i = 0; i < c.keys.size(); ++i) got.push_back(terminal.readKey());
    EXPECT_EQ(got, c.keys) << c.name;
    ExpectKeysEnd(terminal, c.name);
  }
}

TEST(PosixTerminalPlainScreen, WritesTheTextStreamWithLfLineEndsAndNoEscapes) {
  Pipe keys, screen;
  {
    PosixTerminal terminal(PlainOn(keys, screen));
    Screen model;
    model.setTextColour(14);
    model.gotoXY(8, 4);
    model.writeLine("SELECT :");
    model.write("  a\rb\r\n");  // a return to the line start is dropped
    Show(terminal, model);
    // Far more rows than the screen holds: the ones scrolled off the model must still be in the
    // stream, each once and in order.
    for (int n = 1; n <= 60; ++n) model.writeLine("row " + std::to_string(n));
    model.write("          4 - End of Job");
    // The terminal only reads the model: what it showed is still there.
    terminal.show(model);
    // A terminal that took the text out of the model itself would leave these two empty and fail
    // here.
    EXPECT_FALSE(model.transcript().empty());
    EXPECT_FALSE(model.scrolledRows().empty());
    model.dropShown();
  }
  // Colours and cursor moves leave no trace in the plain stream: the title was written at column 8
  // but comes without leading spaces.
  std::string expected = "SELECT :\n  ab\n";
  for (int n = 1; n <= 60; ++n) expected += "row " + std::to_string(n) + "\n";
  expected += "          4 - End of Job\n";  // the stream is ended with a whole line
  EXPECT_EQ(screen.drain(), expected);
}

TEST(PosixTerminalPlainScreen, NothingWrittenNothingAdded) {
  Pipe keys, screen;
  { PosixTerminal terminal(PlainOn(keys, screen)); }
  // The closing line end belongs to an unfinished line; with no text written there is none to
  // finish.
  EXPECT_EQ(screen.drain(), "");
}

TEST(PosixTerminalPlainScreen, ClosedOutputIsADeviceWriteFault) {
  Pipe keys, screen;
  PosixTerminal terminal(PlainOn(keys, screen));
  // A write to a pipe without a reader raises SIGPIPE, which by default ends the process. The
  // fault can be caught below only if that signal does not take effect and the write returns its
  // error.
  screen.closeRead();
  Screen model;
  model.writeLine("lost");
  try {
    terminal.show(model);
    ADD_FAILURE() << "no fault";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(RuntimeErrorLine(error), "Runtime error 160 at write screen.");
  }
}

TEST(PosixTerminalDecodedKeys, SequencesLoneEscAndTheEnd) {
  Pipe keys, screen;
  PosixTerminal::Options options = PlainOn(keys, screen);
  options.keysFromTerminal = true;  // a pipe: decoded, but no raw mode to set
  PosixTerminal terminal(options);
  // Four keys in one write: Up as 0 and 72, DEL as Backspace 8, and CR LF as one Enter. The 72 has
  // to be kept for the second call, as each call returns one code.
  keys.put("\x1b[A\x7f\r\n");
  EXPECT_EQ(terminal.readKey(), 0);
  EXPECT_EQ(terminal.readKey(), 72);
  EXPECT_EQ(terminal.readKey(), 8);
  EXPECT_EQ(terminal.readKey(), 13);
  keys.put("\x1b");  // nothing follows: after the short wait it is the Esc key
  EXPECT_EQ(terminal.readKey(), 27);
  keys.put("\x1b");  // an Esc just before the end of the input is still a key
  keys.closeWrite();
  EXPECT_EQ(terminal.readKey(), 27);
  ExpectKeysEnd(terminal, "decoded");
}

TEST(PosixTerminalAnsiScreen, FramesDrawTheModelAndLeavingHandsBackTheModes) {
  Pipe keys, screen;
  PosixTerminal::Options options = PlainOn(keys, screen);
  options.screenIsTerminal = true;
  options.rows = 25;
  options.columns = 80;
  // Reads the escape sequences back into a screen, so the test compares what a user would see and
  // does not depend on the exact bytes sent.
  test::TerminalEmulator emulator(25, 80);
  Screen model;
  {
    PosixTerminal terminal(options);
    model.gotoXY(8, 4);
    model.writeLine("SELECT :");
    // The title on row 4 leaves the cursor on row 5, and 40 more lines would take it to row 45.
    // The screen has 25 rows, so 45 - 25 = 20 rows are lost: rows 1 to 3, the title, and then 16
    // of these lines.
    for (int n = 1; n <= 40; ++n) model.writeLine("row " + std::to_string(n));
    Show(terminal, model);
    emulator.feed(screen.drain());
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(emulator.rowText(r), model.rowTextTrimmed(r));
    EXPECT_FALSE(emulator.autowrap());  // off while the program draws
  }
  // The inner block has ended, so this second read gets what the terminal's destructor wrote when
  // it handed the display back.
  emulator.feed(screen.drain());
  EXPECT_TRUE(emulator.errors().empty());
  EXPECT_TRUE(emulator.autowrap());
  EXPECT_TRUE(emulator.cursorVisible());
  EXPECT_TRUE(emulator.defaultColours());
  std::vector<std::string> history;
  for (const auto& line : emulator.history())
    if (!line.empty()) history.push_back(line);
  // Rows 1..20 of the model scrolled off: three blank rows, the menu title
  // and rows 1 to 16.
  ASSERT_EQ(history.size(), 17u);
  // Here the title keeps its seven leading blanks, because the scrollback holds whole screen rows
  // and not the plain text stream.
  EXPECT_EQ(history.front(), "       SELECT :");
  EXPECT_EQ(history.back(), "row 16");
}

TEST(PosixTerminalAnsiScreen, ResizeSignalRedrawsEveryCellAtTheNextFrame) {
  Pipe keys, screen;
  PosixTerminal::Options options = PlainOn(keys, screen);
  options.screenIsTerminal = true;
  options.rows = 25;
  options.columns = 80;
  PosixTerminal terminal(options);
  Screen model;
  model.writeLine("kept");
  test::TerminalEmulator emulator(25, 80);
  Show(terminal, model);
  emulator.feed(screen.drain());
  // Counting starts after the first full frame, so the next check sees the cost of a frame in
  // which nothing changed: no cells at all.
  emulator.resetCounters();
  Show(terminal, model);
  emulator.feed(screen.drain());
  EXPECT_EQ(emulator.cellsWritten(), 0);
  ::raise(SIGWINCH);  // the terminal may have reflowed or cleared its display
  // A raised signal is handled before raise returns, so the resize is already known when this
  // frame is drawn.
  Show(terminal, model);
  emulator.feed(screen.drain());
  // All 2000 cells are sent, blank ones included, since the renderer can no longer rely on what
  // the display holds.
  EXPECT_EQ(emulator.cellsWritten(), 25 * 80);
  EXPECT_EQ(emulator.rowText(1), "kept");
}

// A pseudo-terminal in cooked mode, as a shell leaves it.
struct Pty {
  Pty() {
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
      throw std::runtime_error("openpty");
  }
  ~Pty() {
    ::close(master);
    ::close(slave);
  }
  // The mode is read through the slave end, the one a program sees as its terminal and the one
  // handed to PosixTerminal below.
  termios mode() const {
    termios t{};
    ::tcgetattr(slave, &t);
    return t;
  }
  int master = -1, slave = -1;
};

// The control characters are compared along with the four flag words, because the changed suspend
// character is kept there and would not show in the flags. Line speeds are not compared.
bool SameMode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

// Returns the handler now installed for a signal. With a null new action, sigaction reports the
// current one and changes nothing.
void (*HandlerOf(int signalNumber))(int) {
  struct sigaction current {};
  ::sigaction(signalNumber, nullptr, &current);
  return current.sa_handler;
}

TEST(PosixTerminalRawMode, SetWhileRunningAndRestoredAfter) {
  Pty pty;
  const termios before = pty.mode();
  // Echo and line editing must be on to begin with, or the checks that they are off would pass
  // without the terminal having done anything.
  ASSERT_TRUE(before.c_lflag & ECHO);
  ASSERT_TRUE(before.c_lflag & ICANON);
  auto* sigintBefore = HandlerOf(SIGINT);
  auto* sigtermBefore = HandlerOf(SIGTERM);
  {
    PosixTerminal::Options options;
    options.inputFd = pty.slave;
    options.outputFd = pty.slave;
    options.keysFromTerminal = true;
    options.screenIsTerminal = true;
    PosixTerminal terminal(options);
    EXPECT_TRUE(terminal.keysFromPerson());
    const termios raw = pty.mode();
    EXPECT_FALSE(raw.c_lflag & ECHO);
    EXPECT_FALSE(raw.c_lflag & ICANON);
    EXPECT_FALSE(raw.c_lflag & IEXTEN);
    // This flag covers both the interrupt and the suspend key. It stays on for Ctrl-C, so the
    // suspend character has to be disabled by itself.
    EXPECT_TRUE(raw.c_lflag & ISIG) << "Ctrl-C still interrupts";
    EXPECT_EQ(raw.c_cc[VSUSP], _POSIX_VDISABLE) << "Ctrl-Z is a key, not a suspend";
    // With this translation on, the Enter key's CR would reach the program as LF. With IXON on,
    // Ctrl-S and Ctrl-Q would be taken as flow control and not arrive as keys.
    EXPECT_FALSE(raw.c_iflag & ICRNL);
    EXPECT_FALSE(raw.c_iflag & IXON);
    EXPECT_NE(HandlerOf(SIGINT), sigintBefore);
    EXPECT_NE(HandlerOf(SIGTERM), sigtermBefore);

    // Keys typed on the terminal, without echo or line editing.
    const std::string typed = "\x1a\x7f\x1b[6~\r";
    // What is written to the master end arrives at the slave as typed input: Ctrl-Z, Backspace,
    // Page Down and Enter, which are read below as 26, 8, the pair 0 and 81, and 13.
    ASSERT_EQ(::write(pty.master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    EXPECT_EQ(terminal.readKey(), 26);
    EXPECT_EQ(terminal.readKey(), 8);
    EXPECT_EQ(terminal.readKey(), 0);
    EXPECT_EQ(terminal.readKey(), 81);
    EXPECT_EQ(terminal.readKey(), 13);
  }
  // The terminal is gone at the end of the block, and its destructor must have put back the mode
  // and both handlers exactly as they were found.
  EXPECT_TRUE(SameMode(pty.mode(), before));
  EXPECT_EQ(HandlerOf(SIGINT), sigintBefore);
  EXPECT_EQ(HandlerOf(SIGTERM), sigtermBefore);
}

TEST(PosixTerminalRawMode, IgnoredSignalsStayIgnored) {
  Pty pty;
  struct sigaction ignore {
  }, previous{};
  // A program started under nohup has SIGHUP ignored like this. A handler installed over it would
  // let a hang-up end a run that was meant to outlive its terminal.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGHUP, &ignore, &previous);
  {
    PosixTerminal::Options options;
    options.inputFd = pty.slave;
    options.outputFd = pty.slave;
    options.keysFromTerminal = true;
    PosixTerminal terminal(options);
    EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
  }
  // Still ignored after the terminal is gone, so the restoring step did not reset it to the
  // default either. The earlier action is then put back for the other tests in this process.
  EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
  ::sigaction(SIGHUP, &previous, nullptr);
}

}  // namespace
}  // namespace regstep

// The POSIX host terminal.
//
// Keys. When the keys come from a tty, the tty is put in raw mode for the
// program's run (see RawModeOf and Impl::enterRawMode) and the bytes go through the KeyDecoder;
// a lone Esc is told from the start of a sequence by a wait of
// kEscapeWaitMilliseconds for the next byte. When they come from a pipe or a
// file, every byte is a key as it stands, except that LF, or CR LF, is one
// Enter (13). The end of the keys is a device read fault (161), never a wait.
//
// Screen. A tty gets the ScreenRenderer's frames as the ANSI writer puts
// them (the escape sequences used are listed at the top of ansi_writer.cpp),
// one write per frame. Anything else
// gets the plain text stream of the screen model, with LF line ends: no
// escape sequences at all.
//
// Handing the tty back. The destructor restores the saved termios and the
// terminal modes on every normal way out (End of Job, a run-time error, an
// exception). SIGINT, SIGTERM, SIGHUP, SIGQUIT and the fault signals restore
// the same in their handler (tcsetattr and write are async-signal-safe),
// remove the temporaries being written, and then end the process by the
// signal, as it would have ended without us.
// SIGWINCH only sets a flag; the next frame, or a key wait, redraws all.
#include "platform/posix/posix_terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <string>

#include "base/runtime_error.hpp"
#include "console/screen.hpp"
#include "platform/terminal/ansi_writer.hpp"
#include "platform/terminal/key_decoder.hpp"
#include "platform/terminal/live_temporaries.hpp"
#include "platform/terminal/plain_stream.hpp"
#include "platform/terminal/screen_renderer.hpp"

namespace regstep {
namespace {

constexpr char kKeyboardRead[] = "keyboard read";
constexpr char kScreenWrite[] = "write screen";
// Default colours, autowrap on, cursor shown, and a fresh line for the shell.
constexpr char kSignalLeave[] = "\x1b[0m\x1b[?7h\x1b[?25h\r\n";

constexpr std::array<int, 9> kRestoringSignals = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGABRT,
                                                  SIGSEGV, SIGBUS,  SIGFPE, SIGILL};

// The only process-wide state of the program, because a signal handler can
// reach nothing else: what it needs to hand the tty back, filled in before
// `armed` is set, and the resize flag.
struct HandBack {
  volatile sig_atomic_t armed = 0;
  int ttyFd = -1;
  bool haveTermios = false;
  termios saved{};
  int outputFd = -1;
  bool ansi = false;
};
HandBack gHandBack;
volatile sig_atomic_t gResized = 0;

extern "C" void RestoreAndReraise(int signalNumber) {
  RemoveLiveTemporaries();
  if (gHandBack.armed) {
    if (gHandBack.ansi) {
      ssize_t ignored = ::write(gHandBack.outputFd, kSignalLeave, sizeof kSignalLeave - 1);
      (void)ignored;
    }
    if (gHandBack.haveTermios) ::tcsetattr(gHandBack.ttyFd, TCSAFLUSH, &gHandBack.saved);
    gHandBack.armed = 0;
  }
  // SA_RESETHAND has put back the default action: the signal raised again
  // and let through ends the process here. Where the system drops it (the
  // default action of a signal sent to pid 1, as in a container started
  // without an init), the program ends all the same, with the status a
  // shell gives a process ended by that signal.
  ::raise(signalNumber);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  constexpr int kSignalledStatus = 128;
  ::_exit(kSignalledStatus + signalNumber);
}

extern "C" void NoteResize(int) {
  gResized = 1;
}

// Raw mode, flag group by flag group.
termios RawModeOf(termios mode) {
  // Input: CR stays CR (Enter is 13), no flow control (Ctrl-S, Ctrl-Q are
  // keys), no break signal, eight clean bits.
  mode.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  // Local: no echo (the program echoes typed lines itself), no line editing,
  // no Ctrl-V. ISIG stays on so that Ctrl-C and Ctrl-\ still interrupt...
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  // ...but Ctrl-Z is a key (26), so the suspend character is switched off.
  mode.c_cc[VSUSP] = _POSIX_VDISABLE;
#ifdef VDSUSP
  mode.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
  // Output processing stays on, so stray output to the tty keeps its CR LF.
  mode.c_cflag |= CS8;
  mode.c_cc[VMIN] = 1;  // a read waits for one byte; timeouts come from poll()
  mode.c_cc[VTIME] = 0;
  return mode;
}

TerminalSize AskSize(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    return TerminalSize{size.ws_row, size.ws_col};
  return TerminalSize{};
}

// Writes everything or reports a device write fault.
void WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{fd, POLLOUT, 0};
      ::poll(&ready, 1, -1);
    } else {
      throw RuntimeError(kDeviceWriteFault, kScreenWrite);
    }
  }
}

// The same for the way out, where a failure can no longer be reported.
void WriteQuietly(int fd, const std::string& bytes) {
  try {
    WriteAll(fd, bytes);
  } catch (const RuntimeError&) {
  }
}

}  // namespace

struct PosixTerminal::Impl {
  Options options;
  bool rawMode = false;
  termios saved{};
  bool armed = false;  // this terminal owns gHandBack and the signal handlers
  std::array<struct sigaction, kRestoringSignals.size()> previousRestoring{};
  std::array<bool, kRestoringSignals.size()> replaced{};
  struct sigaction previousWinch {};
  bool watchingResize = false;
  struct sigaction previousPipe {};

  KeyDecoder decoder;
  ScreenRenderer renderer;
  Frame lastFrame;
  bool haveFrame = false;

  std::array<unsigned char, 4096> buffer{};  // plain keys read ahead
  size_t bufferNext = 0, bufferEnd = 0;
  PlainKeys plainKeys;
  PlainText plainText;

  explicit Impl(const Options& o) : options(o) {}
  void enterRawMode();
  void arm();
  void disarm();
  TerminalSize size() const;
  void redrawIfResized();
  int readDecodedKey();
  int readPlainKey();
  void writePlain(const std::string& transcript);
};

void PosixTerminal::Impl::enterRawMode() {
  if (!options.keysFromTerminal || !::isatty(options.inputFd)) return;
  if (::tcgetattr(options.inputFd, &saved) != 0) return;
  const termios raw = RawModeOf(saved);
  // TCSADRAIN keeps keys typed ahead; they are the user's first answers.
  if (::tcsetattr(options.inputFd, TCSADRAIN, &raw) == 0) rawMode = true;
}

void PosixTerminal::Impl::arm() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // A closed output is a write fault to report, not a silent death.
  ::sigaction(SIGPIPE, &ignore, &previousPipe);

  // The handlers are set for piped keys and output too: they remove the
  // temporaries being written; the tty is handed back only when there is one.
  if (gHandBack.armed) return;
  gHandBack.ttyFd = options.inputFd;
  gHandBack.haveTermios = rawMode;
  gHandBack.saved = saved;
  gHandBack.outputFd = options.outputFd;
  gHandBack.ansi = options.screenIsTerminal;
  gHandBack.armed = 1;
  armed = true;

  struct sigaction restore {};
  restore.sa_handler = RestoreAndReraise;
  sigemptyset(&restore.sa_mask);
  restore.sa_flags = SA_RESETHAND;
  for (size_t i = 0; i < kRestoringSignals.size(); ++i) {
    struct sigaction current {};
    ::sigaction(kRestoringSignals[i], nullptr, &current);
    // A signal the caller chose to ignore stays ignored.
    if (current.sa_handler == SIG_IGN) continue;
    replaced[i] = ::sigaction(kRestoringSignals[i], &restore, &previousRestoring[i]) == 0;
  }
  if (!(rawMode || options.screenIsTerminal)) return;
  struct sigaction resize {};
  resize.sa_handler = NoteResize;
  sigemptyset(&resize.sa_mask);
  resize.sa_flags = 0;  // no SA_RESTART: a key wait wakes up to redraw
  watchingResize = ::sigaction(SIGWINCH, &resize, &previousWinch) == 0;
}

void PosixTerminal::Impl::disarm() {
  if (armed) {
    if (watchingResize) ::sigaction(SIGWINCH, &previousWinch, nullptr);
    for (size_t i = 0; i < kRestoringSignals.size(); ++i)
      if (replaced[i]) ::sigaction(kRestoringSignals[i], &previousRestoring[i], nullptr);
    gHandBack.armed = 0;
  }
  ::sigaction(SIGPIPE, &previousPipe, nullptr);
}

TerminalSize PosixTerminal::Impl::size() const {
  if (options.rows > 0 && options.columns > 0) return {options.rows, options.columns};
  return AskSize(options.outputFd);
}

void PosixTerminal::Impl::redrawIfResized() {
  if (!gResized || !armed) return;
  gResized = 0;
  if (!haveFrame) return;
  renderer.invalidate();
  WriteAll(options.outputFd, AnsiTextOf(renderer.render(lastFrame, {}, size())));
}

int PosixTerminal::Impl::readDecodedKey() {
  for (;;) {
    if (decoder.hasKey()) return decoder.takeKey();
    redrawIfResized();
    pollfd ready{options.inputFd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, decoder.waiting() ? kEscapeWaitMilliseconds : -1);
    if (polled < 0 && errno == EINTR) continue;
    if (polled < 0) throw RuntimeError(kDeviceReadFault, kKeyboardRead);
    if (polled == 0) {
      decoder.timeout();
      continue;
    }
    std::array<unsigned char, 64> bytes{};
    const ssize_t n = ::read(options.inputFd, bytes.data(), bytes.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      // The keys have ended: a pending Esc is still a key, then the fault.
      decoder.timeout();
      if (decoder.hasKey()) continue;
      throw RuntimeError(kDeviceReadFault, kKeyboardRead);
    }
    for (ssize_t i = 0; i < n; ++i) decoder.feed(bytes[static_cast<size_t>(i)]);
  }
}

int PosixTerminal::Impl::readPlainKey() {
  for (;;) {
    if (plainKeys.hasKey()) return plainKeys.takeKey();
    if (bufferNext == bufferEnd) {
      const ssize_t n = ::read(options.inputFd, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        plainKeys.end();
        if (plainKeys.hasKey()) continue;
        throw RuntimeError(kDeviceReadFault, kKeyboardRead);
      }
      bufferNext = 0;
      bufferEnd = static_cast<size_t>(n);
    }
    plainKeys.feed(buffer[bufferNext++]);
  }
}

void PosixTerminal::Impl::writePlain(const std::string& transcript) {
  const std::string text = plainText.textOf(transcript);
  if (!text.empty()) WriteAll(options.outputFd, text);
}

PosixTerminal::PosixTerminal()
    : PosixTerminal(Options{0, 1, ::isatty(0) != 0, ::isatty(1) != 0, 0, 0}) {}

PosixTerminal::PosixTerminal(const Options& options) : impl_(std::make_unique<Impl>(options)) {
  impl_->enterRawMode();
  impl_->arm();
}

PosixTerminal::~PosixTerminal() {
  const Options& options = impl_->options;
  if (options.screenIsTerminal)
    WriteQuietly(options.outputFd, AnsiTextOf(impl_->renderer.leave()));
  else
    WriteQuietly(options.outputFd, impl_->plainText.ending());
  if (impl_->rawMode) ::tcsetattr(options.inputFd, TCSAFLUSH, &impl_->saved);
  impl_->disarm();
}

int PosixTerminal::readKey() {
  return impl_->options.keysFromTerminal ? impl_->readDecodedKey() : impl_->readPlainKey();
}

void PosixTerminal::show(const Screen& screen) {
  const Screen::ScrolledRows& lost = screen.scrolledRows();
  const std::string& transcript = screen.transcript();
  if (!impl_->options.screenIsTerminal) {
    impl_->writePlain(transcript);
    return;
  }
  impl_->lastFrame = Frame::Of(screen);
  impl_->haveFrame = true;
  if (gResized && impl_->armed) {
    gResized = 0;
    impl_->renderer.invalidate();
  }
  WriteAll(impl_->options.outputFd,
           AnsiTextOf(impl_->renderer.render(impl_->lastFrame, lost, impl_->size())));
}

bool PosixTerminal::keysFromPerson() const {
  return ::isatty(impl_->options.inputFd) != 0;
}

}  // namespace regstep

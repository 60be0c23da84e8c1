// The Windows host terminal.
//
// Keys. When stdin is the console, its input mode is set for the program's
// run (no line editing, no echo, window-size events on; Ctrl-C stays an
// interrupt, not a key) and key records are read with ReadConsoleInputW and
// turned into key codes by KeyCodesOf. From a pipe or a file, every byte is
// a key by the PlainKeys rule. The end of the keys is a device read fault
// (161).
//
// Screen. The ScreenRenderer decides what to draw, what to scroll into the
// console's scrollback (the part of a screen buffer taller than its window,
// where there is one) and how a console smaller than 80x25 shows the model;
// its drawing steps are carried out as console API calls: cells are written
// with WriteConsoleOutputW, which neither wraps nor moves the cursor, a
// scroll is an LF written with WriteConsoleW on the window's last row, so
// the console itself keeps the line that leaves the top. The
// PC text attribute (text colour in the low four bits, background in the
// next three) is the console's character attribute as it stands. The
// console has no blinking text: a blinking colour shows steady. When stdout
// is not the console, the plain text stream is written, as on every host.
//
// Handing the console back. The destructor restores the input and output
// modes, the colours and the cursor on every normal way out. Ctrl-C and
// Ctrl-Break restore the same from the console's control handler and end
// the program with status 130, as the interrupt does on POSIX; closing the
// console window and a crash restore it too before the usual end.
#include "platform/windows/windows_console.hpp"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/runtime_error.hpp"
#include "console/screen.hpp"
#include "platform/terminal/console_keys.hpp"
#include "platform/terminal/drawing_steps.hpp"
#include "platform/terminal/live_temporaries.hpp"
#include "platform/terminal/plain_stream.hpp"
#include "platform/terminal/screen_renderer.hpp"

namespace regstep {
namespace {

constexpr char kKeyboardRead[] = "keyboard read";
constexpr char kScreenWrite[] = "write screen";
constexpr UINT kInterruptedStatus = 130;  // 128 + SIGINT, as a POSIX shell shows it
// The console title kept to give back (a longer one is cut, as Windows does).
constexpr DWORD kTitleLength = 1024;

// The only process-wide state of the program, because the console's control
// handler runs on a thread of its own and can reach nothing else: what it
// needs to hand the console back, filled in before `armed` is set.
struct HandBack {
  volatile LONG armed = 0;
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE output = INVALID_HANDLE_VALUE;
  bool haveInputMode = false;
  DWORD inputMode = 0;
  bool haveOutput = false;  // output mode, colours and cursor
  DWORD outputMode = 0;
  WORD attributes = 0;
  CONSOLE_CURSOR_INFO cursor{};
  bool haveTitle = false;
  wchar_t title[kTitleLength] = {};
};
HandBack gHandBack;

// Restores what gHandBack saved, once, whoever gets here first.
void HandConsoleBack(bool freshLine) {
  if (InterlockedExchange(&gHandBack.armed, 0) == 0) return;
  if (gHandBack.haveOutput) {
    SetConsoleTextAttribute(gHandBack.output, gHandBack.attributes);
    SetConsoleCursorInfo(gHandBack.output, &gHandBack.cursor);
    DWORD written = 0;
    if (freshLine) WriteConsoleW(gHandBack.output, L"\r\n", 2, &written, nullptr);
    SetConsoleMode(gHandBack.output, gHandBack.outputMode);
    if (gHandBack.haveTitle) SetConsoleTitleW(gHandBack.title);
  }
  if (gHandBack.haveInputMode) SetConsoleMode(gHandBack.input, gHandBack.inputMode);
}

BOOL WINAPI EndOnInterrupt(DWORD event) {
  HandConsoleBack(true);
  RemoveLiveTemporaries();
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) ExitProcess(kInterruptedStatus);
  return FALSE;  // closing, log-off, shut-down: the usual end follows
}

LONG WINAPI RestoreBeforeCrash(EXCEPTION_POINTERS*) {
  HandConsoleBack(true);
  return EXCEPTION_CONTINUE_SEARCH;
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

// A typed character above 127 as a byte of the console's input code page.
int ConsoleByteOf(uint32_t character) {
  const wchar_t unit = static_cast<wchar_t>(character);
  char bytes[4];
  BOOL usedDefault = FALSE;
  const UINT codePage = GetConsoleCP();
  const int n = WideCharToMultiByte(codePage, 0, &unit, 1, bytes, sizeof bytes, nullptr,
                                    codePage == CP_UTF8 ? nullptr : &usedDefault);
  return n == 1 && !usedDefault ? static_cast<unsigned char>(bytes[0]) : -1;
}

ConsoleKeyEvent EventOf(const KEY_EVENT_RECORD& record) {
  ConsoleKeyEvent event;
  event.keyDown = record.bKeyDown != 0;
  event.repeatCount = record.wRepeatCount;
  event.virtualKey = record.wVirtualKeyCode;
  event.character = record.uChar.UnicodeChar;
  event.controlKeys = record.dwControlKeyState;
  return event;
}

// Writes everything or reports a device write fault.
void WriteAll(HANDLE handle, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
    if (!WriteFile(handle, bytes.data() + done, chunk, &written, nullptr) || written == 0)
      throw RuntimeError(kDeviceWriteFault, kScreenWrite);
    done += written;
  }
}

// Carries out the renderer's drawing steps on a console screen buffer. Rows
// and columns of the steps count from the top left of the console's window.
class ConsoleOutput {
 public:
  ConsoleOutput(HANDLE output, WORD defaultAttributes)
      : output_(output), defaultAttributes_(defaultAttributes) {}

  TerminalSize size() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(output_, &info)) return TerminalSize{};
    return TerminalSize{info.srWindow.Bottom - info.srWindow.Top + 1,
                        info.srWindow.Right - info.srWindow.Left + 1};
  }

  void run(const DrawingSteps& steps) {
    readWindow();
    for (const DrawingStep& step : steps) apply(step);
    if (row_ >= 0 && row_ < buffer_.Y && column_ >= 0 && column_ < buffer_.X)
      check(SetConsoleCursorPosition(output_, COORD{column_, row_}));
  }

 private:
  using Kind = DrawingStep::Kind;

  static void check(BOOL done) {
    if (!done) throw RuntimeError(kDeviceWriteFault, kScreenWrite);
  }

  void readWindow() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    check(GetConsoleScreenBufferInfo(output_, &info));
    window_ = info.srWindow;
    buffer_ = info.dwSize;
  }

  void apply(const DrawingStep& step) {
    switch (step.kind) {
      case Kind::kCells:
        text(step.text);
        return;
      case Kind::kMoveTo:
        row_ = static_cast<SHORT>(window_.Top + step.row - 1);
        column_ = static_cast<SHORT>(window_.Left + step.column - 1);
        return;
      case Kind::kColours:
        attributes_ = static_cast<WORD>((step.foreground & 15) | (step.background & 7) << 4);
        return;
      case Kind::kDefaultColours:
        attributes_ = defaultAttributes_;
        return;
      case Kind::kEraseLineRight:
        blank(COORD{column_, row_}, static_cast<DWORD>(window_.Right - column_ + 1));
        return;
      case Kind::kEraseBelow:
        blank(COORD{0, row_},
              static_cast<DWORD>(buffer_.X) * static_cast<DWORD>(window_.Bottom - row_ + 1));
        return;
      case Kind::kScroll: {
        // On the window's last row the console scrolls: the top line goes
        // into the scrollback (or is dropped when the buffer has none), and
        // the new line gets the console's own colours, the default ones.
        DWORD written = 0;
        check(SetConsoleCursorPosition(output_, COORD{window_.Left, window_.Bottom}));
        check(WriteConsoleW(output_, L"\n", 1, &written, nullptr));
        readWindow();
        return;
      }
      case Kind::kShowCursor:
      case Kind::kHideCursor: {
        CONSOLE_CURSOR_INFO cursor{};
        if (GetConsoleCursorInfo(output_, &cursor)) {
          cursor.bVisible = step.kind == Kind::kShowCursor;
          SetConsoleCursorInfo(output_, &cursor);
        }
        return;
      }
      case Kind::kNewLine: {
        // A CR LF at the cursor: the console moves it to the next line's
        // start, scrolling when it is on the last line.
        DWORD written = 0;
        if (row_ >= 0 && row_ < buffer_.Y && column_ >= 0 && column_ < buffer_.X)
          check(SetConsoleCursorPosition(output_, COORD{column_, row_}));
        check(WriteConsoleW(output_, L"\r\n", 2, &written, nullptr));
        CONSOLE_SCREEN_BUFFER_INFO info{};
        check(GetConsoleScreenBufferInfo(output_, &info));
        window_ = info.srWindow;
        buffer_ = info.dwSize;
        row_ = info.dwCursorPosition.Y;
        column_ = info.dwCursorPosition.X;
        return;
      }
      case Kind::kAutowrapOff:
      case Kind::kAutowrapOn:
      case Kind::kWholeScreenScrolls:
        // Cells written as cells never wrap, and a console always scrolls
        // its whole window.
        return;
    }
  }

  void text(const std::string& characters) {
    if (row_ < 0 || row_ >= buffer_.Y || column_ < 0 || column_ >= buffer_.X) return;
    const size_t room = static_cast<size_t>(buffer_.X - column_);
    const size_t count = std::min(characters.size(), room);
    if (count == 0) return;
    std::vector<CHAR_INFO> cells(count);
    for (size_t i = 0; i < count; ++i) {
      cells[i].Char.UnicodeChar = static_cast<unsigned char>(characters[i]);
      cells[i].Attributes = attributes_;
    }
    SMALL_RECT region{column_, row_, static_cast<SHORT>(column_ + count - 1), row_};
    check(WriteConsoleOutputW(output_, cells.data(), COORD{static_cast<SHORT>(count), 1},
                              COORD{0, 0}, &region));
    column_ = static_cast<SHORT>(column_ + count);
  }

  void blank(COORD from, DWORD count) {
    DWORD done = 0;
    check(FillConsoleOutputCharacterW(output_, L' ', count, from, &done));
    check(FillConsoleOutputAttribute(output_, defaultAttributes_, count, from, &done));
  }

  HANDLE output_;
  WORD defaultAttributes_;
  WORD attributes_ = 0;
  SMALL_RECT window_{};
  COORD buffer_{};
  SHORT row_ = 0, column_ = 0;  // absolute, in the screen buffer
};

}  // namespace

struct WindowsConsole::Impl {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  bool keysFromConsole = IsConsole(input);
  bool screenIsConsole = IsConsole(output);
  std::unique_ptr<ConsoleOutput> console;  // set when screenIsConsole

  ScreenRenderer renderer;
  Frame lastFrame;
  bool haveFrame = false;
  bool resized = false;

  std::vector<int> keys;  // decoded, not yet taken
  size_t nextKey = 0;
  std::vector<unsigned char> buffer = std::vector<unsigned char>(4096);  // plain keys read ahead
  size_t bufferNext = 0, bufferEnd = 0;
  PlainKeys plainKeys;
  PlainText plainText;

  void takeConsole();
  void draw(const Screen::ScrolledRows& lost);
  int readConsoleKey();
  int readPlainKey();
};

void WindowsConsole::Impl::takeConsole() {
  HandBack& back = gHandBack;
  back.input = input;
  back.output = output;
  if (keysFromConsole && GetConsoleMode(input, &back.inputMode)) {
    DWORD mode = back.inputMode;
    mode &= ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_MOUSE_INPUT |
                                ENABLE_VIRTUAL_TERMINAL_INPUT);
    mode |= ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT;
    back.haveInputMode = SetConsoleMode(input, mode) != 0;
  }
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (screenIsConsole && GetConsoleMode(output, &back.outputMode) &&
      GetConsoleScreenBufferInfo(output, &info)) {
    back.attributes = info.wAttributes;
    GetConsoleCursorInfo(output, &back.cursor);
    back.haveOutput = true;
    // An LF must be a line feed for the scroll into the scrollback.
    SetConsoleMode(output, back.outputMode | ENABLE_PROCESSED_OUTPUT);
    // The window is named after the program while it runs, and gets its
    // own name back afterwards.
    back.haveTitle = GetConsoleTitleW(back.title, kTitleLength) > 0;
    SetConsoleTitleW(L"regstep");
    console = std::make_unique<ConsoleOutput>(output, info.wAttributes);
  } else {
    screenIsConsole = false;
  }
  InterlockedExchange(&back.armed, 1);
  SetConsoleCtrlHandler(EndOnInterrupt, TRUE);
  SetUnhandledExceptionFilter(RestoreBeforeCrash);
}

void WindowsConsole::Impl::draw(const Screen::ScrolledRows& lost) {
  if (resized) {
    resized = false;
    renderer.invalidate();
  }
  console->run(renderer.render(lastFrame, lost, console->size()));
}

int WindowsConsole::Impl::readConsoleKey() {
  for (;;) {
    if (nextKey < keys.size()) return keys[nextKey++];
    keys.clear();
    nextKey = 0;
    if (resized && haveFrame && console) draw({});
    INPUT_RECORD records[64];
    DWORD count = 0;
    if (!ReadConsoleInputW(input, records, 64, &count))
      throw RuntimeError(kDeviceReadFault, kKeyboardRead);
    for (DWORD i = 0; i < count; ++i) {
      if (records[i].EventType == KEY_EVENT) {
        const std::vector<int> codes =
            KeyCodesOf(EventOf(records[i].Event.KeyEvent), ConsoleByteOf);
        keys.insert(keys.end(), codes.begin(), codes.end());
      } else if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) {
        resized = true;
      }
    }
  }
}

int WindowsConsole::Impl::readPlainKey() {
  for (;;) {
    if (plainKeys.hasKey()) return plainKeys.takeKey();
    if (bufferNext == bufferEnd) {
      DWORD got = 0;
      if (!ReadFile(input, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) ||
          got == 0) {
        plainKeys.end();
        if (plainKeys.hasKey()) continue;
        throw RuntimeError(kDeviceReadFault, kKeyboardRead);
      }
      bufferNext = 0;
      bufferEnd = got;
    }
    plainKeys.feed(buffer[bufferNext++]);
  }
}

WindowsConsole::WindowsConsole() : impl_(std::make_unique<Impl>()) {
  impl_->takeConsole();
}

WindowsConsole::~WindowsConsole() {
  try {
    if (impl_->screenIsConsole)
      impl_->console->run(impl_->renderer.leave());
    else
      WriteAll(impl_->output, impl_->plainText.ending());
  } catch (const RuntimeError&) {
    // The way out: a failure can no longer be reported.
  }
  SetConsoleCtrlHandler(EndOnInterrupt, FALSE);
  HandConsoleBack(false);
}

int WindowsConsole::readKey() {
  return impl_->keysFromConsole ? impl_->readConsoleKey() : impl_->readPlainKey();
}

void WindowsConsole::show(const Screen& screen) {
  const Screen::ScrolledRows& lost = screen.scrolledRows();
  const std::string& transcript = screen.transcript();
  if (!impl_->screenIsConsole) {
    const std::string text = impl_->plainText.textOf(transcript);
    if (!text.empty()) WriteAll(impl_->output, text);
    return;
  }
  impl_->lastFrame = Frame::Of(screen);
  impl_->haveFrame = true;
  impl_->draw(lost);
}

bool WindowsConsole::keysFromPerson() const {
  return impl_->keysFromConsole;
}

bool WindowsConsole::windowClosesAtExit() const {
  if (!impl_->keysFromConsole || !impl_->screenIsConsole) return false;
  // A console started from a Command Prompt is shared with it (two
  // processes at least); one opened for this program holds it alone.
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

}  // namespace regstep

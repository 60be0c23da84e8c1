// The printer copy on Windows: the LPT1 device, or printer.txt in the program's
// folder. The device is written with overlapped writes, each waited for
// no longer than the printer's patience: a printer that takes no byte for
// that long (out of paper, switched off, a print server that stopped
// reading) is given up as not ready rather than holding the report for
// ever. Write timeouts (SetCommTimeouts) are a serial port's; a parallel
// port or a redirected one does not take them everywhere, while every
// device handle takes an overlapped write and its cancellation.
#include "platform/windows/windows_printer.hpp"

#include <windows.h>

#include <algorithm>
#include <string>

#include "base/runtime_error.hpp"
#include "platform/terminal/win32_error_codes.hpp"
#include "platform/windows/windows_file_names.hpp"

namespace regstep {
namespace {

// A printer that takes no byte for this long is given up as a failed one.
constexpr unsigned long kPrinterPatienceMilliseconds = 30000;
// The device is handed this much at a time: a write to a port finishes
// only when the printer has taken all of it, and so even the slowest
// printer that takes bytes at all finishes one well within its patience.
constexpr size_t kPortChunk = 512;

[[noreturn]] void Fail(const char* operation, const std::string& name) {
  throw RuntimeError(ErrorCodeFromWindowsError(GetLastError()),
                     std::string(operation) + " " + name);
}

// The device is absent (rather than present and refusing, which is
// reported): no such name, or a port the system lists with nothing behind.
bool NoSuchDevice(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH || error == ERROR_BAD_NET_NAME ||
         error == ERROR_DEV_NOT_EXIST;
}

}  // namespace

WindowsPrinter::WindowsPrinter(const ProgramFolder& folder)
    : name_("LPT1"), patience_(kPrinterPatienceMilliseconds) {
  HANDLE device = openPort(L"\\\\.\\LPT1");
  if (device == INVALID_HANDLE_VALUE) {
    if (!NoSuchDevice(GetLastError())) Fail("open printer", name_);
    name_ = "printer.txt";
    // FILE_APPEND_DATA alone: every write lands at the end, as O_APPEND.
    const std::wstring path = file_host::WideHostPath(folder.hostPathOf(name_));
    device = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (device == INVALID_HANDLE_VALUE) Fail("open printer", name_);
    // A file of several names is another file's: the copy never lands in it.
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(device, &info) && info.nNumberOfLinks > 1) {
      CloseHandle(device);
      throw RuntimeError(kAccessDenied, "open printer " + name_ + " (a file of " +
                                            std::to_string(info.nNumberOfLinks) + " names)");
    }
  }
  handle_ = device;
}

WindowsPrinter::WindowsPrinter(const std::wstring& port, unsigned long patienceMilliseconds)
    : name_("LPT1"), patience_(patienceMilliseconds) {
  HANDLE device = openPort(port);
  if (device == INVALID_HANDLE_VALUE) Fail("open printer", name_);
  handle_ = device;
}

void* WindowsPrinter::openPort(const std::wstring& port) {
  HANDLE device =
      CreateFileW(port.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
  if (device == INVALID_HANDLE_VALUE) return device;
  // Manual reset: the event says the one write in flight is done.
  written_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (written_ == nullptr) {
    const DWORD error = GetLastError();
    CloseHandle(device);
    SetLastError(error);
    Fail("open printer", name_);
  }
  return device;
}

WindowsPrinter::~WindowsPrinter() {
  CloseHandle(static_cast<HANDLE>(handle_));
  if (written_ != nullptr) CloseHandle(static_cast<HANDLE>(written_));
}

unsigned long WindowsPrinter::writePort(const char* bytes, unsigned long count) {
  const HANDLE handle = static_cast<HANDLE>(handle_);
  OVERLAPPED write{};
  write.hEvent = static_cast<HANDLE>(written_);
  DWORD written = 0;
  if (!WriteFile(handle, bytes, count, nullptr, &write)) {
    if (GetLastError() != ERROR_IO_PENDING) Fail("write printer", name_);
    // Out of patience: the write is called off; what the printer took
    // before that still counts.
    if (WaitForSingleObject(write.hEvent, patience_) != WAIT_OBJECT_0) CancelIoEx(handle, &write);
  }
  if (!GetOverlappedResult(handle, &write, &written, TRUE)) {
    if (GetLastError() != ERROR_OPERATION_ABORTED) Fail("write printer", name_);
    if (written == 0) throw RuntimeError(kDriveNotReady, "write printer " + name_);
  }
  return written;
}

void WindowsPrinter::write(std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const size_t most = written_ != nullptr ? kPortChunk : size_t{1} << 20;
    const DWORD chunk = static_cast<DWORD>(std::min(bytes.size() - done, most));
    DWORD written = 0;
    if (written_ != nullptr) {
      written = writePort(bytes.data() + done, chunk);
    } else if (!WriteFile(static_cast<HANDLE>(handle_), bytes.data() + done, chunk, &written,
                          nullptr)) {
      Fail("write printer", name_);
    }
    if (written == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      Fail("write printer", name_);
    }
    done += written;
  }
}

}  // namespace regstep

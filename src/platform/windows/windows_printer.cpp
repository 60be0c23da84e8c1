// The printer copy on Windows: the LPT1 device, or printer.txt in the program's
// folder.
#include "platform/windows/windows_printer.hpp"

#include <windows.h>

#include <algorithm>
#include <string>

#include "base/runtime_error.hpp"
#include "platform/terminal/win32_error_codes.hpp"
#include "platform/windows/windows_file_names.hpp"

namespace regstep {
namespace {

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

WindowsPrinter::WindowsPrinter(const ProgramFolder& folder) : name_("LPT1") {
  HANDLE device = CreateFileW(L"\\\\.\\LPT1", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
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

WindowsPrinter::~WindowsPrinter() {
  CloseHandle(static_cast<HANDLE>(handle_));
}

void WindowsPrinter::write(std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
    DWORD written = 0;
    if (!WriteFile(static_cast<HANDLE>(handle_), bytes.data() + done, chunk, &written, nullptr)) {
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

// Windows system error codes give the run-time error numbers a user of the
// program knows: the DOS numbers where Windows kept them.
#include "platform/terminal/win32_error_codes.hpp"

#include <gtest/gtest.h>

#include <string>

#include "base/runtime_error.hpp"

namespace regstep {
namespace {

struct ErrorCase {
  const char* name;
  unsigned long windowsError;  // winerror.h
  int code;
};

const ErrorCase kErrorCases[] = {
    {"FileNotFound", 2, 2},      {"PathNotFound", 3, 3},       {"InvalidName", 123, 3},
    {"NotAFolder", 267, 3},      {"TooManyOpenFiles", 4, 4},   {"AccessDenied", 5, 5},
    {"SharingViolation", 32, 5}, {"LockViolation", 33, 5},     {"DiskFull", 112, 101},
    {"HandleDiskFull", 39, 101}, {"QuotaExceeded", 1295, 101}, {"WriteProtect", 19, 150},
    {"BadUnit", 20, 151},        {"NotReady", 21, 152},        {"Crc", 23, 154},
    {"OutOfPaper", 28, 159},     {"WriteFault", 29, 160},      {"ReadFault", 30, 161},
    {"GenFailure", 31, 162},     {"BrokenPipe", 109, 162},
};

class WindowsErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(WindowsErrors, MapToTheProgramsNumbers) {
  EXPECT_EQ(ErrorCodeFromWindowsError(GetParam().windowsError), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Codes, WindowsErrors, testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace regstep

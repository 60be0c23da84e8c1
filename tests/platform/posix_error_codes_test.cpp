// The mapping of the POSIX host's errors to the program's error numbers.
#include "platform/posix/posix_error_codes.hpp"

#include <gtest/gtest.h>

#include <cerrno>

#include "base/runtime_error.hpp"

namespace regstep {
namespace {

// Several host errors share one number: EACCES, EPERM and EISDIR all give 5. EDQUOT is not defined
// on every host, hence the guard around its row.
TEST(ErrorCodeFromErrno, HostErrorsMapToTheProgramsNumbers) {
  const struct {
    int errnoValue;
    int code;
  } cases[] = {{ENOENT, 2},   {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EMFILE, 4},  {EACCES, 5},
               {EPERM, 5},    {EISDIR, 5},  {ENOSPC, 101},     {EFBIG, 101}, {EROFS, 150},
#ifdef EDQUOT
               {EDQUOT, 101},
#endif
               {EIO, 162}};
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorCodeFromErrno(c.errnoValue), c.code) << "errno " << c.errnoValue;
  }
}

TEST(ThrowIoError, LocationIsOperationAndName) {
  try {
    // The doubled backslashes stand for single ones in the name. Operation and name are joined
    // with one space, and the line ends with a full stop after the name.
    ThrowIoError(ENOENT, "open", "C:\\DATA\\spare.dat");
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), kFileNotFound);
    EXPECT_EQ(RuntimeErrorLine(error), "Runtime error 2 at open C:\\DATA\\spare.dat.");
  }
}

}  // namespace
}  // namespace regstep

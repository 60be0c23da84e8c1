// The run-time error line and the mapping of host errors to the program's
// error numbers.
#include "base/runtime_error.hpp"

#include <gtest/gtest.h>

#include <cerrno>

namespace regstep {
namespace {

TEST(RuntimeErrorLine, NumberLocationAndFullStop) {
  const RuntimeError error(106, "read number \"x\" from keyboard");
  EXPECT_EQ(RuntimeErrorLine(error), "Runtime error 106 at read number \"x\" from keyboard.");
  EXPECT_EQ(error.code(), 106);
  EXPECT_EQ(error.where(), "read number \"x\" from keyboard");
}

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
    ThrowIoError(ENOENT, "open", "C:\\DATA\\spare.dat");
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), kFileNotFound);
    EXPECT_EQ(RuntimeErrorLine(error), "Runtime error 2 at open C:\\DATA\\spare.dat.");
  }
}

}  // namespace
}  // namespace regstep

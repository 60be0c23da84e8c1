// regstep --init in-process: whatever file operation fails, the folder is
// left as it was (no file of the four half made), the one line names the
// failure, and a later --init there succeeds.
#include "app/working_folder.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/runtime_error.hpp"
#include "support/file_faults.hpp"
#include "support/session.hpp"

namespace regstep {
namespace {

struct Laid {
  int status;
  std::string out, err;
};

// LayWorkingFolder with dir as the program's folder.
Laid LayIn(const test::TempDir& dir) {
  std::ostringstream out, err;
  const int status = LayWorkingFolder(ProgramFolder(dir.path()), out, err);
  return {status, out.str(), err.str()};
}

TEST(WorkingFolder, AFailedFileOperationLeavesTheFolderAsItWas) {
  const std::vector<std::string> laid = {"korval.cfg", "loads.dat", "model.dat", "spare.dat"};
  bool sawFailure = false;
  for (long failAt = 1;; ++failAt) {
    test::TempDir dir;
    Laid result{};
    bool fired = false;
    {
      FileFaults faults(failAt, kDiskWriteError);
      result = LayIn(dir);
      fired = faults.fired();
    }
    if (!fired) {
      EXPECT_EQ(result.status, 0) << result.err;
      EXPECT_EQ(dir.list(), laid);
      break;
    }
    sawFailure = true;
    EXPECT_EQ(result.status, kDiskWriteError) << "operation " << failAt;
    EXPECT_EQ(result.err.rfind("Runtime error 101 at ", 0), 0u) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    EXPECT_EQ(result.out, "") << "operation " << failAt;
    EXPECT_TRUE(dir.list().empty()) << "operation " << failAt << ": " << dir.list().front();
    // Nothing is in the way of the next try.
    EXPECT_EQ(LayIn(dir).status, 0) << "operation " << failAt;
    EXPECT_EQ(dir.list(), laid) << "operation " << failAt;
  }
  EXPECT_TRUE(sawFailure);
}

}  // namespace
}  // namespace regstep

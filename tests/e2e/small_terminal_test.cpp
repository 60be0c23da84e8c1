// The built program on a pseudo-terminal smaller than its screen: one line
// names the size needed, and the program still takes its keys.
#include <gtest/gtest.h>

#include "e2e/process_rig.hpp"
#include "support/session.hpp"

namespace regstep::e2e {
namespace {

// The edges (79 columns, 23 rows) are the renderer's own tests; here the
// host's size reaches it. One case: every start waits out the title pause.
TEST(SmallTerminal, NamesTheSizeNeededAndGoesOn) {
  test::TempDir dir;
  test::PrepareFolder(dir);
  PtyRun run(dir.path(), 20, 60);
  ASSERT_TRUE(run.waitForText("regstep needs 80x24 or more; this terminal is 60x20."));
  EXPECT_FALSE(run.screenHolds("End of Job")) << "no cut-off menu";
  run.send("4");  // End of Job at the main menu it cannot show
  EXPECT_EQ(run.waitForExit(), 0);
}

}  // namespace
}  // namespace regstep::e2e

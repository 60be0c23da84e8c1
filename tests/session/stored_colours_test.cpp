// A korval.cfg holding colours that cannot be read (from an earlier version,
// or written by hand) still loads: the program says so once on the title
// screen and draws in its default colours, and the configuration dialogue,
// which starts from the file, mends them.
#include <gtest/gtest.h>

#include <string>

#include "support/session.hpp"

namespace regstep::test {
namespace {

const std::string kNotice =
    " The colours in korval.cfg cannot be read: the default colours are used.\r\n"
    " Choose others with 3 - Configuration.";

struct StoredCase {
  const char* name;
  int foreground, background, highlight;
};

class StoredColours : public testing::TestWithParam<StoredCase> {};

TEST_P(StoredColours, ThatCannotBeReadAreNamedOnceAndDrawnInTheDefaults) {
  const StoredCase& c = GetParam();
  TempDir dir;
  PrepareFolder(dir);
  const std::string stored = ConfigBytes("", "", c.foreground, c.background, c.highlight, 1);
  dir.write("korval.cfg", stored);
  const SessionResult result = RunSession(dir, "4");
  EXPECT_EQ(result.status, 0);
  const std::string transcript = result.transcript();
  const size_t at = transcript.find(kNotice);
  EXPECT_NE(at, std::string::npos) << transcript;
  EXPECT_EQ(transcript.find(kNotice, at + 1), std::string::npos) << "said more than once";
  // The main menu in white on black, the file as it was.
  const Cell& cell = result.screen().cell(8, 4);
  EXPECT_EQ(cell.ch, 'S');
  EXPECT_EQ(cell.foreground, 7);
  EXPECT_EQ(cell.background, 0);
  EXPECT_FALSE(cell.blink);
  EXPECT_EQ(dir.read("korval.cfg"), stored);
}

INSTANTIATE_TEST_SUITE_P(
    Files, StoredColours,
    testing::Values(StoredCase{"BlackOnBlack", 0, 0, 15}, StoredCase{"TextOf99", 99, 1, 12},
                    StoredCase{"TextOf16", 16, 0, 15}, StoredCase{"BackgroundOf9", 7, 9, 15},
                    StoredCase{"HighlightOnItsBackground", 7, 4, 4},
                    StoredCase{"HighlightOf200", 7, 0, 200},
                    // Black text or highlights on the black main screens,
                    // whatever the background the design dialogue uses.
                    StoredCase{"BlackTextOnWhite", 0, 7, 15},
                    StoredCase{"BlackHighlightOnBlue", 7, 1, 0}),
    [](const testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

TEST(StoredColours, ReadableOnesAreUsedWithoutANotice) {
  TempDir dir;
  PrepareFolder(dir);
  dir.write("korval.cfg", ConfigBytes("", "", 14, 1, 12, 1));
  const SessionResult result = RunSession(dir, "4");
  EXPECT_EQ(result.transcript().find("cannot be read"), std::string::npos);
  EXPECT_EQ(result.screen().cell(8, 4).foreground, 14);
}

TEST(StoredColours, TheDialogueMendsThem) {
  TempDir dir;
  PrepareFolder(dir);
  dir.write("korval.cfg", ConfigBytes("", "", 0, 0, 15, 1));
  // Colour monitor; Enter keeps 0 on 0, which is refused; then 5 on 0, the
  // highlight kept, both paths kept; End of Job.
  const SessionResult result = RunSession(dir, "3c\r\r5\r\r\r\r\r4");
  EXPECT_EQ(result.status, 0) << result.transcript();
  EXPECT_NE(result.transcript().find(" Text in colour 0 on background 0 cannot be read."),
            std::string::npos);
  EXPECT_EQ(dir.read("korval.cfg"), ConfigBytes("", "", 5, 0, 15, 1));
  EXPECT_EQ(result.screen().cell(8, 4).foreground, 5);
}

TEST(StoredColours, AMonochromeAnswerKeepsThemButTheDefaultsAreDrawn) {
  TempDir dir;
  PrepareFolder(dir);
  dir.write("korval.cfg", ConfigBytes("", "", 0, 0, 15, 1));
  const SessionResult result = RunSession(dir, "3m\r\r4");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.read("korval.cfg"), ConfigBytes("", "", 0, 0, 15, 0));
  EXPECT_EQ(result.screen().cell(8, 4).foreground, 7);
}

}  // namespace
}  // namespace regstep::test

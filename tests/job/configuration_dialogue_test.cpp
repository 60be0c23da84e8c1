// The configuration dialogue: the file read first, the monitor key, the colour
// answers, the directory answers key by key, and the save that keeps the
// reserved records byte for byte.
#include "job/configuration_dialogue.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/runtime_error.hpp"
#include "numbers/number_text.hpp"
#include "support/console_rig.hpp"
#include "support/file_faults.hpp"
#include "support/param_names.hpp"
#include "support/session.hpp"

namespace regstep {
namespace {

using test::ConfigBytes;
using test::Crlf;
using test::MemoryPrinter;
using test::ScriptedTerminal;
using test::TempDir;

// Runs the dialogue in a folder holding korval.cfg, with the keys given.
struct DialogueRun : test::ConsoleRig {
  // The dialogue runs inside the constructor, so a test passes all the keys up front and then only
  // looks at the result. An error thrown by the dialogue leaves the constructor, which is why the
  // tests that expect one build a plain ConsoleRig instead.
  DialogueRun(const std::string& configBytes, std::string keys, bool fromPerson = false)
      : ConsoleRig(std::move(keys)) {
    // Keys marked as typed by a person are judged differently from piped ones: a word such as zz
    // is refused from a person but counts as 0 when piped.
    console.setKeysFromPerson(fromPerson);
    // The file must be in place before the dialogue starts, since the dialogue reads it first and
    // a missing one ends it with code 2.
    dir.write("korval.cfg", configBytes);
    // Values the file does not hold: the dialogue must start from the file.
    configuration.dataPath = "STALE\\";
    configuration.workPath = "STALE\\";
    configuration.foreground = 3;
    ConfigurationDialogue(configuration, console, ProgramFolder(dir.path()));
  }
  std::string file() const { return dir.read("korval.cfg"); }

  // Constructed after the rig and before the constructor body, so it can be given the stale values
  // there. After the run it holds what the dialogue left in memory, to compare with file().
  Configuration configuration;
};

// Data path, work path, foreground, background, highlight, monitor: 14 on 1 with highlights 12,
// and 1 for a colour monitor.
const std::string kColourFile = ConfigBytes("D:\\DATA\\", "C:\\W\\", 14, 1, 12, 1);

// --- Answered with Enter and blanks ------------------------------------------

TEST(Dialogue, EnterAndBlanksKeepPathsAndColoursAndSelectMonochrome) {
  // The blank answers the monitor question and the two Enters keep the two paths. No colour
  // question comes in between, because a blank is not C.
  DialogueRun run(kColourFile, " \r\r");
  // Only the last value differs from kColourFile: 1 has become 0, while the colours 14, 1 and 12
  // stay although a monochrome monitor was chosen.
  EXPECT_EQ(run.file(), ConfigBytes("D:\\DATA\\", "C:\\W\\", 14, 1, 12, 0));
  EXPECT_EQ(run.configuration.dataPath, "D:\\DATA\\");
  EXPECT_EQ(run.configuration.workPath, "C:\\W\\");
  EXPECT_EQ(run.configuration.colourMonitor, 0);
  EXPECT_EQ(run.configuration.foreground, 14);
  EXPECT_EQ(run.terminal.keysLeft(), 0u);
  // The whole transcript is compared, so an extra question or an echoed monitor key would fail
  // here. [C] shows the monitor found in the file, and [M] marks what Enter selects.
  EXPECT_EQ(run.transcript(),
            Crlf({"Select monitor: M - Monochrome, or  C - Color   [M]/C : [C]   :  ",
                  "Enter path (disk/dir) for data files   [D:\\DATA\\]  :  ",
                  "Enter path (disk/dir) for work files   [C:\\W\\] :  "}));
}

TEST(Dialogue, TheForegroundColourIsAppliedAtTheEnd) {
  // After c the answers are " 9" for the text colour, Enter for background and highlight, and
  // Enter for the two paths. The leading blank does not spoil the number.
  DialogueRun run(kColourFile, "c 9\r\r\r\r\r");
  EXPECT_EQ(run.screen.currentAttributes().foreground, 9);
  EXPECT_EQ(run.configuration.foreground, 9);
  EXPECT_EQ(run.file(), ConfigBytes("D:\\DATA\\", "C:\\W\\", 9, 1, 12, 1));
}

TEST(Dialogue, ColourScreenShowsTheCurrentValues) {
  // The file says monochrome and C changes that. The three colours are then typed as 3, as 4 after
  // a blank, and as $0A, which is hexadecimal for 10.
  DialogueRun run(ConfigBytes("", "", 7, 0, 15, 0), "C3\r 4\r$0A\r\r\r");
  EXPECT_EQ(run.file(), ConfigBytes("", "", 3, 4, 10, 1));
  // Answers are echoed as typed: $0A is not shown as 10, and the blank before 4 adds a third blank
  // after the colon. The brackets hold the old values 7, 0 and 15.
  EXPECT_EQ(run.transcript(),
            Crlf({"Select monitor: M - Monochrome, or  C - Color   [M]/C : [M]   :  ",
                  "Color codes:", "     0 - black,    1 - blue,     2 - green,  3 - cyan,",
                  "     4 - red,      5 - magenta,  6 - brown,  7 - white",
                  "    14 - yellow,  15 - bright white", "",
                  "Select foreground color (range 0-15) : [7]  :  3",
                  "Select background color (range 0-7) : [0]  :   4",
                  "Select color for highlights (range 0-15) : [15]  :  $0A",
                  "Enter path (disk/dir) for data files   []  :  ",
                  "Enter path (disk/dir) for work files   [] :  "}));
}

TEST(Dialogue, AMissingFileEndsWithCode2) {
  // A bare rig, because DialogueRun would write korval.cfg first. The Enters would satisfy a
  // dialogue that wrongly carried on without the file.
  test::ConsoleRig rig("\r\r\r");
  Configuration configuration;
  int code = 0;
  try {
    ConfigurationDialogue(configuration, rig.console, ProgramFolder(rig.dir.path()));
  } catch (const RuntimeError& error) {
    code = error.code();
  }
  EXPECT_EQ(code, kFileNotFound);
  // The failed run must not leave a new korval.cfg made of default values.
  EXPECT_FALSE(rig.dir.exists("korval.cfg"));
}

// Every file operation of the dialogue made to fail in turn: korval.cfg is
// then the old file or the new one, whole, and no temporary is left behind.
TEST(Dialogue, AFailedFileOperationLeavesTheOldFileWhole) {
  // What the keys " NEW\r\r" give: monochrome, NEW with its backslash added, and the work path
  // kept.
  const std::string saved = ConfigBytes("NEW\\", "C:\\W\\", 14, 1, 12, 0);
  bool sawFailure = false;
  // Each round starts afresh and fails one later operation: the first, then the second, and so on.
  // The number of operations is not written down here, so the loop has no upper bound and ends by
  // the break below.
  for (long failAt = 1;; ++failAt) {
    test::ConsoleRig rig(" NEW\r\r");
    rig.dir.write("korval.cfg", kColourFile);
    Configuration configuration;
    bool failed = false;
    bool fired = false;
    {
      // The fault object lives in its own block, so it is gone before the test reads and lists the
      // folder itself. Otherwise those checks could meet the fault meant for the dialogue.
      FileFaults faults(failAt, kDiskWriteError);
      try {
        ConfigurationDialogue(configuration, rig.console, ProgramFolder(rig.dir.path()));
      } catch (const RuntimeError&) {
        failed = true;
      }
      fired = faults.fired();
    }
    const std::string now = rig.dir.read("korval.cfg");
    // The new contents are accepted only if no error was reported. A dialogue that throws must
    // have left the old bytes, and a mixture of old and new fails in either case.
    EXPECT_TRUE(now == kColourFile || (now == saved && !failed)) << "operation " << failAt;
    EXPECT_EQ(rig.dir.list(), std::vector<std::string>{"korval.cfg"}) << "operation " << failAt;
    sawFailure = sawFailure || failed;
    // No fault fired, so failAt is past the last operation and this round was an undisturbed run.
    // Later rounds would only repeat it.
    if (!fired) break;
  }
  // Guards against an empty success: if no fault ever reached the dialogue, the loop would end
  // after one round and prove nothing.
  EXPECT_TRUE(sawFailure);
}

// --- Colours that cannot be read are asked again --------------------------------

struct UnreadableCase {
  const char* name;
  std::string colourKeys;  // after "c", up to the path answers
  bool fromPerson;
  int foreground, background, highlight;  // as saved
  // Looked for as a complete line, without its line ends.
  std::string refusal;                    // the line that says why
};

class UnreadableColour : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableColour, IsRefusedWithOneLineAndAskedAgain) {
  const UnreadableCase& c = GetParam();
  // The file holds 7 on 1 with highlights 15.
  DialogueRun run(ConfigBytes("", "", 7, 1, 15, 1), "c" + c.colourKeys + "\r\r", c.fromPerson);
  // A question asked once too seldom leaves keys over, so this also checks how often the dialogue
  // asked again.
  EXPECT_EQ(run.terminal.keysLeft(), 0u);
  EXPECT_EQ(run.file(), ConfigBytes("", "", c.foreground, c.background, c.highlight, 1));
  const std::string transcript = run.transcript();
  // The line ends on both sides make this a match of the whole line, not of a part of a longer
  // message.
  EXPECT_NE(transcript.find("\r\n" + c.refusal + "\r\n"), std::string::npos) << transcript;
  EXPECT_LE(c.refusal.size(), 79u);
}

// Ends the refusals that repeat a single question. A clash of text and background says "Type both
// again." instead, because either of the two may be the wrong one.
const std::string kAgain = " Type the answer again.";

// A range error repeats its own question at once. A clash shows only after the background answer
// and repeats both: with "0\r7\r9\r\r\r" text 0 and background 7 are refused, 9 is typed, and
// Enter then keeps the 7 just typed, not the 1 from the file. A bad highlight repeats only the
// highlight. PersonTrailingBlanksPassedOver has no refusal, so it looks for the heading "Color
// codes:", which appears in any colour run.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableColour,
    ::testing::Values(
        UnreadableCase{"TextAbove15", "99\r9\r\r\r", false, 9, 1, 15,
                       " The colour must lie between 0 and 15." + kAgain},
        UnreadableCase{"NegativeText", "-1\r9\r\r\r", false, 9, 1, 15,
                       " The colour must lie between 0 and 15." + kAgain},
        UnreadableCase{"TextOf256", "256\r9\r\r\r", false, 9, 1, 15,
                       " The colour must lie between 0 and 15." + kAgain},
        UnreadableCase{"BackgroundAbove7", "\r8\r2\r\r", false, 7, 2, 15,
                       " The colour must lie between 0 and 7." + kAgain},
        UnreadableCase{"HighlightAbove15", "\r\r$10\r14\r", false, 7, 1, 14,
                       " The colour must lie between 0 and 15." + kAgain},
        UnreadableCase{"TextOnItsOwnBackground", "1\r\r3\r\r\r", false, 3, 1, 15,
                       " Text in colour 1 on background 1 cannot be read. Type both again."},
        UnreadableCase{"BackgroundUnderItsText", "\r7\r\r0\r\r", false, 7, 0, 15,
                       " Text in colour 7 on background 7 cannot be read. Type both again."},
        UnreadableCase{"HighlightOnItsBackground", "\r\r1\r12\r", false, 7, 1, 12,
                       " Highlights in colour 1 on background 1 cannot be read." + kAgain},
        // Black is the screen's own colour under the menus and the title,
        // whatever the background: no text or highlight colour.
        UnreadableCase{"BlackTextOnAnotherBackground", "0\r7\r9\r\r\r", false, 9, 7, 15,
                       " Text in colour 0 on black cannot be read. Type both again."},
        UnreadableCase{"BlackHighlight", "\r\r0\r12\r", false, 7, 1, 12,
                       " Highlights in colour 0 on black cannot be read." + kAgain},
        // Piped, a word still gives 0, as it always has; which is black.
        UnreadableCase{"PipedWordIsZero", "zz\r\r9\r\r\r", false, 9, 1, 15,
                       " Text in colour 0 on black cannot be read. Type both again."},
        UnreadableCase{"PersonWord", "zz\r9\r\r\r", true, 9, 1, 15, " Not a number: zz." + kAgain},
        UnreadableCase{"PersonTrailingBlanksPassedOver", "12  \r\r\r", true, 12, 1, 15,
                       "Color codes:"}),
    [](const auto& info) { return std::string(info.param.name); });

// A korval.cfg holding a colour that cannot be drawn: Enter does not keep
// it, the range line says why, and the colour typed next is saved.
TEST(UnreadableColourInTheFile, IsNotKeptByEnter) {
  // The first Enter would keep 99 and is refused, 9 replaces it, and the last four Enters keep
  // background, highlight and both paths.
  DialogueRun run(ConfigBytes("", "", 99, 1, 15, 1), "c\r9\r\r\r\r\r");
  EXPECT_EQ(run.terminal.keysLeft(), 0u);
  EXPECT_EQ(run.file(), ConfigBytes("", "", 9, 1, 15, 1));
  // Nothing stands between the prompt and the line end, which shows that it was Enter alone that
  // got the refusal.
  EXPECT_NE(run.transcript().find("[99]  :  \r\n The colour must lie between 0 and 15." + kAgain),
            std::string::npos);
}

// --- Monitor key ---------------------------------------------------------------

struct MonitorCase {
  const char* name;
  // A string rather than a char, since an extended key arrives as two characters, a zero and a
  // code.
  std::string key;
  int colourMonitor;
};

class MonitorKey : public ::testing::TestWithParam<MonitorCase> {};

TEST_P(MonitorKey, OnlyCSelectsColour) {
  const MonitorCase& c = GetParam();
  // Colour questions (kept with Enter) only follow a colour answer.
  const std::string keys = c.key + (c.colourMonitor == 1 ? "\r\r\r" : "") + "\r\r";
  // The file starts with the opposite monitor, so the expected value cannot simply be the one that
  // was read.
  DialogueRun run(ConfigBytes("", "", 7, 0, 15, c.colourMonitor == 1 ? 0 : 1), keys);
  EXPECT_EQ(run.configuration.colourMonitor, c.colourMonitor);
  EXPECT_EQ(run.terminal.keysLeft(), 0u);
  EXPECT_EQ(run.transcript().find("Color codes:") != std::string::npos, c.colourMonitor == 1);
}

// The extended key is built with its length 2, because a plain literal would end at its leading
// zero and give an empty string. Its second character is C, yet it must not select colour.
INSTANTIATE_TEST_SUITE_P(
    Cases, MonitorKey,
    ::testing::Values(MonitorCase{"LowerC", "c", 1}, MonitorCase{"UpperC", "C", 1},
                      MonitorCase{"Blank", " ", 0}, MonitorCase{"LowerM", "m", 0},
                      MonitorCase{"Enter", "\r", 0}, MonitorCase{"OtherLetter", "x", 0},
                      MonitorCase{"ExtendedKeyTakenWhole", std::string("\0C", 2), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Colour answers ----------------------------------------------------------

struct ColourCase {
  const char* answer;
  // An optional keeps a typed 0 apart from an answer that is no integer.
  std::optional<long> expected;  // nothing: no integer (piped keys take 0)
};

class ColourAnswers : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourAnswers, ConvertTheWholeAnswer) {
  // Calls the parser directly. Whether the dialogue accepts the number is a separate step, so 256
  // is a correct result here although no colour question takes it.
  EXPECT_EQ(ParseTypedInteger(GetParam().answer), GetParam().expected)
      << '"' << GetParam().answer << '"';
}

const std::optional<long> kNone;

// Leading blanks are passed over but trailing ones are not: " 12" gives 12 and "12 " gives
// nothing. Decimal answers end at 32767, while hexadecimal ones run up to $FFFF, which is 65535
// and not -1. $10E is 256 + 14 = 270.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColourAnswers,
    ::testing::Values(ColourCase{"", kNone}, ColourCase{"12", 12}, ColourCase{" 12", 12},
                      ColourCase{"   3", 3}, ColourCase{"12 ", kNone}, ColourCase{"ab", kNone},
                      ColourCase{"1a", kNone}, ColourCase{"1.5", kNone}, ColourCase{" ", kNone},
                      ColourCase{"$0E", 14}, ColourCase{"$0e", 14}, ColourCase{"$FF", 255},
                      ColourCase{"$", kNone}, ColourCase{"$G", kNone}, ColourCase{"+5", 5},
                      ColourCase{"+", kNone}, ColourCase{"-", kNone}, ColourCase{"- 5", kNone},
                      ColourCase{"0", 0}, ColourCase{"15", 15}, ColourCase{"16", 16},
                      ColourCase{"255", 255},
                      // The integer as typed: outside its colour range it is asked again,
                      // never wrapped round to another colour.
                      ColourCase{"256", 256}, ColourCase{"300", 300}, ColourCase{"-1", -1},
                      ColourCase{"-$1", -1}, ColourCase{"$10E", 270}, ColourCase{"32767", 32767},
                      ColourCase{"-32768", -32768}, ColourCase{"$FFFF", 65535},
                      // Beyond a 16-bit integer the answer is no integer at all.
                      ColourCase{"32768", kNone}, ColourCase{"99999999999999999999", kNone},
                      ColourCase{"$10000", kNone}),
    [](const ::testing::TestParamInfo<ColourCase>& info) {
      // Answers such as "$" or an empty one cannot serve as test names, which GoogleTest limits to
      // letters, digits and underscores, so they are turned into readable ones.
      return test::ReadableName(info.param.answer);
    });

// --- Directory answers -------------------------------------------------------

struct PathCase {
  const char* name;
  std::string keys;  // before Enter
  std::string stored;
  // Differs from stored by the added backslash, which is saved but not shown.
  std::string echo;  // what the screen shows after the prompt
};

class PathAnswer : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathAnswer, IsReadKeyByKey) {
  const PathCase& c = GetParam();
  // m skips the colour questions. The first Enter ends the data path and the second keeps W\.
  DialogueRun run(ConfigBytes("OLD\\", "W\\"), "m" + c.keys + "\r\r");
  EXPECT_EQ(run.configuration.dataPath, c.stored);
  EXPECT_EQ(run.file(), ConfigBytes(c.stored, "W\\"));
  // The line end right after the echo proves that ignored keys leave no trace on the screen.
  EXPECT_NE(run.transcript().find("Enter path (disk/dir) for data files   [OLD\\]  :  " + c.echo +
                                  "\r\n"),
            std::string::npos);
}

// The limit of ten counts typed characters, and the added backslash comes on top: ABCDEFGHIJKLM is
// stored as ABCDEFGHIJ\, eleven in all. Backspace does not delete, so A, B, Backspace, C gives
// ABC. The last case passes its length 6 because it contains zeros.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathAnswer,
    ::testing::Values(
        PathCase{"EnterAloneKeeps", "", "OLD\\", ""},
        PathCase{"BackslashAppended", "D:\\DATA", "D:\\DATA\\", "D:\\DATA"},
        PathCase{"FinalBackslashKept", "D:\\DATA\\", "D:\\DATA\\", "D:\\DATA\\"},
        PathCase{"RelativeFolder", "data", "data\\", "data"},
        PathCase{"TenCharacters", "ABCDEFGHIJ", "ABCDEFGHIJ\\", "ABCDEFGHIJ"},
        PathCase{"PastTheTenthIsIgnored", "ABCDEFGHIJKLM", "ABCDEFGHIJ\\", "ABCDEFGHIJ"},
        PathCase{"BackspaceIsNoCharacter", "AB\bC", "ABC\\", "ABC"},
        PathCase{"ControlKeysAreNoCharacters", "A\tB\x1b\x1a", "AB\\", "AB"},
        PathCase{"ExtendedKeysAreNoCharacters", std::string("A\0KB\0M", 6), "AB\\", "AB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PathAnswer, WorkPathHasItsOwnPrompt) {
  DialogueRun run(ConfigBytes("D\\", "OLD\\"), "m\rE:\\TMP\r");
  EXPECT_EQ(run.file(), ConfigBytes("D\\", "E:\\TMP\\"));
  EXPECT_NE(run.transcript().find("Enter path (disk/dir) for work files   [OLD\\] :  E:\\TMP\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace regstep

// The console's side of a job: the title, the main menu, each job start with
// its sub-menus and option prompts at their rows and the options its answers
// set, End of Job, and the failures of a job start. What follows a job start
// is tested with whole sessions in job_loop_test.cpp.
#include "job/job_start.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/program.hpp"
#include "base/runtime_error.hpp"
#include "files/file_host.hpp"
#include "files/temporaries.hpp"
#include "support/child_process.hpp"
#include "support/console_rig.hpp"
#include "support/session.hpp"

namespace regstep {
namespace {

using namespace std::string_literals;
using test::ConfigBytes;
using test::ConsoleRig;
using test::Crlf;
using test::MemoryPrinter;
using test::PrepareFolder;
using test::RunSession;
using test::ScreenRows;
using test::ScriptedTerminal;
using test::SessionResult;
using test::TempDir;

const std::vector<std::string> kMainMenuRows = {
    "",
    "",
    "",
    "       SELECT :",
    "",
    "          1 - Regression analysis",
    "          2 - Data correction",
    "          3 - Configuration",
    "          4 - End of Job",
};

// Rows 1..n of a screen, trailing blanks removed.
std::vector<std::string> TopRows(const Screen& screen, int n) {
  std::vector<std::string> rows = ScreenRows(screen);
  rows.resize(n);
  return rows;
}

// A number as the listing and the correction write it: right-aligned in 20.
std::string Field(const std::string& text) {
  return std::string(20 - text.size(), ' ') + text;
}

// The screen on show when key number k (from 0) of a session's keys was
// read; the title screen is shown once before the first key.
const Screen& AtKey(const SessionResult& result, size_t k) {
  return result.terminal.screens().at(k + 1);
}

// Remembers what was on show when the title pause began.
class WatchingClock : public Clock {
 public:
  explicit WatchingClock(const ScriptedTerminal& terminal) : terminal_(terminal) {}
  void pauseMilliseconds(int milliseconds) override {
    pauses.push_back(milliseconds);
    shownAtPause = terminal_.screens().size();
  }
  std::vector<int> pauses;
  size_t shownAtPause = 0;

 private:
  const ScriptedTerminal& terminal_;
};

// The job/ functions called on their own on a prepared folder, so that the
// options a job start sets can be read back.
struct JobStart : ConsoleRig {
  explicit JobStart(std::string keys) : ConsoleRig(std::move(keys)) {
    PrepareFolder(dir, Crlf({"1 2", "-2 0"}));
    files.folder = ProgramFolder(dir.path());
  }

  // Start-up, then the main menu's answer.
  int startUp(bool titlePause) {
    StartUp(configuration, files.folder, console, clock, titlePause);
    return MainMenu(console);
  }

  // A job start of the kind; the exit status its failure would give (0 when
  // it starts).
  int start(int jobKind) {
    try {
      StartJob(jobKind, configuration, options, files, console);
    } catch (const RuntimeError& error) {
      return error.code();
    }
    return 0;
  }

  WatchingClock clock{terminal};
  Configuration configuration;
  JobOptions options;
  JobFiles files;
};

// Keys of a data-file regression job on the preset file, all options "no",
// then End of Job at the model menu.
const std::string kPresetJob = "12ynnn";
const std::string kPresetJobEnded = kPresetJob + "5";

// A whole session of kPresetJobEnded in a fresh folder.
SessionResult PresetJobSession() {
  TempDir dir;
  PrepareFolder(dir);
  return RunSession(dir, kPresetJobEnded);
}

// ---------------------------------------------------------------------------
// Start-up and the main menu

TEST(TitleScreen, IsShownInTheHighlightColourBeforeThePause) {
  JobStart job("4");
  job.dir.write("korval.cfg", ConfigBytes("", "", 3, 0, 14));
  EXPECT_EQ(job.startUp(true), kMainEndOfJob);
  ASSERT_EQ(job.clock.pauses, std::vector<int>{1500});
  ASSERT_EQ(job.clock.shownAtPause, 1u);
  const Screen& title = job.terminal.screens().front();
  const std::string line = kTitleLine;
  EXPECT_EQ(title.rowTextTrimmed(3), std::string(25, ' ') + line);
  EXPECT_EQ(title.cell(26, 3).foreground, 14);
  for (int r : {1, 2, 4, 25}) EXPECT_EQ(title.rowTextTrimmed(r), "") << r;
  // The menu that follows is cleared of the title and written in the text colour.
  const Screen& menu = job.terminal.screens().at(1);
  EXPECT_EQ(TopRows(menu, 9), kMainMenuRows);
  EXPECT_EQ(menu.cell(8, 4).foreground, 3);
  EXPECT_EQ(menu.rowTextTrimmed(3), "");
}

TEST(TitleScreen, NoPauseWhenKeysDoNotComeFromAPerson) {
  JobStart job("4");
  EXPECT_EQ(job.startUp(false), kMainEndOfJob);
  EXPECT_TRUE(job.clock.pauses.empty());
  EXPECT_EQ(job.terminal.screens().front().rowTextTrimmed(3).substr(25), kTitleLine);
}

#ifndef _WIN32
// Before anything is read, the abandoned temporaries of the files the
// program replaces go: korval.cfg's beside it, spare.dat's and model.dat's
// in the data folder it names. Other names of the temporaries' form (a
// work.fil's, which is never replaced, a user's own) and the user's files
// stay.
TEST(StartUpSweep, ClearsAbandonedTemporariesOfTheFilesItReplaces) {
  JobStart job("4");
  job.dir.write("korval.cfg", ConfigBytes("data\\", "work\\"));
  std::filesystem::create_directory(job.dir.file("data"));
  std::filesystem::create_directory(job.dir.file("work"));
  const long dead = test::DeadProcessId();
  const std::string random = "0123456789abcdef";
  const std::vector<std::string> removed = {
      TemporaryName("korval.cfg", dead, random), TemporaryName("data/model.dat", dead, random),
      TemporaryName("data/spare.dat", file_host::ProcessId(), random)};
  const std::vector<std::string> kept = {
      TemporaryName("work/work.fil", dead, random), TemporaryName("data/notes.txt", dead, random),
      "data/notes.regstep-12.tmp", "data/spare.dat.bak", "work/notes.txt"};
  for (const std::string& name : removed) job.dir.write(name, "left by a dead writer");
  for (const std::string& name : kept) job.dir.write(name, "kept");
  EXPECT_EQ(job.startUp(false), kMainEndOfJob);
  for (const std::string& name : removed) EXPECT_FALSE(job.dir.exists(name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(job.dir.exists(name)) << name;
}

// A linked spare.dat or model.dat is replaced beside the file it names:
// the abandoned temporaries there, of that file's name, go too.
TEST(StartUpSweep, ClearsTheFolderOfALinkedTarget) {
  JobStart job("4");
  job.dir.write("korval.cfg", ConfigBytes("", ""));
  std::filesystem::create_directory(job.dir.file("real"));
  job.dir.write("real/models.txt", "   0\r\n");
  std::filesystem::remove(job.dir.file("model.dat"));
  std::filesystem::create_symlink("real/models.txt", job.dir.file("model.dat"));
  const std::string random = "fedcba9876543210";
  const std::string left = TemporaryName("real/models.txt", test::DeadProcessId(), random);
  const std::string other = TemporaryName("real/other.txt", test::DeadProcessId(), random);
  job.dir.write(left, "half");
  job.dir.write(other, "kept");
  EXPECT_EQ(job.startUp(false), kMainEndOfJob);
  EXPECT_FALSE(job.dir.exists(left));
  EXPECT_TRUE(job.dir.exists(other));
}
#endif

TEST(MainMenu, EndOfJobAtTheFirstMenuEndsAtOnceWithStatusZero) {
  TempDir dir;
  PrepareFolder(dir);
  const std::vector<std::string> before = dir.list();
  const auto result = RunSession(dir, "4");
  EXPECT_EQ(result.status, 0);
  std::vector<std::string> rows = result.rows();
  std::vector<std::string> expected = kMainMenuRows;
  expected.resize(kScreenRows);
  EXPECT_EQ(rows, expected);
  // The last entry has no line end: the cursor stands after it.
  EXPECT_EQ(result.screen().cursorRow(), 9);
  EXPECT_EQ(result.screen().cursorColumn(), 25);
  // No job started, so no work file was created.
  EXPECT_EQ(dir.list(), before);
  EXPECT_EQ(result.transcript().rfind(kTitleLine, 0), 0u) << result.transcript();
}

TEST(MainMenu, KeysThatMatchNoEntryAreIgnored) {
  JobStart job("x 05/9\r" + "\0;"s + "4");
  EXPECT_EQ(job.startUp(false), kMainEndOfJob);
  EXPECT_EQ(job.terminal.keysLeft(), 0u);

  // In a whole session nothing but the menu is shown until End of Job.
  TempDir dir;
  PrepareFolder(dir);
  const auto result = RunSession(dir, "x 05/9\r" + "\0;"s + "4");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.terminal.keysLeft(), 0u);
  for (size_t k = 0; k + 1 < result.terminal.screens().size(); ++k)
    EXPECT_EQ(TopRows(AtKey(result, k), 9), kMainMenuRows) << k;
  EXPECT_FALSE(dir.exists("work.fil"));
}

TEST(MainMenu, ConfigurationReturnsToTheMenuInTheNewTextColour) {
  TempDir dir;
  PrepareFolder(dir);
  dir.write("korval.cfg", ConfigBytes("", "", 2, 0, 15));
  // A colour monitor: text colour 5, background 0, highlights 14, both
  // paths kept; then a key the menu passes over, and End of Job.
  const auto result = RunSession(dir, "3c5\r0\r14\r\r\r 4");
  EXPECT_EQ(result.status, 0) << result.transcript();
  EXPECT_EQ(result.terminal.keysLeft(), 0u);
  EXPECT_EQ(dir.read("korval.cfg"), ConfigBytes("", "", 5, 0, 14, 1));
  const Screen& last = result.terminal.screens().back();
  EXPECT_EQ(TopRows(last, 9), kMainMenuRows);
  EXPECT_EQ(last.cell(11, 6).foreground, 5);
}

// ---------------------------------------------------------------------------
// Regression job start

TEST(RegressionStart, InputMenuAtRow14UnderTheMainMenu) {
  const auto result = PresetJobSession();
  EXPECT_EQ(result.status, 0);
  const Screen& s = AtKey(result, 1);
  std::vector<std::string> expected = kMainMenuRows;
  expected.resize(13);
  expected.push_back("       SELECT :");
  expected.push_back("");
  expected.push_back("          1 - Keyboard input");
  expected.push_back("          2 - Data file");
  EXPECT_EQ(TopRows(s, 17), expected);
}

TEST(RegressionStart, PresetFilePromptAndPrintingPrompt) {
  const auto result = PresetJobSession();
  EXPECT_EQ(result.status, 0);
  const std::string preset = "Use preset input file (SPARE.DAT) ?   [Y]/N  ";
  const Screen& atPreset = AtKey(result, 2);
  EXPECT_EQ(atPreset.rowTextTrimmed(18), "");
  EXPECT_EQ(atPreset.rowText(19).substr(0, preset.size()), preset);
  EXPECT_EQ(atPreset.cursorRow(), 19);
  EXPECT_EQ(atPreset.cursorColumn(), static_cast<int>(preset.size()) + 1);

  const Screen& atPrinting = AtKey(result, 3);
  EXPECT_EQ(atPrinting.rowTextTrimmed(20), "");
  EXPECT_EQ(atPrinting.rowTextTrimmed(21), "Is printing required ?   Y/[N]   :");
  EXPECT_EQ(atPrinting.cursorRow(), 22);
  EXPECT_EQ(atPrinting.cursorColumn(), 1);
}

TEST(RegressionStart, ZeroSetsPromptAfterAClearThenResidualPrompt) {
  const auto result = PresetJobSession();
  EXPECT_EQ(result.status, 0);
  const Screen& atZero = AtKey(result, 4);
  std::vector<std::string> expected(kScreenRows);
  expected[3] = "       Delete all sets containing  0.0   Y/[N] :";
  EXPECT_EQ(ScreenRows(atZero), expected);

  const Screen& atResidual = AtKey(result, 5);
  expected[5] = "       Print Table of Residuals ?   Y/[N]";
  EXPECT_EQ(ScreenRows(atResidual), expected);
  EXPECT_EQ(atResidual.cursorRow(), 7);
}

TEST(RegressionStart, AnswersSetTheJobOptions) {
  struct Case {
    std::string keys;  // printing, zero sets, residuals
    int printerCopy, deleteZeroSets, residualTable;
  };
  const Case cases[] = {
      {"nnn", 0, 2, 0},    {"yyy", 1, 1, 1},     {"YYY", 1, 1, 1},
      {"\r\r\r", 0, 2, 0}, {" y n  Y", 1, 2, 1}, {"ny\x1b", 0, 1, 0},
  };
  for (const Case& c : cases) {
    JobStart job("2y" + c.keys);
    EXPECT_EQ(job.start(kMainRegression), 0) << c.keys;
    EXPECT_EQ(job.terminal.keysLeft(), 0u) << c.keys;
    EXPECT_EQ(job.options.jobKind, 1) << c.keys;
    EXPECT_EQ(job.options.inputSource, 2) << c.keys;
    EXPECT_EQ(job.options.printerCopy, c.printerCopy) << c.keys;
    EXPECT_EQ(job.options.deleteZeroSets, c.deleteZeroSets) << c.keys;
    EXPECT_EQ(job.options.residualTable, c.residualTable) << c.keys;
  }
}

TEST(RegressionStart, JobFilesAreBuiltFromTheConfiguredDirectories) {
  JobStart job("2ynnn");
  std::filesystem::create_directories(job.dir.file("data"));
  std::filesystem::create_directories(job.dir.file("work"));
  job.configuration.dataPath = "data\\";
  job.configuration.workPath = "work/";
  job.dir.write("data/spare.dat", Crlf({"-2 0"}));
  job.dir.write("data/loads.dat", "");
  job.dir.write("work/work.fil", "old scratch");
  EXPECT_EQ(job.start(kMainRegression), 0);
  EXPECT_EQ(job.files.workFileName, "work/work.fil");
  EXPECT_EQ(job.files.observationFileName, "data\\spare.dat");
  EXPECT_EQ(job.files.transformedFileName, "data\\loads.dat");
  EXPECT_EQ(job.files.modelFileName, "data\\model.dat");
  EXPECT_EQ(job.dir.read("work/work.fil"), "");  // created empty
  EXPECT_EQ(job.files.observationFile.name(), "data\\spare.dat");
  EXPECT_TRUE(job.files.observationFile.isOpen());
}

TEST(RegressionStart, AnyKeyButNKeepsThePresetFile) {
  for (const std::string key : {"y", "Y", "\r", "x", "0"}) {
    JobStart job("2" + key + "nnn");
    EXPECT_EQ(job.start(kMainRegression), 0) << key;
    EXPECT_EQ(job.terminal.keysLeft(), 0u) << key;
    EXPECT_EQ(job.files.observationFileName, "spare.dat") << key;
    EXPECT_EQ(job.files.observationFile.name(), "spare.dat") << key;
    EXPECT_TRUE(job.files.observationFile.isOpen()) << key;
  }
}

TEST(RegressionStart, ATypedDataFileIsOpenedInPlaceOfThePresetOne) {
  JobStart job(
      "2n"
      "mine.dat\r"
      "nnn");
  job.dir.write("mine.dat", Crlf({"5 6", "-2 0"}));
  EXPECT_EQ(job.start(kMainRegression), 0);
  EXPECT_EQ(job.files.observationFileName, "mine.dat");
  EXPECT_EQ(job.files.observationFile.name(), "mine.dat");
  EXPECT_TRUE(job.files.observationFile.isOpen());
  EXPECT_EQ(job.files.presetObservationFileName, "spare.dat");

  // The screen at the printing prompt, after the name and its Enter.
  const Screen& atPrinting = job.terminal.screens().at(2 + 9);
  EXPECT_EQ(atPrinting.rowTextTrimmed(19), "Use preset input file (SPARE.DAT) ?   [Y]/N");
  EXPECT_EQ(atPrinting.rowTextTrimmed(20), "");
  EXPECT_EQ(atPrinting.rowTextTrimmed(21), "Enter path + name of the data file :  mine.dat");
  EXPECT_EQ(atPrinting.rowTextTrimmed(22), "");
  EXPECT_EQ(atPrinting.rowTextTrimmed(23), "");
  EXPECT_EQ(atPrinting.rowTextTrimmed(24), "Is printing required ?   Y/[N]   :");
}

TEST(RegressionStart, AMissingTypedDataFileEndsWithCode2) {
  TempDir dir;
  PrepareFolder(dir);
  const auto result = RunSession(dir,
                                 "12N"
                                 "nosuch.dat\r"
                                 "nnn5");
  EXPECT_EQ(result.status, kFileNotFound);
  // The job ends at the name: no further prompt, no model menu.
  EXPECT_EQ(result.terminal.keysLeft(), 4u);
  EXPECT_EQ(result.transcript().find("Is printing required"), std::string::npos);
  EXPECT_NE(result.transcript().find("Runtime error 2 at "), std::string::npos);
}

TEST(RegressionStart, NoPresetFileQuestionForKeyboardInput) {
  JobStart job("1nnn");
  EXPECT_EQ(job.start(kMainRegression), 0);
  EXPECT_EQ(job.options.inputSource, 1);
  EXPECT_EQ(job.terminal.keysLeft(), 0u);
  // The printing prompt follows the input menu.
  const Screen& atPrinting = job.terminal.screens().at(1);
  EXPECT_EQ(atPrinting.rowTextTrimmed(17), "          2 - Data file");
  EXPECT_EQ(atPrinting.rowTextTrimmed(18), "");
  EXPECT_EQ(atPrinting.rowTextTrimmed(19), "");
  EXPECT_EQ(atPrinting.rowTextTrimmed(20), "Is printing required ?   Y/[N]   :");
}

TEST(RegressionStart, UnlistedKeysAtTheInputMenuAreIgnored) {
  JobStart job(
      "03x"
      "\0H"s
      "2"
      "ynnn");
  EXPECT_EQ(job.start(kMainRegression), 0);
  EXPECT_EQ(job.options.inputSource, 2);
  EXPECT_EQ(job.terminal.keysLeft(), 0u);
}

// ---------------------------------------------------------------------------
// End of Job

TEST(EndOfJob, ClosesTheJobFilesAndEndsTheJob) {
  JobStart job("2ynnn");
  ASSERT_EQ(job.start(kMainRegression), 0);
  ASSERT_TRUE(job.files.workFile.isOpen());
  ASSERT_TRUE(job.files.observationFile.isOpen());
  ASSERT_TRUE(job.files.transformedFile.isOpen());
  EXPECT_THROW(EndOfJobNow(job.files), EndOfJob);
  EXPECT_FALSE(job.files.workFile.isOpen());
  EXPECT_FALSE(job.files.observationFile.isOpen());
  EXPECT_FALSE(job.files.transformedFile.isOpen());
}

// ---------------------------------------------------------------------------
// Data correction job start

TEST(CorrectionStart, MenuPrintingAndTheResidualPromptOverTheMainMenu) {
  TempDir dir;
  PrepareFolder(dir, Crlf({"1 2", "-2 0"}));
  // List with two values a line, a key after the listing, End of Job.
  const auto result = RunSession(dir, "21nn2x4");
  EXPECT_EQ(result.status, 0);

  const Screen& atMenu = AtKey(result, 1);
  EXPECT_EQ(atMenu.rowTextTrimmed(14), "       SELECT :");
  EXPECT_EQ(atMenu.rowTextTrimmed(16), "          1 - List data file");
  EXPECT_EQ(atMenu.rowTextTrimmed(17), "          2 - Correct one record");

  const Screen& atPrinting = AtKey(result, 2);
  EXPECT_EQ(atPrinting.rowTextTrimmed(20), "Is printing required ?   Y/[N]   :");

  // No clear: the residual prompt is written over row 6 of the main menu.
  const Screen& atResidual = AtKey(result, 3);
  EXPECT_EQ(atResidual.rowTextTrimmed(4), "       SELECT :");
  EXPECT_EQ(atResidual.rowTextTrimmed(6), "       Print Table of Residuals ?   Y/[N]");
  EXPECT_EQ(atResidual.rowTextTrimmed(7), "          2 - Data correction");
  EXPECT_EQ(atResidual.rowTextTrimmed(20), "Is printing required ?   Y/[N]   :");

  // Back at the main menu after the listing.
  EXPECT_EQ(TopRows(AtKey(result, 6), 9), kMainMenuRows);
}

TEST(CorrectionStart, TheSubMenuSetsTheInputSourceAndNoZeroSetsQuestion) {
  const std::pair<std::string, int> cases[] = {
      {"1nn", kInputList},
      {"2nn", kInputCorrect},
      {"x2yy", kInputCorrect},
      {"\0H1nn"s, kInputList},
  };
  for (const auto& [keys, source] : cases) {
    JobStart job(keys);
    EXPECT_EQ(job.start(kMainCorrection), 0) << keys;
    EXPECT_EQ(job.terminal.keysLeft(), 0u) << keys;
    EXPECT_EQ(job.options.jobKind, 2) << keys;
    EXPECT_EQ(job.options.inputSource, source) << keys;
    EXPECT_EQ(job.options.deleteZeroSets, 0) << keys;  // never asked here
  }
}

// What the sub-menu leads to, seen in whole sessions: the listing shows the
// records on screen, the correction rewrites record 2 of spare.dat.
TEST(CorrectionStart, TheSubMenuLeadsToListingOrCorrection) {
  const std::string old = Crlf({"1 2", "3 4", "-2 0"});
  const std::string corrected =
      Crlf({"1 2", Field("9.0000") + Field("8.0000"), Field("-2.0000") + Field("0.0000")});
  struct Case {
    std::string keys;
    bool listed;
    std::string spareDat;
  };
  const Case cases[] = {
      {"21nn2x4", true, old},
      {"22nn2 2\r9 8\r4", false, corrected},
      {"2x2yy2 2\r9 8\r4", false, corrected},
      {"21nn2x22nn2 2\r9 8\r4", true, corrected},
  };
  const std::string firstListed = "    1" + Field("1.0000") + Field("2.0000");
  for (const Case& c : cases) {
    TempDir dir;
    PrepareFolder(dir, old);
    const auto result = RunSession(dir, c.keys);
    EXPECT_EQ(result.status, 0) << c.keys << result.transcript();
    EXPECT_EQ(result.terminal.keysLeft(), 0u) << c.keys;
    bool listed = false;
    for (const Screen& screen : result.terminal.screens())
      listed = listed || screen.rowTextTrimmed(1) == firstListed;
    EXPECT_EQ(listed, c.listed) << c.keys;
    EXPECT_EQ(dir.read("spare.dat"), c.spareDat) << c.keys;
  }
}

TEST(CorrectionStart, AnswersAreKeptAndAskedAgainInTheNextJob) {
  JobStart job(
      "1yy"
      "1nn");
  ASSERT_EQ(job.start(kMainCorrection), 0);
  EXPECT_EQ(job.options.printerCopy, 1);
  EXPECT_EQ(job.options.residualTable, 1);
  ASSERT_EQ(job.start(kMainCorrection), 0);
  EXPECT_EQ(job.options.printerCopy, 0);
  EXPECT_EQ(job.options.residualTable, 0);
}

// ---------------------------------------------------------------------------
// Failures at start-up and at a job start

TEST(StartFailure, NoConfigurationFileEndsWithCode2BeforeAnythingIsShown) {
  TempDir dir;
  PrepareFolder(dir);
  std::filesystem::remove(dir.file("korval.cfg"));
  const auto result = RunSession(dir, "4");
  EXPECT_EQ(result.status, kFileNotFound);
  const std::string text = result.transcript();
  EXPECT_EQ(text.rfind("Runtime error 2 at ", 0), 0u) << text;
  // The error line, then one line saying how to make the file.
  const std::size_t end = text.find("\r\n");
  EXPECT_EQ(text.substr(end - 1),
            ".\r\nThere is no korval.cfg here; regstep --init makes a working folder.\r\n")
      << text;
  EXPECT_EQ(result.terminal.screens().size(), 1u);  // only the final show
  EXPECT_EQ(result.terminal.keysLeft(), 1u);
  std::string firstRow = text.substr(0, std::min<size_t>(80, end));
  firstRow.erase(firstRow.find_last_not_of(' ') + 1);
  EXPECT_EQ(result.rows()[0], firstRow);
}

// A window that closes as the program ends (a Windows console of its own,
// opened by a double click): the message lines stay until a key is pressed.
class OwnWindowTerminal : public ScriptedTerminal {
 public:
  using ScriptedTerminal::ScriptedTerminal;
  bool windowClosesAtExit() const override { return true; }
};

TEST(StartFailure, InAWindowThatClosesWithTheProgramTheMessageWaitsForAKey) {
  struct Case {
    const char* name;
    bool ownWindow;
    bool configured;
    std::string keys;
    std::string ending;  // the end of the transcript
    std::size_t keysLeft;
  };
  const std::string advice = "There is no korval.cfg here; regstep --init makes a working folder.";
  const Case cases[] = {
      {"own window", true, false, "xy", advice + "\r\nPress any key\r\n", 1},
      {"no key to come", true, false, "", advice + "\r\nPress any key\r\n", 0},
      {"shared window", false, false, "xy", advice + "\r\n", 2},
      // End of Job closes the window as the user asked.
      {"end of job", true, true, "4", "", 0},
  };
  for (const Case& c : cases) {
    TempDir dir;
    PrepareFolder(dir);
    if (!c.configured) std::filesystem::remove(dir.file("korval.cfg"));
    OwnWindowTerminal own(c.keys);
    ScriptedTerminal shared(c.keys);
    ScriptedTerminal& terminal = c.ownWindow ? own : shared;
    MemoryPrinter printer;
    test::NoPauseClock clock;
    const int status =
        RunProgram({terminal, printer, clock, true, nullptr, ProgramFolder(dir.path())});
    EXPECT_EQ(status, c.configured ? 0 : kFileNotFound) << c.name;
    const std::string text = terminal.transcript();
    EXPECT_TRUE(text.size() >= c.ending.size() &&
                text.compare(text.size() - c.ending.size(), c.ending.size(), c.ending) == 0)
        << c.name << ": " << text;
    EXPECT_EQ(text.find("Press any key") != std::string::npos, c.ownWindow && !c.configured)
        << c.name;
    EXPECT_EQ(terminal.keysLeft(), c.keysLeft) << c.name;
  }
}

// work.fil is created empty at every job start. Were it, by a link, a file
// the job keeps, that file would be emptied before a question was asked:
// the job is refused in one line, nothing is emptied, and the main menu
// comes back after a key.
TEST(StartFailure, AWorkFileThatIsAKeptFileByALinkIsRefused) {
  const std::string kept[] = {"spare.dat", "loads.dat", "model.dat", "korval.cfg"};
  int laid = 0;
  for (const std::string& name : kept) {
    for (const bool hard : {false, true}) {
      const std::string shown = name + (hard ? " (hard link)" : " (link)");
      TempDir dir;
      PrepareFolder(dir, Crlf({"1 2", "-2 0"}));
      dir.write("loads.dat", Crlf({"              1.0000              2.0000"}));
      const std::string bytes = dir.read(name);
      std::error_code error;
      if (hard) {
        std::filesystem::create_hard_link(dir.file(name), dir.file("work.fil"), error);
      } else {
        std::filesystem::create_symlink(name, dir.file("work.fil"), error);
      }
      if (error) continue;  // this host makes no such link
      ++laid;
      for (const std::string job : {"1", "2"}) {
        const SessionResult result = RunSession(dir, job + "x4");
        EXPECT_EQ(result.status, 0) << shown << " job " << job << "\n" << result.transcript();
        EXPECT_NE(result.transcript().find("\r\n work.fil is the same file as " + name +
                                           ": a job would empty it.\r\n Press any key"),
                  std::string::npos)
            << shown << "\n"
            << result.transcript();
        EXPECT_EQ(result.transcript().find("SELECT :", result.transcript().find("work.fil")),
                  result.transcript().rfind("SELECT :"))
            << shown << ": the main menu, and no sub-menu, follows";
        EXPECT_EQ(dir.read(name), bytes) << shown;
      }
    }
  }
  if (laid == 0) GTEST_SKIP() << "no links on this host";
}

TEST(StartFailure, AMissingJobFileEndsWithCode2WhateverTheJob) {
  for (const std::string missing : {"spare.dat", "loads.dat"}) {
    for (const std::string job : {"1", "2"}) {
      TempDir dir;
      PrepareFolder(dir);
      std::filesystem::remove(dir.file(missing));
      const auto result = RunSession(dir, job + "21nnn");
      EXPECT_EQ(result.status, kFileNotFound) << missing << " job " << job;
      // The job ended at its start: no sub-menu was shown.
      EXPECT_EQ(result.terminal.keysLeft(), 5u) << missing << " job " << job;
      EXPECT_NE(result.transcript().find("Runtime error 2 at "), std::string::npos);
      EXPECT_EQ(result.transcript().find("1 - Keyboard input"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace regstep

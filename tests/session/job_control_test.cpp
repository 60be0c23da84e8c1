// Job control: the title, the main menu, each job start with its sub-menus and
// option prompts at their rows, the regression job loop, and the failures of
// a job start.
#include "job/job_control.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "job/runtime_error.hpp"
#include "support/session.hpp"

namespace regstep {
namespace {

using namespace std::string_literals;
using test::ConfigBytes;
using test::Crlf;
using test::MemoryPrinter;
using test::PrepareFolder;
using test::RunSession;
using test::ScreenRows;
using test::ScriptedTerminal;
using test::TempDir;

// Element 0 is screen row 1, so "SELECT :" at index 3 stands on row 4. Tests that compare more
// rows copy this list and resize it, which adds empty strings for the blank rows below.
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
  // Cuts the full screen to n rows. An n greater than the screen height would pad with empty
  // strings instead of failing.
  rows.resize(n);
  return rows;
}

// Remembers what was on show when the title pause began.
class WatchingClock : public Clock {
 public:
  // Keeps a reference, so the terminal must outlive the clock; FakeJob declares its terminal first
  // for that reason.
  explicit WatchingClock(const ScriptedTerminal& terminal) : terminal_(terminal) {}
  void pauseMilliseconds(int milliseconds) override {
    pauses.push_back(milliseconds);
    // The number of screens shown so far, not their content: 1 means the title was already on show
    // when the pause began.
    shownAtPause = terminal_.screens().size();
  }
  std::vector<int> pauses;
  size_t shownAtPause = 0;

 private:
  const ScriptedTerminal& terminal_;
};

// Job control over fake services that record their calls, so that the loop
// and the prompts are tested apart from the dialogues they lead to.
struct FakeJob {
  // The services below capture this, so a FakeJob must stay where it was built: a copy or a moved
  // object would carry callbacks that still write to the old one.
  explicit FakeJob(std::string keys) : terminal(std::move(keys)) {
    PrepareFolder(dir, Crlf({"1 2", "-2 0"}));
    services.keyboardEntry = [this] { calls.push_back("keyboard"); };
    services.listObservationFile = [this] { calls.push_back("list"); };
    services.correctOneRecord = [this] { calls.push_back("correct"); };
    services.configurationDialogue = [this] { calls.push_back("configuration"); };
    services.modelMenu = [this] {
      calls.push_back("menu");
      // With no scripted answer the model menu reports End of Job, so a test that sets no answers
      // stops after its job start.
      return Next(menuAnswers, false);
    };
    services.dataPass = [this] {
      calls.push_back("pass");
      // The mark " (closed)" makes a comparison of passFiles check two things at once: which file
      // the pass would read, and that job control had it open by then.
      passFiles.push_back(files.observationFile.name() +
                          (files.observationFile.isOpen() ? "" : " (closed)"));
      // Unlike the menu, an unscripted pass succeeds, so the loop goes on to a run.
      return Next(passAnswers, true);
    };
    services.runRegression = [this] {
      calls.push_back("run");
      // The fallback 3 ends the job. A scripted run answer that repeats or returns to the menu
      // therefore cannot loop for ever once the queue is empty.
      return Next(runAnswers, 3);
    };
    services.resetFinFout = [this] { calls.push_back("reset"); };
  }

  // The exit status: 0 at End of Job, else the error number.
  int run(bool titlePause = false) {
    files.folder = ProgramFolder(dir.path());
    try {
      // The state is put together from this object's own members, so the tests can read the
      // options and file names that job control set after run() has returned.
      RunJobControl(JobControlState{configuration, options, files}, console, clock, titlePause,
                    services);
    } catch (const EndOfJob&) {
      // End of Job arrives as an exception, as run-time errors do, and becomes status 0 here. This
      // lets a test compare one number for both kinds of ending.
      return 0;
    } catch (const RuntimeError& error) {
      return error.code();
    }
  }

  // The screen on show when key number k (from 0) of the script was read;
  // the title screen is shown once before the first key.
  const Screen& atKey(size_t k) const { return terminal.screens().at(k + 1); }

  // Takes the next scripted answer, or the fallback once the queue is empty. The queue is changed,
  // so each call to a service uses up one answer: {2, 1, 3} gives 2, then 1, then 3, then the
  // fallback.
  template <typename T>
  static T Next(std::deque<T>& answers, T otherwise) {
    if (answers.empty()) return otherwise;
    // Copied before the pop, since a reference to the front element would dangle after it.
    T value = answers.front();
    answers.pop_front();
    return value;
  }

  TempDir dir;
  // Members are built in the order of their declaration. The screen, terminal and printer must
  // stay above the console, and the terminal above the clock, because those two are built from
  // them.
  Screen screen;
  ScriptedTerminal terminal;
  MemoryPrinter printer;
  Console console{screen, terminal, printer};
  WatchingClock clock{terminal};
  Configuration configuration;
  JobOptions options;
  JobFiles files;
  JobServices services;
  std::vector<std::string> calls;
  std::vector<std::string> passFiles;
  std::deque<bool> menuAnswers;
  std::deque<bool> passAnswers;
  std::deque<int> runAnswers;
};

// Keys of a data-file regression job on the preset file, all options "no".
const std::string kPresetJob = "12ynnn";

// ---------------------------------------------------------------------------
// Start-up and the main menu

TEST(TitleScreen, IsShownInTheHighlightColourBeforeThePause) {
  FakeJob job("4");
  // The colours are 3 for text and 14 for highlighting; the title is checked for 14 and the menu
  // after it for 3.
  job.dir.write("korval.cfg", ConfigBytes("", "", 3, 0, 14));
  EXPECT_EQ(job.run(true), 0);
  ASSERT_EQ(job.clock.pauses, std::vector<int>{1500});
  // One screen at the pause proves the order: the title was shown first, then the wait began.
  ASSERT_EQ(job.clock.shownAtPause, 1u);
  const Screen& title = job.terminal.screens().front();
  const std::string line = kTitleLine;
  // 25 blanks put the first letter of the title in column 26, the cell whose colour is checked
  // next. Cells are addressed by column, then row.
  EXPECT_EQ(title.rowTextTrimmed(3), std::string(25, ' ') + line);
  EXPECT_EQ(title.cell(26, 3).foreground, 14);
  for (int r : {1, 2, 4, 25}) EXPECT_EQ(title.rowTextTrimmed(r), "") << r;
  // The menu that follows is cleared of the title and written in the text colour.
  const Screen& menu = job.atKey(0);
  EXPECT_EQ(TopRows(menu, 9), kMainMenuRows);
  // Column 8 is the "S" of "SELECT :", after seven blanks; a blank cell would be a weaker witness
  // of the text colour.
  EXPECT_EQ(menu.cell(8, 4).foreground, 3);
  EXPECT_EQ(menu.rowTextTrimmed(3), "");
}

TEST(TitleScreen, NoPauseWhenKeysDoNotComeFromAPerson) {
  FakeJob job("4");
  EXPECT_EQ(job.run(false), 0);
  EXPECT_TRUE(job.clock.pauses.empty());
  // The title is still shown without the pause. The 25 leading blanks are dropped before the
  // comparison.
  EXPECT_EQ(job.terminal.screens().front().rowTextTrimmed(3).substr(25), kTitleLine);
}

TEST(MainMenu, EndOfJobAtTheFirstMenuEndsAtOnceWithStatusZero) {
  TempDir dir;
  PrepareFolder(dir);
  const std::vector<std::string> before = dir.list();
  const auto result = RunSession(dir, "4");
  EXPECT_EQ(result.status, 0);
  std::vector<std::string> rows = result.rows();
  std::vector<std::string> expected = kMainMenuRows;
  // Padding to the full height also checks that nothing stands below the menu.
  expected.resize(kScreenRows);
  EXPECT_EQ(rows, expected);
  // The last entry has no line end: the cursor stands after it.
  EXPECT_EQ(result.screen().cursorRow(), 9);
  // "          4 - End of Job" is 10 blanks and 14 characters, 24 in all, so the cursor waits in
  // column 25.
  EXPECT_EQ(result.screen().cursorColumn(), 25);
  // No job started, so no work file was created.
  EXPECT_EQ(dir.list(), before);
  // A search backwards limited to position 0 finds the title just when the transcript starts with
  // it.
  EXPECT_EQ(result.transcript().rfind(kTitleLine, 0), 0u) << result.transcript();
}

TEST(MainMenu, KeysThatMatchNoEntryAreIgnored) {
  // The s suffix keeps the zero character in the script; as a plain C string that piece would end
  // before its first character. The digits 0, 5 and 9 are tried because they lie outside the
  // entries 1 to 4.
  FakeJob job("x 05/9\r" + "\0;"s + "4");
  EXPECT_EQ(job.run(), 0);
  EXPECT_TRUE(job.calls.empty());
  EXPECT_EQ(job.terminal.keysLeft(), 0u);
  // The work file is created by a job start, so its absence shows that none of the ignored keys
  // started a job.
  EXPECT_FALSE(job.dir.exists("work.fil"));
}

TEST(MainMenu, ConfigurationReturnsToTheMenuInTheTextColour) {
  // Configuration, an ignored blank, configuration again, then End of Job: the dialogue must come
  // back to a working menu each time.
  FakeJob job("3 34");
  job.dir.write("korval.cfg", ConfigBytes("", "", 2, 0, 15));
  job.services.configurationDialogue = [&job] {
    job.calls.push_back("configuration");
    // Leaves the console in another colour on purpose. The menu must set the configured text
    // colour 2 again, which is checked on the "1" of the first entry, at column 11 of row 6.
    job.console.setTextColour(12);
  };
  EXPECT_EQ(job.run(), 0);
  EXPECT_EQ(job.calls, (std::vector<std::string>{"configuration", "configuration"}));
  const Screen& last = job.terminal.screens().back();
  EXPECT_EQ(TopRows(last, 9), kMainMenuRows);
  EXPECT_EQ(last.cell(11, 6).foreground, 2);
}

// ---------------------------------------------------------------------------
// Regression job start

TEST(RegressionStart, InputMenuAtRow14UnderTheMainMenu) {
  FakeJob job(kPresetJob);
  EXPECT_EQ(job.run(), 0);
  // In this script key 0 is the main menu choice, 1 the input menu, 2 the preset file, 3 printing,
  // 4 zero sets and 5 residuals. The later tests number their screens the same way.
  const Screen& s = job.atKey(1);
  std::vector<std::string> expected = kMainMenuRows;
  // Nine menu rows become 13 with four blank ones, so the next line added is row 14.
  expected.resize(13);
  expected.push_back("       SELECT :");
  expected.push_back("");
  expected.push_back("          1 - Keyboard input");
  expected.push_back("          2 - Data file");
  EXPECT_EQ(TopRows(s, 17), expected);
}

TEST(RegressionStart, PresetFilePromptAndPrintingPrompt) {
  FakeJob job(kPresetJob);
  EXPECT_EQ(job.run(), 0);
  const std::string preset = "Use preset input file (SPARE.DAT) ?   [Y]/N  ";
  const Screen& atPreset = job.atKey(2);
  EXPECT_EQ(atPreset.rowTextTrimmed(18), "");
  // Compared untrimmed, because the two blanks at the end of the prompt are part of it: they
  // decide where the cursor waits, one column past the prompt's length.
  EXPECT_EQ(atPreset.rowText(19).substr(0, preset.size()), preset);
  EXPECT_EQ(atPreset.cursorRow(), 19);
  EXPECT_EQ(atPreset.cursorColumn(), static_cast<int>(preset.size()) + 1);

  const Screen& atPrinting = job.atKey(3);
  EXPECT_EQ(atPrinting.rowTextTrimmed(20), "");
  EXPECT_EQ(atPrinting.rowTextTrimmed(21), "Is printing required ?   Y/[N]   :");
  // This prompt ends its line, so the answer is awaited at the start of the next row, unlike the
  // preset-file prompt.
  EXPECT_EQ(atPrinting.cursorRow(), 22);
  EXPECT_EQ(atPrinting.cursorColumn(), 1);
}

TEST(RegressionStart, ZeroSetsPromptAfterAClearThenResidualPrompt) {
  FakeJob job(kPresetJob);
  EXPECT_EQ(job.run(), 0);
  const Screen& atZero = job.atKey(4);
  std::vector<std::string> expected(kScreenRows);
  // All other rows are expected empty, which shows that the screen was cleared of the menus and
  // earlier prompts.
  expected[3] = "       Delete all sets containing  0.0   Y/[N] :";
  EXPECT_EQ(ScreenRows(atZero), expected);

  const Screen& atResidual = job.atKey(5);
  // The same expectation with one row added: the residual prompt comes without another clear,
  // below the zero-sets prompt.
  expected[5] = "       Print Table of Residuals ?   Y/[N]";
  EXPECT_EQ(ScreenRows(atResidual), expected);
  EXPECT_EQ(atResidual.cursorRow(), 7);
}

TEST(RegressionStart, AnswersSetTheJobOptions) {
  struct Case {
    std::string keys;  // printing, zero sets, residuals
    int printerCopy, deleteZeroSets, residualTable;
  };
  // Zero sets are coded 1 for yes and 2 for no, while the other two options use 1 and 0. Blanks
  // are skipped rather than taken as answers: " y n  Y" gives yes, no, yes. Enter and Escape do
  // count and mean the default, no.
  const Case cases[] = {
      {"nnn", 0, 2, 0},    {"yyy", 1, 1, 1},     {"YYY", 1, 1, 1},
      {"\r\r\r", 0, 2, 0}, {" y n  Y", 1, 2, 1}, {"ny\x1b", 0, 1, 0},
  };
  for (const Case& c : cases) {
    FakeJob job("12y" + c.keys);
    EXPECT_EQ(job.run(), 0) << c.keys;
    EXPECT_EQ(job.options.jobKind, 1) << c.keys;
    EXPECT_EQ(job.options.inputSource, 2) << c.keys;
    EXPECT_EQ(job.options.printerCopy, c.printerCopy) << c.keys;
    EXPECT_EQ(job.options.deleteZeroSets, c.deleteZeroSets) << c.keys;
    EXPECT_EQ(job.options.residualTable, c.residualTable) << c.keys;
  }
}

TEST(RegressionStart, JobFilesAreBuiltFromTheConfiguredDirectories) {
  FakeJob job(kPresetJob);
  std::filesystem::create_directories(job.dir.file("data"));
  std::filesystem::create_directories(job.dir.file("work"));
  // One directory ends in a backslash and the other in a slash. The names checked below keep each
  // as configured, with the file name simply put after it.
  job.dir.write("korval.cfg", ConfigBytes("data\\", "work/"));
  job.dir.write("data/spare.dat", Crlf({"-2 0"}));
  // Empty, but it has to exist: a job start fails when this file is missing. No model.dat is
  // written here, since at this stage just its name is built.
  job.dir.write("data/loads.dat", "");
  job.dir.write("work/work.fil", "old scratch");
  // Leads past the model menu to one data pass, which records the name of the open observation
  // file.
  job.menuAnswers = {true};
  EXPECT_EQ(job.run(), 0);
  EXPECT_EQ(job.files.workFileName, "work/work.fil");
  EXPECT_EQ(job.files.observationFileName, "data\\spare.dat");
  EXPECT_EQ(job.files.transformedFileName, "data\\loads.dat");
  EXPECT_EQ(job.files.modelFileName, "data\\model.dat");
  EXPECT_EQ(job.dir.read("work/work.fil"), "");  // created empty
  EXPECT_EQ(job.passFiles, std::vector<std::string>{"data\\spare.dat"});
}

TEST(RegressionStart, AnyKeyButNKeepsThePresetFile) {
  for (const std::string key : {"y", "Y", "\r", "x", "0"}) {
    // The key under test answers the preset-file prompt alone; the three "n" after it answer
    // printing, zero sets and residuals.
    FakeJob job("12" + key + "nnn");
    job.menuAnswers = {true};
    EXPECT_EQ(job.run(), 0) << key;
    EXPECT_EQ(job.passFiles, std::vector<std::string>{"spare.dat"}) << key;
  }
}

TEST(RegressionStart, ATypedDataFileIsUsedForTheWholeJob) {
  FakeJob job(
      "12n"
      "mine.dat\r"
      "nnn");
  job.dir.write("mine.dat", Crlf({"5 6", "-2 0"}));
  job.menuAnswers = {true, true};
  // Answer 2 repeats the pass at once, 1 goes through the model menu to another, and 3 ends the
  // job. That makes three passes, and each must find the typed file open.
  job.runAnswers = {2, 1, 3};
  EXPECT_EQ(job.run(), 0);
  EXPECT_EQ(job.files.observationFileName, "mine.dat");
  EXPECT_EQ(job.passFiles, (std::vector<std::string>{"mine.dat", "mine.dat", "mine.dat"}));

  // Keys 0 to 2 are "12n" and keys 3 to 11 are the nine of the name and Enter, so key 12 answers
  // the printing prompt.
  const Screen& atPrinting = job.atKey(3 + 9);  // after the name and its Enter
  EXPECT_EQ(atPrinting.rowTextTrimmed(19), "Use preset input file (SPARE.DAT) ?   [Y]/N");
  EXPECT_EQ(atPrinting.rowTextTrimmed(20), "");
  EXPECT_EQ(atPrinting.rowTextTrimmed(21), "Enter path + name of the data file :  mine.dat");
  EXPECT_EQ(atPrinting.rowTextTrimmed(22), "");
  EXPECT_EQ(atPrinting.rowTextTrimmed(23), "");
  EXPECT_EQ(atPrinting.rowTextTrimmed(24), "Is printing required ?   Y/[N]   :");
}

TEST(RegressionStart, AMissingTypedDataFileEndsWithCode2) {
  FakeJob job(
      "12N"
      "nosuch.dat\r"
      "nnn");
  EXPECT_EQ(job.run(), kFileNotFound);
  // The error comes before the model menu. At which of the remaining prompts it comes is left open
  // by this test.
  EXPECT_TRUE(job.calls.empty());
}

TEST(RegressionStart, KeyboardInputComesBeforeTheModelMenu) {
  FakeJob job("11nnn");
  job.menuAnswers = {true};
  EXPECT_EQ(job.run(), 0);
  EXPECT_EQ(job.options.inputSource, 1);
  EXPECT_EQ(job.calls, (std::vector<std::string>{"keyboard", "menu", "pass", "run"}));
  // No preset-file question: the printing prompt follows the input menu.
  const Screen& atPrinting = job.atKey(2);
  EXPECT_EQ(atPrinting.rowTextTrimmed(17), "          2 - Data file");
  EXPECT_EQ(atPrinting.rowTextTrimmed(18), "");
  EXPECT_EQ(atPrinting.rowTextTrimmed(19), "");
  EXPECT_EQ(atPrinting.rowTextTrimmed(20), "Is printing required ?   Y/[N]   :");
}

TEST(RegressionStart, UnlistedKeysAtTheInputMenuAreIgnored) {
  // The pieces join into one literal and the s suffix covers the whole of it, so the zero
  // character does not cut off the keys behind it. Five keys are ignored before "2" is accepted.
  FakeJob job(
      "1"
      "03x"
      "\0H"s
      "2"
      "ynnn");
  EXPECT_EQ(job.run(), 0);
  EXPECT_EQ(job.options.inputSource, 2);
}

// ---------------------------------------------------------------------------
// The regression job loop

TEST(RegressionLoop, EndOfRunChoicesAndTheModelMenu) {
  struct Case {
    const char* name;
    std::deque<bool> menu;
    std::deque<bool> pass;
    std::deque<int> run;
    std::vector<std::string> calls;
  };
  // "reset" appears just where a run is repeated without the menu, since a model chosen at the
  // menu brings its own values. In the last case 4 gives reset, pass, run; the first 1 gives menu,
  // pass, run; the second 1 gives the menu, whose false ends the job.
  const Case cases[] = {
      {"End of Job at the model menu", {false}, {}, {}, {"menu"}},
      {"choice 3 ends the job", {true}, {}, {3}, {"menu", "pass", "run"}},
      {"choice 1 returns to the model menu",
       {true, false},
       {},
       {1},
       {"menu", "pass", "run", "menu"}},
      {"choice 2 repeats with FIN = FOUT = 0",
       {true},
       {},
       {2, 3},
       {"menu", "pass", "run", "reset", "pass", "run"}},
      {"choices 0 and 9 repeat too",
       {true},
       {},
       {0, 9, 3},
       {"menu", "pass", "run", "reset", "pass", "run", "reset", "pass", "run"}},
      {"a data pass that cannot lead to a run returns to the model menu",
       {true, true},
       {false, true},
       {3},
       {"menu", "pass", "menu", "pass", "run"}},
      {"repeat, then more calculations, then End of Job",
       {true, true, false},
       {},
       {4, 1, 1},
       {"menu", "pass", "run", "reset", "pass", "run", "menu", "pass", "run", "menu"}},
  };
  for (const Case& c : cases) {
    FakeJob job(kPresetJob);
    job.menuAnswers = c.menu;
    job.passAnswers = c.pass;
    job.runAnswers = c.run;
    EXPECT_EQ(job.run(), 0) << c.name;
    EXPECT_EQ(job.calls, c.calls) << c.name;
    // The fake services read no keys, so the script holds the six of the job start and the loop
    // itself must ask for none.
    EXPECT_EQ(job.terminal.keysLeft(), 0u) << c.name;
  }
}

TEST(RegressionLoop, EndOfJobClosesTheJobFiles) {
  FakeJob job(kPresetJob);
  // One accepted model, then the fallback answers: the pass succeeds and the run's 3 ends the job
  // with its files open until then.
  job.menuAnswers = {true};
  EXPECT_EQ(job.run(), 0);
  EXPECT_FALSE(job.files.workFile.isOpen());
  EXPECT_FALSE(job.files.observationFile.isOpen());
  EXPECT_FALSE(job.files.transformedFile.isOpen());
}

TEST(RegressionLoop, AWordAtANumberPromptEndsWithCode106) {
  FakeJob job(kPresetJob + "eleven\r");
  // Replaces the fake menu with one that reads a number through the real console. The error thrown
  // there has to pass through the job loop unchanged and reach run() with its code.
  job.services.modelMenu = [&job] {
    job.console.write("Enter a number :  ");
    job.console.readInteger();
    return true;
  };
  EXPECT_EQ(job.run(), kInvalidNumber);
}

// ---------------------------------------------------------------------------
// Data correction job start

TEST(CorrectionStart, MenuPrintingAndTheResidualPromptOverTheMainMenu) {
  FakeJob job("21nn4");
  EXPECT_EQ(job.run(), 0);
  EXPECT_EQ(job.calls, std::vector<std::string>{"list"});
  EXPECT_EQ(job.options.jobKind, 2);
  EXPECT_EQ(job.options.inputSource, 3);
  EXPECT_EQ(job.options.deleteZeroSets, 0);  // never asked in a correction job

  const Screen& atMenu = job.atKey(1);
  EXPECT_EQ(atMenu.rowTextTrimmed(14), "       SELECT :");
  EXPECT_EQ(atMenu.rowTextTrimmed(16), "          1 - List data file");
  EXPECT_EQ(atMenu.rowTextTrimmed(17), "          2 - Correct one record");

  const Screen& atPrinting = job.atKey(2);
  EXPECT_EQ(atPrinting.rowTextTrimmed(20), "Is printing required ?   Y/[N]   :");

  // No clear: the residual prompt is written over row 6 of the main menu.
  const Screen& atResidual = job.atKey(3);
  EXPECT_EQ(atResidual.rowTextTrimmed(4), "       SELECT :");
  // The prompt is 41 characters long and the menu entry it covers 33, so nothing of the old entry
  // shows behind it.
  EXPECT_EQ(atResidual.rowTextTrimmed(6), "       Print Table of Residuals ?   Y/[N]");
  EXPECT_EQ(atResidual.rowTextTrimmed(7), "          2 - Data correction");
  EXPECT_EQ(atResidual.rowTextTrimmed(20), "Is printing required ?   Y/[N]   :");

  // Back at the main menu after the listing.
  EXPECT_EQ(TopRows(job.atKey(4), 9), kMainMenuRows);
}

TEST(CorrectionStart, TheSubMenuChoosesListingOrCorrection) {
  // Every script ends with "4" at the main menu, so each also proves that the correction job
  // returned there. In "2x2yy4" the "x" is ignored at the sub-menu.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"21nn4", {"list"}},
      {"22nn4", {"correct"}},
      {"2x2yy4", {"correct"}},
      {"21nn22nn4", {"list", "correct"}},
  };
  for (const auto& [keys, calls] : cases) {
    FakeJob job(keys);
    EXPECT_EQ(job.run(), 0) << keys;
    EXPECT_EQ(job.calls, calls) << keys;
    EXPECT_EQ(job.terminal.keysLeft(), 0u) << keys;
  }
}

TEST(CorrectionStart, AnswersAreKeptAndAskedAgainInTheNextJob) {
  FakeJob job(
      "21yy"
      "21nn"
      "4");
  std::vector<int> printing;
  // Reads the option while the job is running. After run() just the second job's answer would be
  // left, and the first could not be checked.
  job.services.listObservationFile = [&] { printing.push_back(job.options.printerCopy); };
  EXPECT_EQ(job.run(), 0);
  EXPECT_EQ(printing, (std::vector<int>{1, 0}));
  EXPECT_EQ(job.options.residualTable, 0);
}

TEST(CorrectionStart, ARegressionJobCanFollowACorrection) {
  FakeJob both(
      "21nn"
      "12ynnn");
  both.menuAnswers = {true};
  EXPECT_EQ(both.run(), 0);
  EXPECT_EQ(both.calls, (std::vector<std::string>{"list", "menu", "pass", "run"}));
  // No " (closed)" mark: the second job start has opened the observation file afresh, whatever the
  // listing job did with it.
  EXPECT_EQ(both.passFiles, std::vector<std::string>{"spare.dat"});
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
  // Starts at the last character of the error line, so the comparison also covers its full stop
  // and the exact end of the transcript.
  EXPECT_EQ(text.substr(end - 1),
            ".\r\nThere is no korval.cfg here; regstep --init makes a working folder.\r\n")
      << text;
  EXPECT_EQ(result.terminal.screens().size(), 1u);  // only the final show
  EXPECT_EQ(result.terminal.keysLeft(), 1u);
  // A screen row holds 80 columns, so a longer error line is cut there. Trailing blanks are then
  // removed to match the trimmed rows.
  std::string firstRow = text.substr(0, std::min<size_t>(80, end));
  firstRow.erase(firstRow.find_last_not_of(' ') + 1);
  EXPECT_EQ(result.rows()[0], firstRow);
}

TEST(StartFailure, AMissingJobFileEndsWithCode2WhateverTheJob) {
  for (const std::string missing : {"spare.dat", "loads.dat"}) {
    for (const std::string job : {"1", "2"}) {
      TempDir dir;
      PrepareFolder(dir);
      std::filesystem::remove(dir.file(missing));
      // Six keys are scripted and just the first, the main menu choice, may be read; that leaves
      // the five checked below. The same tail does for both jobs because it is never reached.
      const auto result = RunSession(dir, job + "21nnn");
      EXPECT_EQ(result.status, kFileNotFound) << missing << " job " << job;
      // The job ended at its start: no sub-menu was shown.
      EXPECT_EQ(result.terminal.keysLeft(), 5u) << missing << " job " << job;
      EXPECT_NE(result.transcript().find("Runtime error 2 at "), std::string::npos);
      EXPECT_EQ(result.transcript().find("1 - Keyboard input"), std::string::npos);
    }
  }
}

// ---------------------------------------------------------------------------
// Whole sessions through the real dialogues

TEST(Session, AWordAtTheFirstNumberPromptEndsWithCode106) {
  TempDir dir;
  PrepareFolder(dir, Crlf({"1 2", "-2 0"}));
  // Data-file job, simple regression, then a word for the count of values.
  const auto result = RunSession(dir, kPresetJob + "1" + "two\r");
  EXPECT_EQ(result.status, kInvalidNumber);
  std::vector<std::string> rows = result.rows();
  bool reported = false;
  // The row of the error line depends on what was on screen before it, so every row is searched
  // for one that starts with the message.
  for (const std::string& row : rows) reported |= row.rfind("Runtime error 106 at ", 0) == 0;
  EXPECT_TRUE(reported) << result.transcript();
}

TEST(Session, EndOfJobAtTheModelMenu) {
  TempDir dir;
  PrepareFolder(dir, Crlf({"1 2", "-2 0"}));
  const auto result = RunSession(dir, kPresetJob + "5");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.terminal.keysLeft(), 0u);
  // The job start creates the work file; with no model chosen, nothing has been written to it by
  // the end.
  EXPECT_EQ(dir.read("work.fil"), "");
}

}  // namespace
}  // namespace regstep

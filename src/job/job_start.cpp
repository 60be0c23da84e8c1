// Start-up, the main menu, the start of a job and End of Job.
#include "job/job_start.hpp"

#include <string>
#include <utility>

#include "base/runtime_error.hpp"
#include "files/file_identity.hpp"
#include "files/temporaries.hpp"
#include "files/text_file.hpp"

namespace regstep {
namespace {

void CloseIfOpen(TextFile& file) {
  if (file.isOpen()) file.close();
}

constexpr const char* kDataFilePrompt = "Enter path + name of the data file :  ";
constexpr const char* kDataFileIsLoads =
    " That file is loads.dat, which every run empties first: name another.";
constexpr const char* kEntryIntoLoads =
    " spare.dat is the same file as loads.dat, which every run empties first.";

// A run reads its observation file while it rewrites loads.dat from the
// start: were they one file (by any path or link), the observations would be
// gone before the first was read. Says so in one line when they are (on a
// line of its own: the line the cursor is on is ended first when it is not
// empty).
bool RefusedAsLoads(Console& console, const JobFiles& files, const std::string& name,
                    const char* refusal, bool endLineFirst = false) {
  if (!SameFile(files.folder, name, files.transformedFileName)) return false;
  if (endLineFirst) console.writeLine();
  console.writeLine(refusal);
  return true;
}

// A data-file regression job may name its own observation file. The preset
// file, when it is loads.dat, cannot be used either: the name is asked for.
void AskDataFile(Console& console, JobFiles& files) {
  console.blankLine();
  console.write("Use preset input file (SPARE.DAT) ?   [Y]/N  ");
  if (console.askYesDefaultYes()) {
    if (!RefusedAsLoads(console, files, files.observationFileName, kDataFileIsLoads, true)) {
      return;
    }
  } else {
    console.blankLine();
    console.blankLine();
  }
  std::string name;
  do {
    console.write(kDataFilePrompt);
    name = console.readTextLine();
  } while (RefusedAsLoads(console, files, name, kDataFileIsLoads));
  files.observationFileName = name;
  files.observationFile.close();
  files.observationFile.setName(files.folder, files.observationFileName);
  files.observationFile.openRead();
}

void AskInputSource(Console& console, JobOptions& options, JobFiles& files) {
  console.gotoXY(8, 14);
  console.writeLine("SELECT :");
  console.blankLine();
  if (options.jobKind == kMainRegression) {
    console.writeLine("          1 - Keyboard input");
    console.writeLine("          2 - Data file");
    options.inputSource = static_cast<int16_t>(console.menuChoice({1, 2}));
    if (options.inputSource == kInputDataFile) AskDataFile(console, files);
  } else {
    console.writeLine("          1 - List data file");
    console.writeLine("          2 - Correct one record");
    options.inputSource = static_cast<int16_t>(console.menuChoice({1, 2}) + 2);
  }
}

}  // namespace

void TitleScreen(const Configuration& configuration, Console& console, Clock& clock,
                 bool titlePause, bool defaultColours) {
  console.setTextColour(configuration.highlight);
  console.clearWindow();
  console.writeAt(26, 3, kTitleLine);
  if (defaultColours) {
    console.writeAt(1, 6,
                    " The colours in korval.cfg cannot be read: the default colours are used.");
    console.writeAt(1, 7, " Choose others with 3 - Configuration.");
  }
  // The display is brought up to date only before a key read, and no key is
  // read during the title: show it now, or it would never be seen.
  console.show();
  if (titlePause) clock.pauseMilliseconds(kTitlePauseMilliseconds);
  console.clearWindow();
  console.setTextColour(configuration.foreground);
}

int MainMenu(Console& console) {
  console.clearWindow();
  console.gotoXY(8, 4);
  console.writeLine("SELECT :");
  console.blankLine();
  console.writeLine("          1 - Regression analysis");
  console.writeLine("          2 - Data correction");
  console.writeLine("          3 - Configuration");
  console.write("          4 - End of Job");
  // Keys that match no entry are passed over: the menu waits for a listed one.
  return console.menuChoice({kMainRegression, kMainCorrection, kMainConfiguration, kMainEndOfJob});
}

void AskJobOptions(Console& console, JobOptions& options, JobFiles& files) {
  AskInputSource(console, options, files);

  console.blankLine();
  console.blankLine();
  console.writeLine("Is printing required ?   Y/[N]   :  ");
  options.printerCopy = console.askYesDefaultNo() ? 1 : 0;

  if (options.inputSource == kInputKeyboard || options.inputSource == kInputDataFile) {
    console.clearWindow();
    console.gotoXY(8, 4);
    console.writeLine("Delete all sets containing  0.0   Y/[N] :  ");
    options.deleteZeroSets = console.askYesDefaultNo() ? 1 : 2;
  }

  // In a data-correction job this is written over the main menu's row 6.
  console.gotoXY(8, 6);
  console.writeLine("Print Table of Residuals ?   Y/[N]  ");
  options.residualTable = console.askYesDefaultNo() ? 1 : 0;
}

bool StartJob(int jobKind, const Configuration& configuration, JobOptions& options, JobFiles& files,
              Console& console) {
  if (const Refusal refusal = OpenJobFiles(configuration, files)) {
    console.writeLine();
    console.writeLine(*refusal);
    console.writeLine(" Press any key");
    console.waitForKey();
    return false;
  }
  options.jobKind = static_cast<int16_t>(jobKind);
  AskJobOptions(console, options, files);
  return true;
}

bool KeyboardEntryRefused(Console& console, const JobFiles& files) {
  if (!RefusedAsLoads(console, files, files.observationFileName, kEntryIntoLoads)) return false;
  console.writeLine(" Press any key");
  console.waitForKey();
  return true;
}

Refusal OpenJobFiles(const Configuration& configuration, JobFiles& files) {
  // Files of an earlier job are closed first, so all written reaches the disk.
  CloseIfOpen(files.workFile);
  CloseIfOpen(files.observationFile);
  CloseIfOpen(files.transformedFile);

  files.workFileName = configuration.workPath + "work.fil";
  files.presetObservationFileName = configuration.dataPath + "spare.dat";
  files.observationFileName = files.presetObservationFileName;
  files.transformedFileName = configuration.dataPath + "loads.dat";
  files.modelFileName = configuration.dataPath + "model.dat";

  // work.fil is created empty: were it, by a link, one of the files a job
  // keeps, that file would be emptied before anything was asked.
  const std::pair<std::string, const char*> kept[] = {
      {files.presetObservationFileName, "spare.dat"},
      {files.transformedFileName, "loads.dat"},
      {files.modelFileName, "model.dat"},
      {kConfigFileName, kConfigFileName}};
  for (const auto& [name, shown] : kept) {
    if (SameFile(files.folder, files.workFileName, name))
      return std::string(" work.fil is the same file as ") + shown + ": a job would empty it.";
  }

  files.workFile.setName(files.folder, files.workFileName);
  files.observationFile.setName(files.folder, files.observationFileName);
  files.transformedFile.setName(files.folder, files.transformedFileName);
  files.workFile.openWrite();
  files.observationFile.openRead();
  files.transformedFile.openRead();
  return std::nullopt;
}

void EndOfJobNow(JobFiles& files) {
  CloseIfOpen(files.workFile);
  CloseIfOpen(files.observationFile);
  CloseIfOpen(files.transformedFile);
  throw EndOfJob{};
}

void StartUp(Configuration& configuration, const ProgramFolder& folder, Console& console,
             Clock& clock, bool titlePause) {
  // Temporaries left by a writer that was killed, crashed or lost its power
  // are removed before anything is read: those of korval.cfg first, then
  // those of the files of the data folder it names that a session rewrites
  // (and of the files their links name). Only the program's own files'
  // temporaries go, and only those no writer holds.
  RemoveDeadTemporariesOf(folder.hostPathOf(kConfigFileName));
  configuration = LoadConfiguration(folder);
  RemoveDeadTemporariesOf(folder.hostPathOf(configuration.dataPath + "spare.dat"));
  RemoveDeadTemporariesOf(folder.hostPathOf(configuration.dataPath + "model.dat"));
  // A file whose colours cannot be read still loads: the program draws in
  // its default colours, so the user can reach the dialogue to mend them.
  const bool defaultColours = ReplaceUnreadableColours(configuration);
  TitleScreen(configuration, console, clock, titlePause, defaultColours);
}

}  // namespace regstep

// The results recorder: collects one run at a time and writes its files
// when the run's output is complete.
#include "results/results_recorder.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "base/message_width.hpp"
#include "base/runtime_error.hpp"
#include "files/file_host.hpp"
#include "files/folders.hpp"
#include "files/temporaries.hpp"
#include "files/text_file.hpp"
#include "model/model_names.hpp"
#include "results/csv_files.hpp"
#include "results/run_picture.hpp"
#include "results/step_figures.hpp"
#include "results/subsets_table.hpp"

namespace regstep {
namespace {

constexpr const char* kContents = "index.html";
constexpr const char* kTrial = ".regstep-trial";
// What follows a run's stem in the names of its files.
constexpr const char* kRunFileEnds[] = {"-steps.csv",     "-coefficients.csv", "-candidates.csv",
                                        "-residuals.csv", "-subsets.csv",      ".svg",
                                        ".html"};

// A name the results write: the contents, the trial, or a run's file
// ("run-" and three or more digits, then one of the ends).
bool IsResultsName(const std::string& name) {
  if (name == kContents || name == kTrial) return true;
  const std::string run = "run-";
  if (name.compare(0, run.size(), run) != 0) return false;
  size_t digits = run.size();
  while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
  if (digits < run.size() + 3) return false;
  const std::string end = name.substr(digits);
  return std::any_of(std::begin(kRunFileEnds), std::end(kRunFileEnds),
                     [&](const char* e) { return end == e; });
}

bool IsFolder(const std::string& path) {
  file_host::FileStatus status;
  return file_host::StatusOf(path, status) == 0 && status.kind == file_host::FileKind::kFolder;
}

// The folder's name as a message shows it, shortened from the left so
// that the whole line keeps within kMessageWidth.
std::string FitName(const std::string& name, size_t room) {
  // Needs room of at least 3, or room - 3 wraps; the caller passes 8 or more. With room 8 a longer
  // name becomes "..." and its last 5 characters.
  if (name.size() <= room) return name;
  return "..." + name.substr(name.size() - (room - 3));
}

std::string FolderRefused(const std::string& folder, const std::string& why) {
  const std::string front = "regstep: --results ";
  const std::string back = ": " + why;
  const size_t room = kMessageWidth > front.size() + back.size() + 8
                          ? kMessageWidth - front.size() - back.size()
                          : 8;
  return (front + FitName(PrintableName(folder), room) + back).substr(0, kMessageWidth);
}

// What a failed results file met, by the program's run-time error number.
std::string FileFault(int code) {
  switch (code) {
    case kFileNotFound:
    case kPathNotFound:
      return "no such folder";
    case kTooManyOpenFiles:
      return "too many open files";
    case kAccessDenied:
      return "access denied";
    case kDiskWriteError:
      return "disk full";
    default:
      return "write failed";
  }
}

}  // namespace

Refusal PrepareResultsFolder(const std::string& folder) {
  if (folder.empty()) return FolderRefused(folder, "no folder named");
  const std::string path = HostPath(folder);
  file_host::FileStatus status;
  const bool known = file_host::StatusOf(path, status) == 0;
  if (known && status.kind != file_host::FileKind::kFolder &&
      status.kind != file_host::FileKind::kMissing)
    return FolderRefused(folder, "not a folder");
  if (!known || status.kind == file_host::FileKind::kMissing) {
    const int error = MakeFolders(path);
    if (error != 0) return FolderRefused(folder, "cannot make it (" + FileFault(error) + ")");
  }
  // A trial replacement of a name no results file has, written, flushed
  // (a full disk shows here) and dropped. It is made new and locked like
  // every temporary, so one left by a killed session is an abandoned
  // temporary that the next session's trial sweeps.
  TextFile file(path + "/" + kTrial);
  try {
    file.openReplace(TextFile::Links::kRefused);
    file.write("trial");
    file.flush();
    file.close();
  } catch (const RuntimeError& error) {
    return FolderRefused(folder, "cannot write in it (" + FileFault(error.code()) + ")");
  }
  // What killed sessions left, once for every results file: the writes
  // that follow need not read the folder again each (its files grow with
  // the runs).
  RemoveDeadTemporaries(path, IsResultsName);
  return std::nullopt;
}

ResultsRecorder::ResultsRecorder(std::string folder) : folder_(std::move(folder)) {}

void ResultsRecorder::attach(Console& console) {
  // Only the address is kept, so the console must live as long as runs may end. Without attach,
  // failures are still gathered but not shown.
  console_ = &console;
  console.setReportTap(this);
}

void ResultsRecorder::passStarted() {
  lines_.clear();
  data_.clear(0);
}

void ResultsRecorder::observationKept(int record, const ModelRecord& model, int nv) {
  if (data_.n() == 0) data_.clear(nv);
  data_.add(record, model);
}

void ResultsRecorder::useValueNames(std::vector<std::string> positionNames) {
  positionNames_ = std::move(positionNames);
}

void ResultsRecorder::runStarted(const ControlCards& cards, int n) {
  run_ = RunResults{};
  run_.number = runs() + 1;
  run_.n = n;
  run_.title = cards.title;
  run_.nv = cards.NV;
  final_ = FittedData::Fit{};
  // The figures need the observations the sums were gathered from; a run
  // without them (none was kept) leaves its extra figures empty.
  fitted_ = n >= 2 && data_.n() == n && data_.nv() == cards.NV;
  fullestMeanSquare_ = fitted_ ? FullestMeanSquare(data_) : 0.0;
  if (!positionNames_.empty()) {
    const ModelVariableNames names = NameModelVariables(cards, positionNames_);
    run_.names.assign(names.begin(),
                      names.begin() + std::clamp<int>(cards.NV, 0, kMaxModelVariables));
  }
}

void ResultsRecorder::correlationsFormed(const SummaryStatistics& summary, const WorkingMatrix& A) {
  run_.correlationsKnown = true;
  run_.correlations = A;
  run_.constant = summary.constant;
  run_.syy = summary.scale(summary.nv) * summary.scale(summary.nv);
}

void ResultsRecorder::stepReported(const StepRecord& record) {
  run_.steps.push_back(record);
  run_.figures.push_back(fitted_ ? FiguresOfStep(data_, record, fullestMeanSquare_)
                                 : UnknownFigures(record.statistics.p));
}

void ResultsRecorder::steppingEnded(const StepRecord& record) {
  run_.end = record.outcome;
  run_.endStep = record.stepNumber;
  run_.endVariable = record.outcome == StepOutcome::kWouldRepeat ? record.variable : 0;
  run_.finalKnown = EndsNormally(record.outcome);
  if (run_.finalKnown) run_.final = record.statistics;
}

void ResultsRecorder::finalEquation(const FinalEquation& equation) {
  if (fitted_) final_ = data_.fit(SetOf(equation.statistics));
}

// The row printed from loads.dat is the k-th observation kept; its figures
// are taken from the observation as fitted.
void ResultsRecorder::residualRow(int k, const ModelRecord& /*model*/, double /*estimate*/) {
  run_.residualTable = true;
  if (k < 1 || k > data_.n() || static_cast<size_t>(k) > final_.leverage.size()) return;
  run_.residuals.push_back(ResidualOf(data_, final_, k, run_.final.standardError));
}

void ResultsRecorder::reportLine(std::string_view text) {
  lines_.emplace_back(text);
}

// The search reads the correlations, NV, the constant variables and n
// alone; the same inputs give the same subsets.
const BestSubsetsResult& ResultsRecorder::bestSubsets() {
  const bool same = search_ && search_->correlations == run_.correlations &&
                    search_->nv == run_.nv && search_->constant == run_.constant &&
                    search_->n == run_.n;
  if (!same) {
    search_ = Search{run_.correlations, run_.nv, run_.constant, run_.n,
                     FindBestSubsets(run_.correlations, run_.nv, run_.constant, run_.n)};
  }
  return search_->result;
}

void ResultsRecorder::runEnded() {
  run_.reportLines = std::move(lines_);
  lines_.clear();
  // The search comes after the run's report, so the screen waits for it
  // only at the end question, and shows nothing of it.
  if (run_.correlationsKnown) {
    run_.subsets = SubsetRows(run_, bestSubsets(), data_, fullestMeanSquare_);
  }
  const PageRun page = PageRunOf(run_);
  page_.add(page);

  const std::string stem = RunStem(run_.number);
  // In the order of kRunFileEnds; the contents last, so that it links only
  // to files that are there.
  std::vector<std::pair<std::string, std::string>> files = {
      {stem + kRunFileEnds[0], StepsCsv(run_)},
      {stem + kRunFileEnds[1], CoefficientsCsv(run_)},
      {stem + kRunFileEnds[2], CandidatesCsv(run_)},
  };
  if (run_.residualTable) files.emplace_back(stem + kRunFileEnds[3], ResidualsCsv(run_));
  files.emplace_back(stem + kRunFileEnds[4], SubsetsCsv(run_));
  files.emplace_back(stem + kRunFileEnds[5], RunPicture(run_));
  files.emplace_back(stem + kRunFileEnds[6], RunPage(page));
  files.emplace_back(kContents, page_.text());

  int failed = 0;
  std::string first, reason;
  for (const auto& [name, text] : files) {
    std::string why;
    if (writeFile(name, text, why)) continue;
    if (failed++ == 0) {
      first = name;
      reason = why;
    }
  }
  if (failed == 0) return;
  std::string line =
      failed == 1 ? "Results: " + first + " not written"
                  : "Results: " + std::to_string(failed) + " files of " + stem + " not written";
  line += " (" + reason + ").";
  if (line.size() > kMessageWidth) line = line.substr(0, kMessageWidth);
  failures_.push_back(line);
  if (console_) console_->writeLine(line);
}

// Through the program's text files: the file is written beside its target
// and renamed over it once complete, so a reader (or a kill) finds the old
// file or the new one, never a torn one. The results are extra and written
// after every run: they are not flushed to the disk one by one.
bool ResultsRecorder::writeFile(const std::string& name, const std::string& text,
                                std::string& why) {
  const std::string path = HostPath(folder_) + "/" + name;
  TextFile file(path);
  try {
    // A results name is the program's own: never written through a link
    // (nor, by the replacement's own rules, into a file of several names,
    // a FIFO or a device).
    file.openReplace(TextFile::Links::kRefused, TextFile::Sweep::kSwept);
    file.write(text);
    file.commit(TextFile::Durability::kWhole);
    return true;
  } catch (const RuntimeError& error) {
    why = IsFolder(path) ? std::strerror(EISDIR) : FileFault(error.code());
    return false;
  }
}

}  // namespace regstep

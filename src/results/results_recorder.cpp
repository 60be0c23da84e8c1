// The results recorder: collects one run at a time and writes its files
// when the run's output is complete.
#include "results/results_recorder.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/message_width.hpp"
#include "base/runtime_error.hpp"
#include "files/text_file.hpp"
#include "model/model_names.hpp"
#include "results/csv_files.hpp"
#include "results/run_picture.hpp"
#include "results/step_figures.hpp"
#include "results/subsets_table.hpp"

namespace regstep {
namespace {

namespace fs = std::filesystem;

// The folder's name as a message shows it, shortened from the left so
// that the whole line keeps within kMessageWidth.
std::string FitName(const std::string& name, size_t room) {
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
  std::error_code ec;
  const fs::path path(folder);
  if (!fs::is_directory(path, ec)) {
    if (fs::exists(path, ec)) return FolderRefused(folder, "not a folder");
    fs::create_directories(path, ec);
    if (ec) return FolderRefused(folder, "cannot make it (" + ec.message() + ")");
  }
  // A trial replacement of a name no results file has, written, flushed
  // (a full disk shows here) and dropped. It is made new and locked like
  // every temporary, so one left by a killed session is an abandoned
  // temporary that the next session's trial sweeps.
  TextFile file((path / ".regstep-trial").generic_string());
  try {
    file.openReplace(TextFile::Links::kRefused);
    file.write("trial");
    file.flush();
    file.close();
  } catch (const RuntimeError& error) {
    return FolderRefused(folder, "cannot write in it (" + FileFault(error.code()) + ")");
  }
  return std::nullopt;
}

ResultsRecorder::ResultsRecorder(std::string folder) : folder_(std::move(folder)) {}

void ResultsRecorder::attach(Console& console) {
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

void ResultsRecorder::runEnded() {
  run_.reportLines = std::move(lines_);
  lines_.clear();
  // The search comes after the run's report, so the screen waits for it
  // only at the end question, and shows nothing of it.
  if (run_.correlationsKnown) {
    run_.subsets =
        SubsetRows(run_, FindBestSubsets(run_.correlations, run_.nv, run_.constant, run_.n), data_,
                   fullestMeanSquare_);
  }
  const PageRun page = PageRunOf(run_);
  page_.add(page);

  const std::string stem = RunStem(run_.number);
  std::vector<std::pair<std::string, std::string>> files = {
      {stem + "-steps.csv", StepsCsv(run_)},
      {stem + "-coefficients.csv", CoefficientsCsv(run_)},
      {stem + "-candidates.csv", CandidatesCsv(run_)},
  };
  if (run_.residualTable) files.emplace_back(stem + "-residuals.csv", ResidualsCsv(run_));
  files.emplace_back(stem + "-subsets.csv", SubsetsCsv(run_));
  files.emplace_back(stem + ".svg", RunPicture(run_));
  files.emplace_back(stem + ".html", RunPage(page));
  files.emplace_back("index.html", page_.text());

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
  const fs::path path = fs::path(folder_) / name;
  TextFile file(path.generic_string());
  try {
    // A results name is the program's own: never written through a link
    // (nor, by the replacement's own rules, into a file of several names,
    // a FIFO or a device).
    file.openReplace(TextFile::Links::kRefused);
    file.write(text);
    file.commit(TextFile::Durability::kWhole);
    return true;
  } catch (const RuntimeError& error) {
    std::error_code ec;
    why = fs::is_directory(path, ec) ? std::strerror(EISDIR) : FileFault(error.code());
    return false;
  }
}

}  // namespace regstep

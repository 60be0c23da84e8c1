// The results recorder: collects one run at a time and writes its files
// when the run's output is complete.
#include "results/results_recorder.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "base/message_width.hpp"
#include "model/model_names.hpp"
#include "results/csv_files.hpp"
#include "results/run_picture.hpp"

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
  return (front + FitName(folder, room) + back).substr(0, kMessageWidth);
}

std::string Reason(int error) {
  return error != 0 ? std::string(std::strerror(error)) : std::string("write failed");
}

}  // namespace

bool WriteWhole(const std::filesystem::path& path, const std::string& text, int& error) {
  errno = 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out.is_open()) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out.fail()) return true;
  }
  error = errno;
  return false;
}

Refusal PrepareResultsFolder(const std::string& folder) {
  if (folder.empty()) return FolderRefused(folder, "no folder named");
  std::error_code ec;
  const fs::path path(folder);
  if (!fs::is_directory(path, ec)) {
    if (fs::exists(path, ec)) return FolderRefused(folder, "not a folder");
    fs::create_directories(path, ec);
    if (ec) return FolderRefused(folder, "cannot make it (" + ec.message() + ")");
  }
  // A trial file of a name no other run uses, removed at once.
  std::random_device random;
  const fs::path trial = path / (".regstep-trial-" + std::to_string(random()));
  int error = 0;
  const bool written = WriteWhole(trial, "trial", error);
  fs::remove(trial, ec);
  if (!written) return FolderRefused(folder, "cannot write in it (" + Reason(error) + ")");
  return std::nullopt;
}

ResultsRecorder::ResultsRecorder(std::string folder) : folder_(std::move(folder)) {}

void ResultsRecorder::attach(Console& console) {
  console_ = &console;
  console.setReportTap(this);
}

void ResultsRecorder::passStarting() {
  lines_.clear();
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
  if (!positionNames_.empty()) {
    const ModelVariableNames names = NameModelVariables(cards, positionNames_);
    run_.names.assign(names.begin(),
                      names.begin() + std::clamp<int>(cards.NV, 0, kMaxModelVariables));
  }
  diagnostics_ = FinalDiagnostics{};
}

void ResultsRecorder::stepReported(const StepRecord& record) {
  run_.steps.push_back(record);
}

void ResultsRecorder::steppingEnded(const StepRecord& record) {
  run_.end = EndReasonOf(record.outcome);
  run_.endStep = record.stepNumber;
  run_.endVariable = record.outcome == StepOutcome::kWouldRepeat ? record.variable : 0;
  run_.finalKnown = EndsNormally(record.outcome);
  if (run_.finalKnown) run_.final = record.statistics;
}

void ResultsRecorder::finalEquation(const FinalEquation& equation) {
  diagnostics_ = FinalDiagnostics(equation);
}

void ResultsRecorder::residualRow(int k, const ModelRecord& model, double estimate) {
  run_.residualTable = true;
  ResidualRecord row;
  row.observation = k;
  row.actual = model.X(run_.nv);
  row.estimate = estimate;
  row.residual = row.actual - estimate;
  for (int i = 1; i < run_.nv; ++i) row.independent.push_back(model.X(i));
  diagnostics_.apply(row);
  run_.residuals.push_back(std::move(row));
}

void ResultsRecorder::reportLine(std::string_view text) {
  lines_.emplace_back(text);
}

void ResultsRecorder::runEnded() {
  run_.reportLines = std::move(lines_);
  lines_.clear();
  page_.push_back(PageRunOf(run_));

  const std::string stem = RunStem(run_.number);
  std::vector<std::pair<std::string, std::string>> files = {
      {stem + "-steps.csv", StepsCsv(run_)},
      {stem + "-coefficients.csv", CoefficientsCsv(run_)},
  };
  if (run_.residualTable) files.emplace_back(stem + "-residuals.csv", ResidualsCsv(run_));
  files.emplace_back(stem + ".svg", RunPicture(run_));
  files.emplace_back("index.html", SessionPage(page_));

  int failed = 0, error = 0;
  std::string first;
  for (const auto& [name, text] : files) {
    int why = 0;
    if (writeFile(name, text, why)) continue;
    if (failed++ == 0) {
      first = name;
      error = why;
    }
  }
  if (failed == 0) return;
  std::string line =
      failed == 1 ? "Results: " + first + " not written"
                  : "Results: " + std::to_string(failed) + " files of " + stem + " not written";
  line += " (" + Reason(error) + ").";
  if (line.size() > kMessageWidth) line = line.substr(0, kMessageWidth);
  failures_.push_back(line);
  if (console_) console_->writeLine(line);
}

bool ResultsRecorder::writeFile(const std::string& name, const std::string& text, int& error) {
  return WriteWhole(fs::path(folder_) / name, text, error);
}

}  // namespace regstep

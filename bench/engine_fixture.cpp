// The largest model's records over a benchmark folder.
#include "engine_fixture.hpp"

#include <cstdlib>
#include <filesystem>

#include "support/largest_model.hpp"

namespace regstep::bench {

void SinkTerminal::show(const Screen&) {}

EngineFixture::EngineFixture() {
  std::string pattern = (std::filesystem::temp_directory_path() / "regstep-bench-XXXXXX").string();
  // mkdtemp overwrites the six X's in place, so the template has to be a writable string; each
  // fixture gets a folder of its own.
  folder = mkdtemp(pattern.data());
  test::WriteLargestData(folder);
  files.observationFileName = folder + "/spare.dat";
  files.transformedFileName = folder + "/loads.dat";
  files.observationFile.setName(files.observationFileName);
  files.transformedFile.setName(files.transformedFileName);
  cards = test::LargestModel();
  options.printerCopy = 1;
  options.deleteZeroSets = 2;
  options.residualTable = 1;
}

EngineFixture::~EngineFixture() {
  std::filesystem::remove_all(folder);
}

bool EngineFixture::pass() {
  // The context is built anew at each call, so flags a benchmark sets in cards or options between
  // calls take effect.
  return RunDataPass(DataPassContext{cards, options, files, console, input, model, accumulators});
}

// Works from the accumulators that pass() fills, so a pass has to come first.
int EngineFixture::regression() {
  return RunRegression(RegressionContext{accumulators, cards, options, files, console, model});
}

}  // namespace regstep::bench

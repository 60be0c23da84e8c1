// The files of a new working folder, written by the same code that writes
// them in a session: the configuration save, the observation-file writer and
// the stored-models writer.
#include "app/working_folder.hpp"

#include <array>
#include <string>

#include "data/observation_file.hpp"
#include "job/configuration.hpp"
#include "job/runtime_error.hpp"
#include "job/text_file.hpp"
#include "model/stored_models.hpp"

namespace regstep {
namespace {

constexpr int kRefusedStatus = 1;
constexpr const char* kObservationFile = "spare.dat";
constexpr const char* kTransformedFile = "loads.dat";
constexpr const char* kModelFile = "model.dat";

// Light grey text on black, yellow highlight: readable on any terminal.
Configuration ReadableConfiguration() {
  Configuration configuration;
  configuration.colourMonitor = 1;
  configuration.foreground = 7;
  configuration.background = 0;
  configuration.highlight = 14;
  return configuration;
}

// A name is free when opening it for reading finds no file; anything else
// (a file, a folder, an unreadable entry) is there and is not overwritten.
bool NameIsFree(const std::string& name) {
  TextFile file(name);
  try {
    file.openRead();
  } catch (const RuntimeError& error) {
    return error.code() == kFileNotFound;
  }
  file.close();
  return false;
}

// The end-record form of keyboard entry with the fewest values that the end
// test reads (two).
constexpr int kEndRecordValues = 2;

void WriteFiles() {
  SaveConfiguration(ReadableConfiguration(), kConfigFileName);

  TextFile observations(kObservationFile);
  observations.openWrite();
  WriteEndRecord(observations, kEndRecordValues);
  observations.close();

  TextFile transformed(kTransformedFile);
  transformed.openWrite();
  transformed.close();

  TextFile models(kModelFile);
  models.openWrite();
  WriteStoredModelCount(models, 0);
  models.close();
}

}  // namespace

int LayWorkingFolder(std::ostream& out, std::ostream& err) {
  const std::array<const char*, 4> names = {kConfigFileName, kObservationFile, kTransformedFile,
                                            kModelFile};
  // Every name is checked before any file is written, so a refusal leaves
  // the folder as it was.
  for (const char* name : names) {
    if (!NameIsFree(name)) {
      err << "regstep: " << name << " exists here; --init writes nothing over it\n";
      return kRefusedStatus;
    }
  }
  try {
    WriteFiles();
  } catch (const RuntimeError& error) {
    err << RuntimeErrorLine(error) << "\n";
    return error.code();
  }
  out << "regstep: made korval.cfg, spare.dat, loads.dat and model.dat here.\n"
         "Start regstep in this folder to use them.\n";
  return 0;
}

}  // namespace regstep

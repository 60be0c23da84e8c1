// The files of a new working folder, written by the same code that writes
// them in a session: the configuration save, the observation-file writer and
// the stored-models writer.
#include "app/working_folder.hpp"

#include <array>
#include <string>

#include "base/runtime_error.hpp"
#include "data/observation_file.hpp"
#include "files/file_host.hpp"
#include "files/file_identity.hpp"
#include "files/text_file.hpp"
#include "job/configuration.hpp"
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

// The end-record form of keyboard entry with the fewest values that the end
// test reads (two).
constexpr int kEndRecordValues = 2;

// Writes the four files in the order LayWorkingFolder names them; *written
// counts those made so far.
// Every file is made new (exclusive creation): a name that appeared since
// the check (another --init at the same time, a link) is never written
// through, and only the files this call made are its own to take back.
void WriteFiles(const ProgramFolder& folder, int* written) {
  TextFile configuration(folder, kConfigFileName);
  configuration.openCreate();
  ++*written;
  configuration.write(ConfigurationBytes(ReadableConfiguration()));
  configuration.close();

  TextFile observations(folder, kObservationFile);
  observations.openCreate();
  ++*written;  // from its opening on, the file is there
  WriteEndRecord(observations, kEndRecordValues);
  observations.close();

  TextFile transformed(folder, kTransformedFile);
  transformed.openCreate();
  ++*written;
  transformed.close();

  TextFile models(folder, kModelFile);
  models.openCreate();
  ++*written;
  WriteStoredModelCount(models, 0);
  models.close();
}

}  // namespace

int LayWorkingFolder(const ProgramFolder& folder, std::ostream& out, std::ostream& err) {
  const std::array<const char*, 4> names = {kConfigFileName, kObservationFile, kTransformedFile,
                                            kModelFile};
  // Every name is checked before any file is written, so a refusal leaves
  // the folder as it was.
  for (const char* name : names) {
    // A file, a folder, a link (a dangling one too) or an entry that cannot
    // be looked at is there and is not overwritten.
    if (!NothingNamed(folder, name)) {
      err << "regstep: " << name << " exists here; --init writes nothing over it\n";
      return kRefusedStatus;
    }
  }
  int written = 0;
  try {
    WriteFiles(folder, &written);
  } catch (const RuntimeError& error) {
    // None of the files was there before: a failure takes back those made,
    // so the folder is left as it was and --init can be run again.
    for (int i = 0; i < written; ++i) file_host::Remove(folder.hostPathOf(names[i]));
    // A name made by someone else since the check is refused as the check
    // refuses it.
    if (written < static_cast<int>(names.size()) &&
        error.where() == "open " + std::string(names[written]) + " (exists)") {
      err << "regstep: " << names[written] << " exists here; --init writes nothing over it\n";
      return kRefusedStatus;
    }
    err << RuntimeErrorLine(error) << "\n";
    return error.code();
  }
  out << "regstep: made korval.cfg, spare.dat, loads.dat and model.dat here.\n"
         "Start regstep in this folder to use them.\n";
  return 0;
}

}  // namespace regstep

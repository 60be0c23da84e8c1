// Keyboard data entry: the user types the counts and the records, and the
// preset observation file is written anew from them, closed by the end record.
//
// The new file is written beside the old one and renamed over it only when
// the entry is complete, so a typing slip that ends the program (a word where
// a number belongs) leaves the old observations whole; the old file is then
// kept as "<name>.bak".
#include "data/keyboard_entry.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "data/observation_file.hpp"
#include "files/file_host.hpp"
#include "numbers/number_text.hpp"

namespace regstep {
namespace {

// A regression needs a dependent and at least one independent value in
// every record; one value a line also leaves the end test without its
// second value. The record buffer holds 50 values.
constexpr int kMinEntryValues = 2;
// The data pass reads at most 1000 records: further lines would be typed in
// vain.
constexpr int kMaxEntryLines = kMaxRecords;

struct EntryCounts {
  int n = 0;  // values per record
  int L = 0;  // records to type
};

// The counts prompt, asked again after a count that cannot be used; nothing
// has been written to the file by then.
EntryCounts AskCounts(Console& console) {
  for (;;) {
    console.blankLine();
    console.promptLine(" Enter no. of data per line and no. of lines");
    const std::vector<int16_t> answer = console.answerIntegers(2);
    EntryCounts counts;
    counts.n = answer[0];
    counts.L = answer[1];
    if (counts.n < kMinEntryValues || counts.n > kMaxValues) {
      console.writeLine(" The no. of data per line must lie between " +
                        std::to_string(kMinEntryValues) + " and " + std::to_string(kMaxValues) +
                        ".");
    } else if (counts.L > kMaxEntryLines) {
      console.writeLine(" At most " + std::to_string(kMaxEntryLines) +
                        " lines can be used by a regression run.");
    } else {
      return counts;
    }
  }
}

// A typed record ends the entry when it is the end record itself: its first
// value exactly -2 and its second exactly 0.
bool IsTypedEndRecord(const RecordValues& values) {
  return values[0] == -2.0 && values[1] == 0.0;
}

// Reads one record of n values. Values may be typed over several lines; the
// rest of the line after the n-th value is discarded. A record that is not
// typed as the end record but would read as one once stored (-2.0004 0, say)
// would end the file for every reader and hide the records typed after it:
// it is typed again instead.
void ReadTypedRecord(Console& console, int n, RecordValues& values) {
  for (;;) {
    const std::vector<double> typed = console.answerReals(n);
    std::copy(typed.begin(), typed.end(), values.begin());
    if (IsTypedEndRecord(values) || !ReadsAsEndRecord(values.data(), n)) return;
    console.writeLine(
        " A record that reads as the end record (-2 0) cannot be stored: type another.");
  }
}

// The file an entry replaces is kept as "<name>.bak", one generation, so
// keys typed into the wrong window do not cost the observations for good.
// The copy is made byte for byte and put in place the safe way too, before
// the file itself is replaced: at every moment both names hold a whole file.
void KeepBackup(const ProgramFolder& folder, const std::string& name) {
  file_host::FileStatus status;
  if (file_host::StatusOf(folder.hostPathOf(name), status) != 0 ||
      status.kind == file_host::FileKind::kMissing)
    return;
  TextFile old(folder, name);
  old.openReadRecords();
  TextFile backup(folder, name + ".bak");
  // The backup is the program's own file: never written through a link.
  backup.openReplace(TextFile::Links::kRefused);
  char block[16384];
  for (;;) {
    const std::size_t got = old.readBytes(block, sizeof block);
    backup.write(std::string_view(block, got));
    if (got < sizeof block) break;
  }
  old.close();
  backup.commit();
}

}  // namespace

void KeyboardEntry(Console& console, JobFiles& files) {
  const EntryCounts counts = AskCounts(console);
  console.blankLine();
  console.promptLine(" Enter data -" + FormatInteger(counts.n, 4) + "  numbers per line");

  TextFile output(files.folder, files.presetObservationFileName);
  output.openReplace();
  RecordValues values{};
  bool endTyped = false;
  for (int record = 1; record <= counts.L; ++record) {
    ReadTypedRecord(console, counts.n, values);
    WriteObservationRecord(output, values.data(), counts.n);
    if (IsTypedEndRecord(values)) {
      endTyped = true;
      break;
    }
    console.promptLine("next :");
  }
  if (!endTyped) WriteEndRecord(output, counts.n);
  // The job's reader of the old file lets go of it first: a host may refuse
  // to replace a file that is still open (Windows does). The job opens the
  // new file for its run after the entry.
  files.observationFile.close();
  KeepBackup(files.folder, files.presetObservationFileName);
  output.commit();
}

}  // namespace regstep

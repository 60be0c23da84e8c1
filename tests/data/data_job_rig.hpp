// A console over scripted keys and a job's file set in a temporary folder, set
// up as a job start leaves it, for driving keyboard entry and data correction.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/runtime_error.hpp"
#include "data/data_correction.hpp"
#include "data/keyboard_entry.hpp"
#include "job/job_files.hpp"
#include "support/console_rig.hpp"
#include "support/file_faults.hpp"

namespace regstep::test {

// One value in the fixed form of width 20 with 4 decimals, written out by hand
// in the test: the text right-aligned in 20 columns.
inline std::string Field(const std::string& text) {
  return text.size() >= 20 ? text : std::string(20 - text.size(), ' ') + text;
}

struct DataJobRig : ConsoleRig {
  // spare.dat holds `spareDat`; work.fil is created empty and spare.dat is open
  // for reading, as at a job start.
  DataJobRig(const std::string& spareDat, std::string keys) : ConsoleRig(std::move(keys)) {
    dir.write("spare.dat", spareDat);
    files.presetObservationFileName = dir.file("spare.dat");
    files.observationFileName = files.presetObservationFileName;
    files.workFileName = dir.file("work.fil");
    files.workFile.setName(files.workFileName);
    files.observationFile.setName(files.observationFileName);
    files.workFile.openWrite();
    files.observationFile.openRead();
  }

  std::string spare() const { return dir.read("spare.dat"); }

  JobFiles files;
};

// Makes every file operation of `job` (run on a rig holding oldSpare and the
// keys) fail in turn with a full disk, until no fault fires: each time either
// the job ends with a run-time error and spare.dat is oldSpare byte for byte,
// or the job completes with newSpare; no temporary is ever left behind. A
// job that keeps a backup leaves spare.dat.bak holding oldSpare when it
// completes, and a failed one either that or none.
inline void ExpectEveryFileFaultKeepsTheOldFile(const std::string& oldSpare,
                                                const std::string& keys,
                                                const std::string& newSpare,
                                                const std::function<void(Console&, JobFiles&)>& job,
                                                bool keepsBackup = false) {
  const std::vector<std::string> folderAfter = {"spare.dat", "work.fil"};
  const std::vector<std::string> folderWithBackup = {"spare.dat", "spare.dat.bak", "work.fil"};
  bool sawFailure = false;
  for (long failAt = 1;; ++failAt) {
    DataJobRig rig(oldSpare, keys);
    bool failed = false;
    bool fired = false;
    {
      FileFaults faults(failAt, kDiskWriteError);
      try {
        job(rig.console, rig.files);
      } catch (const RuntimeError& error) {
        failed = true;
        EXPECT_NE(error.code(), 0);
      }
      fired = faults.fired();
    }
    rig.files.workFile.close();
    rig.files.observationFile.close();
    EXPECT_EQ(rig.spare(), failed ? oldSpare : newSpare) << "operation " << failAt;
    const std::vector<std::string> names = rig.dir.list();
    if (keepsBackup && (!failed || names == folderWithBackup)) {
      EXPECT_EQ(names, folderWithBackup) << "operation " << failAt;
      EXPECT_EQ(rig.dir.read("spare.dat.bak"), oldSpare) << "operation " << failAt;
    } else {
      EXPECT_EQ(names, folderAfter) << "operation " << failAt;
    }
    sawFailure = sawFailure || failed;
    if (!fired) break;
  }
  EXPECT_TRUE(sawFailure);
}

}  // namespace regstep::test

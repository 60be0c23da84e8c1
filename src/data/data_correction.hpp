// Data correction: listing the observation file and correcting one record.
#pragma once

#include "console/console.hpp"
#include "job/job_files.hpp"

namespace regstep {

void ListObservationFile(Console& console, JobFiles& files);
void CorrectOneRecord(Console& console, JobFiles& files);

}  // namespace regstep

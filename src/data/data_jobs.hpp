// Keyboard data entry and data correction (listing, correcting one record).
#pragma once

#include "job/console.hpp"
#include "job/job_files.hpp"

namespace regstep {

void KeyboardEntry(Console& console, JobFiles& files);
void ListObservationFile(Console& console, JobFiles& files);
void CorrectOneRecord(Console& console, JobFiles& files);

}  // namespace regstep

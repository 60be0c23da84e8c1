// Keyboard data entry: the records typed at the console into the preset
// observation file.
#pragma once

#include "console/console.hpp"
#include "job/job_files.hpp"

namespace regstep {

void KeyboardEntry(Console& console, JobFiles& files);

}  // namespace regstep

// The drawing steps of the screen renderer as the bytes an ANSI terminal
// takes (the sequences are listed in ansi_writer.cpp). Pure.
#pragma once

#include <string>

#include "platform/terminal/drawing_steps.hpp"

namespace regstep {

std::string AnsiTextOf(const DrawingSteps& steps);

}  // namespace regstep

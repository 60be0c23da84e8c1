// The standard input, output and error of the process, made safe before
// anything else is opened.
#pragma once

namespace regstep {

// A closed standard descriptor would be taken by the next file the program
// opens (the printer copy, a data file), which would then receive the screen
// or be read as keys. Each closed one is opened on the null device instead.
// A closed standard output is the screen itself missing: the program cannot
// run, and the result is the status of a failed screen write (160), said on
// the standard error. 0 when the program may go on.
int SecureStandardDescriptors();

}  // namespace regstep

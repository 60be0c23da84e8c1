// The Windows system error codes (GetLastError) as the program's run-time
// error numbers. Windows keeps the DOS numbering for the old codes, so most
// map to themselves: missing file 2, missing folder 3, too many open files 4,
// access denied 5. A full disk is 101, and the device errors 19..31 (write
// protected .. general failure) are 150..162 in the same order. Pure, with
// the host's numbers written out, so the mapping is tested on every host.
#pragma once

namespace regstep {

int ErrorCodeFromWindowsError(unsigned long windowsError);

}  // namespace regstep

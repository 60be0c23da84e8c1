// What the POSIX signal handlers need of the file host.
#pragma once

namespace regstep {

// Removes every temporary noted as being written (file_host::NoteTemporary).
// Async-signal-safe: it only reads the noted paths and calls unlink.
void RemoveLiveTemporaries();

}  // namespace regstep

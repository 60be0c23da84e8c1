// What a host's signal or Ctrl-C handler needs of the file host.
#pragma once

namespace regstep {

// Removes every temporary noted as being written (file_host::NoteTemporary).
// Safe in a signal handler: it only reads the noted paths and removes them.
void RemoveLiveTemporaries();

}  // namespace regstep

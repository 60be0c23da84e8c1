// The temporaries a replacement writes beside its target, and their names:
// "<target>.regstep-<pid>.tmp", so that a name tells which file it would
// replace and which process writes it. A temporary whose writer is no longer
// running is a leftover (of a kill, a crash, a power cut) and is removed; one
// of a running process is never touched, so two sessions in one folder leave
// each other's work alone.
#pragma once

#include <string>

namespace regstep {

// The folder part of a host path ("" for the current folder, "/" for the
// root) and the name after it.
std::string FolderOf(const std::string& hostPath);
std::string BaseNameOf(const std::string& hostPath);

// The temporary that process processId writes to replace target.
std::string TemporaryName(const std::string& target, long processId);

// Removes from folder the temporaries of writers that are no longer running;
// with a target, only the ones that would replace that file. This process's
// own are left: they are removed by the replacement that made them.
void RemoveDeadTemporaries(const std::string& folder, const std::string& target = {});

}  // namespace regstep

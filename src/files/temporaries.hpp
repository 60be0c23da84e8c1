// The temporaries a replacement writes beside its target, and their names:
// "<target>.regstep-<pid>-<random>.tmp", so that a name tells which file it
// would replace and which process writes it, and two writers of one number
// (pid 1 of two containers sharing a folder) never meet on one name. A
// temporary is made new (never by removing a file of its name first) and
// locked by its writer for its whole life; a sweep removes only an unlocked
// one (a leftover of a kill, a crash, a power cut), so a live writer in any
// process, container or client that shares the lock is never touched.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace regstep {

// The folder part of a host path ("" for the current folder, "/" for the
// root) and the name after it.
std::string FolderOf(const std::string& hostPath);
std::string BaseNameOf(const std::string& hostPath);

// The temporary that process processId writes to replace target; random
// is the name's random part (kTemporaryRandomDigits hexadecimal digits).
constexpr std::size_t kTemporaryRandomDigits = 16;
std::string TemporaryName(const std::string& target, long processId, const std::string& random);
// A fresh random part for a temporary's name.
std::string TemporaryRandomPart();

// The file a temporary's name (without its folder) would replace, or empty
// when name is not of a temporary's form.
std::string TargetOfTemporary(const std::string& name);

// Removes from folder the abandoned temporaries (see file_host::
// RemoveAbandoned: regular, the user's own, unlocked) of the files named in
// targets: the program's files only, never another name of that form.
void RemoveDeadTemporaries(const std::string& folder, const std::vector<std::string>& targets);
// The same for every file whose name isTarget takes: one reading of the
// folder for a folder of the program's own files.
void RemoveDeadTemporaries(const std::string& folder,
                           const std::function<bool(const std::string&)>& isTarget);
// Removes the abandoned temporaries of the file at hostPath: beside it, and
// when it is a link, beside the file it names (where its replacement is
// written), under that file's name.
void RemoveDeadTemporariesOf(const std::string& hostPath);

}  // namespace regstep

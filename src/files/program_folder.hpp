// The folder the program works in, handed down from main: korval.cfg, the
// printer file, the sweep of dead temporaries and every file the job opens
// are found there. A relative name (built from the configured data and work
// paths, or typed) is taken under the folder; an absolute one stands as it
// is. Names the program shows or stores are never changed: the folder is
// applied only where a name becomes the host path that is opened.
#pragma once

#include <string>
#include <utility>

namespace regstep {

class ProgramFolder {
 public:
  // The process's current directory: every name goes to the host as it
  // stands, "\" mapped to "/".
  ProgramFolder() = default;
  // A folder by its host path ("/" between names).
  explicit ProgramFolder(std::string hostPath) : hostPath_(std::move(hostPath)) {}

  // "" for the current directory.
  const std::string& hostPath() const { return hostPath_; }
  // The host path that opens the stored name: "\" becomes "/", and a
  // relative name is put under the folder.
  std::string hostPathOf(const std::string& name) const;

 private:
  std::string hostPath_;
};

}  // namespace regstep

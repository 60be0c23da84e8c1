// Names of replacement temporaries, and the removal of abandoned ones.
#include "files/temporaries.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <random>

#include "files/file_host.hpp"

namespace regstep {
namespace {

constexpr char kMark[] = ".regstep-";
constexpr char kSuffix[] = ".tmp";
constexpr std::size_t kMostProcessDigits = 10;  // 2^32 - 1

// Capital A to F is refused on purpose: TemporaryRandomPart writes lower case only, so a name with
// capitals is not one of ours.
bool IsHexDigit(char ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f');
}

bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

}  // namespace

std::string FolderOf(const std::string& hostPath) {
  const std::size_t slash = hostPath.rfind('/');
  // Without a slash the result is empty, the current folder; "/a" gives "/", since an empty result
  // there would point the sweep at the wrong folder.
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}

std::string BaseNameOf(const std::string& hostPath) {
  const std::size_t slash = hostPath.rfind('/');
  return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

std::string TemporaryName(const std::string& target, long processId, const std::string& random) {
  return target + kMark + std::to_string(processId) + "-" + random + kSuffix;
}

std::string TemporaryRandomPart() {
  // The system's random source; where it has none, the clock mixed into a
  // generator still keeps two writers of one number apart.
  std::uint64_t bits = 0;
  try {
    std::random_device device;
    bits = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  } catch (const std::exception&) {
  }
  // If the device throws, bits is still 0 here and the clock alone seeds the generator.
  std::mt19937_64 mix(bits ^ static_cast<std::uint64_t>(
                                 std::chrono::steady_clock::now().time_since_epoch().count()));
  bits ^= mix();
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string random(kTemporaryRandomDigits, '0');
  for (char& digit : random) {
    // Sixteen digits of 4 bits use up the 64 bits exactly; a longer random part would end in
    // zeros.
    digit = kDigits[bits & 0xF];
    bits >>= 4;
  }
  return random;
}

// Parses from the end backwards, because the target's own name may contain the mark or digits.
std::string TargetOfTemporary(const std::string& name) {
  // <target> ".regstep-" <1 to 10 digits> "-" <16 hexadecimal digits> ".tmp"
  const std::string suffix = kSuffix;
  const std::string mark = kMark;
  const std::size_t tail = 1 + kTemporaryRandomDigits + suffix.size();
  // With a 9-character mark and a tail of 21, names of up to 31 characters are refused. This also
  // keeps the subtractions below from wrapping.
  if (name.size() <= mark.size() + 1 + tail) return {};
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return {};
  const std::size_t random = name.size() - suffix.size() - kTemporaryRandomDigits;
  if (!std::all_of(name.begin() + static_cast<long>(random),
                   name.end() - static_cast<long>(suffix.size()), IsHexDigit)) {
    return {};
  }
  if (name[random - 1] != '-') return {};
  std::size_t digits = random - 1;
  while (digits > 0 && IsDigit(name[digits - 1])) --digits;
  const std::size_t count = random - 1 - digits;
  // std::to_string writes no leading zero, so "007" is not a process number; count is tested
  // first, so name[digits] is a digit when read.
  if (count == 0 || count > kMostProcessDigits || name[digits] == '0') return {};
  // At least one character must stand before the mark, or the target would be empty, which means
  // "no match" to callers.
  if (digits <= mark.size() || name.compare(digits - mark.size(), mark.size(), mark) != 0) {
    return {};
  }
  return name.substr(0, digits - mark.size());
}

void RemoveDeadTemporaries(const std::string& folder,
                           const std::function<bool(const std::string&)>& isTarget) {
  // The listed names are joined to this prefix; the root already ends in its slash.
  const std::string prefix = folder.empty() ? "" : folder == "/" ? "/" : folder + "/";
  for (const std::string& name : file_host::FolderNames(folder)) {
    const std::string target = TargetOfTemporary(name);
    if (!target.empty() && isTarget(target)) file_host::RemoveAbandoned(prefix + name);
  }
}

void RemoveDeadTemporaries(const std::string& folder, const std::vector<std::string>& targets) {
  RemoveDeadTemporaries(folder, [&targets](const std::string& target) {
    return std::find(targets.begin(), targets.end(), target) != targets.end();
  });
}

void RemoveDeadTemporariesOf(const std::string& hostPath) {
  RemoveDeadTemporaries(FolderOf(hostPath), {BaseNameOf(hostPath)});
  std::string target;
  // A path that is no link resolves to itself, so its folder is not swept twice; if following
  // fails, only the first sweep is done.
  if (file_host::FollowLinks(hostPath, target) == 0 && target != hostPath) {
    RemoveDeadTemporaries(FolderOf(target), {BaseNameOf(target)});
  }
}

}  // namespace regstep

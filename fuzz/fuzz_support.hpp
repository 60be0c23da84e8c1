// Pieces shared by the fuzz targets: a character source over the input bytes,
// a scratch file per process, and the checks that end a run with abort().
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "job/char_source.hpp"

namespace regstep::fuzz {

// The bytes of one input as a character source; a code 26 ends it, as in a
// text file.
class BytesSource : public CharSource {
 public:
  explicit BytesSource(std::string_view bytes) : bytes_(bytes) {}
  int peek() override { return at(next_); }
  int get() override {
    const int ch = at(next_);
    if (ch != kEndOfInput) ++next_;
    return ch;
  }
  std::string sourceName() const override { return "fuzz input"; }

 private:
  int at(std::size_t i) const {
    if (i >= bytes_.size()) return kEndOfInput;
    const auto ch = static_cast<unsigned char>(bytes_[i]);
    return ch == 26 ? kEndOfInput : ch;
  }
  std::string_view bytes_;
  std::size_t next_ = 0;
};

[[noreturn]] inline void Fail(const std::string& what, std::string_view context) {
  std::fprintf(stderr, "fuzz check failed: %s\n--- context ---\n%.*s\n--- end ---\n", what.c_str(),
               static_cast<int>(std::min<std::size_t>(context.size(), 4000)), context.data());
  std::abort();
}

// True when text holds "nan" or "inf" (any case) as a word of its own: not
// joined to a letter on either side. "-nan" and "-inf" are caught too.
inline bool HasNanOrInf(std::string_view text) {
  auto letter = [&](std::size_t i) {
    return i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])) != 0;
  };
  for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
    std::string word;
    for (std::size_t j = 0; j < 3; ++j) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + j])));
    }
    if (word != "nan" && word != "inf") continue;
    if ((i > 0 && letter(i - 1)) || letter(i + 3)) continue;
    return true;
  }
  return false;
}

inline void CheckNoNanOrInf(std::string_view text, const std::string& where) {
  if (HasNanOrInf(text)) Fail("\"nan\" or \"inf\" in " + where, text);
}

// Removes the scratch folder when the fuzzing process ends normally.
struct ScratchRemover {
  std::string path;
  ~ScratchRemover() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

// A folder of this process under the system's temporary folder, made once
// and removed at the end of the process.
inline const std::string& ScratchFolder() {
  static const std::string folder = [] {
    // A memory-backed folder where there is one: the targets write and
    // replace small files for every input, and a sync there costs nothing.
    const char* base = std::getenv("TMPDIR");
    std::string root = base != nullptr ? base : "/tmp";
    if (base == nullptr && std::filesystem::is_directory("/dev/shm")) root = "/dev/shm";
    std::string path = root + "/regstep-fuzz-" + std::to_string(::getpid());
    std::error_code failed;
    std::filesystem::create_directories(path, failed);
    if (failed) std::abort();
    return path;
  }();
  static const ScratchRemover remover{folder};
  return folder;
}

inline void WriteWholeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return all;
}

}  // namespace regstep::fuzz

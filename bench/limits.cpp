// The bare limits: plain loops over whole files in memory.
#include "limits.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace regstep::bench {
namespace {

constexpr int kMaxVars = 40;
constexpr int kMaxRecords = 1000;

// The whole file in one read, into memory kept from the last call.
void ReadAll(const std::string& path, std::string& text) {
  // Cleared before the open, so a file that can't be opened leaves an empty text and not the last
  // call's.
  text.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    std::rewind(file);
    if (size > 0) {
      text.resize(static_cast<std::size_t>(size));
      // The second resize cuts the text to the bytes fread really delivered.
      text.resize(std::fread(text.data(), 1, text.size(), file));
    }
  }
  std::fclose(file);
}

// Output gathered in a buffer and written a large block at a time.
class BlockWriter {
 public:
  explicit BlockWriter(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {}
  ~BlockWriter() {
    flush();
    if (file_ != nullptr) std::fclose(file_);
  }
  // Hands out room for count bytes, at most the buffer's 65536; the caller writes there directly
  // and passes its end to commit(). With 802-byte lines and 962 asked for each, 81 lines gather
  // before a flush.
  char* reserve(std::size_t count) {
    if (used_ + count > buffer_.size()) flush();
    return buffer_.data() + used_;
  }
  void commit(char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }

 private:
  void flush() {
    if (file_ != nullptr && used_ > 0) std::fwrite(buffer_.data(), 1, used_, file_);
    used_ = 0;
  }
  std::FILE* file_;
  std::array<char, 65536> buffer_{};
  std::size_t used_ = 0;
};

// The token at p (after blanks and line ends), read by from_chars; p moves
// past it. 0 at the end of the text.
double NextNumber(const char*& p, const char* end) {
  while (p < end && static_cast<unsigned char>(*p) <= ' ') ++p;
  // from_chars leaves value as it is when it finds no number, so this 0 is then the result and p
  // stays at that character.
  double value = 0;
  p = std::from_chars(p, end, value).ptr;
  return value;
}

// Drops whatever follows the numbers already read, so the next record starts on its own line.
void SkipLine(const char*& p, const char* end) {
  while (p < end && *p != '\n') ++p;
  if (p < end) ++p;
}

// Fixed form of width w with d decimals: the magnitude scaled by 10^d and
// rounded half away from zero to an integer, its digits written with the
// point put in, right-aligned in w with blanks.
char* PutFixed(char* out, double value, int width, int decimals) {
  static constexpr double kScale[] = {1, 10, 100, 1000, 10000, 100000};
  // The cast cuts off the fraction, so adding 0.5 first does the rounding: -2.3456 with 3 decimals
  // gives 2345.6 + 0.5, units 2346, and "-2.346". decimals must be 0 to 5, the range of kScale.
  uint64_t units = static_cast<uint64_t>(std::fabs(value) * kScale[decimals] + 0.5);
  char digits[24];
  int count = 0;
  // Digits come out last first. The loop runs on to decimals + 1 digits, so 0.05 with 3 decimals
  // has units 50 but becomes "0.050".
  do {
    digits[count++] = static_cast<char>('0' + units % 10);
    units /= 10;
  } while (units != 0 || count <= decimals);
  const bool negative = value < 0;
  const int length = count + (decimals > 0 ? 1 : 0) + (negative ? 1 : 0);
  // A number longer than width gets no blanks and is not cut; the field simply grows.
  for (int i = length; i < width; ++i) *out++ = ' ';
  if (negative) *out++ = '-';
  while (count > decimals) *out++ = digits[--count];
  if (decimals > 0) *out++ = '.';
  while (count > 0) *out++ = digits[--count];
  return out;
}

// For values of 0 or more. Record 1000 in width 3 takes four characters.
char* PutInteger(char* out, int value, int width) {
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = count; i < width; ++i) *out++ = ' ';
  while (count > 0) *out++ = digits[--count];
  return out;
}

}  // namespace

double LimitPass(LimitBuffers& buffers, const std::string& observationFile, int values, int nv,
                 const std::string& loadsFile) {
  std::string& text = buffers.text;
  ReadAll(observationFile, text);
  const char* p = text.data();
  const char* const end = p + text.size();
  BlockWriter* loads = nullptr;
  // The writer opens a file in either case; only the loads pointer decides whether lines are
  // formatted. Its destructor flushes the last block on return, within the caller's timing.
  BlockWriter writer(loadsFile.empty() ? std::string("/dev/null") : loadsFile);
  if (!loadsFile.empty()) loads = &writer;

  // Sets the bounds: values may be at most 50 and nv at most kMaxVars.
  std::array<double, 50> r{};
  std::array<double, kMaxVars> shift{}, sums{}, d{};
  std::array<std::array<double, kMaxVars>, kMaxVars> products{};
  int n = 0;
  for (int record = 1; record <= kMaxRecords; ++record) {
    for (int i = 0; i < values; ++i) r[static_cast<std::size_t>(i)] = NextNumber(p, end);
    SkipLine(p, end);
    // The end record starts with -2 and 0. It is tested before any sum, so it is neither counted
    // nor written.
    if (std::fabs(r[0] + 2) <= 0.001 && std::fabs(r[1]) < 0.001) break;
    // The moves: X_i = R_i.
    if (n == 0) {
      for (int i = 0; i < nv; ++i)
        shift[static_cast<std::size_t>(i)] = r[static_cast<std::size_t>(i)];
    }
    if (loads != nullptr) {
      // 24 bytes a value leave four spare beyond the width of 20; the 2 are for CR LF.
      char* out = loads->reserve(static_cast<std::size_t>(nv) * 24 + 2);
      for (int i = 0; i < nv; ++i) out = PutFixed(out, r[static_cast<std::size_t>(i)], 20, 4);
      *out++ = '\r';
      *out++ = '\n';
      loads->commit(out);
    }
    // All deviations are needed before the products, since row i reads d[j] for later j.
    for (int i = 0; i < nv; ++i) {
      const auto k = static_cast<std::size_t>(i);
      d[k] = r[k] - shift[k];
    }
    for (int i = 0; i < nv; ++i) {
      const auto k = static_cast<std::size_t>(i);
      sums[k] += d[k];
      for (int j = i; j < nv; ++j)
        products[k][static_cast<std::size_t>(j)] += d[k] * d[static_cast<std::size_t>(j)];
    }
    ++n;
  }
  double check = n;
  for (int i = 0; i < nv; ++i)
    check += sums[static_cast<std::size_t>(i)] +
             products[static_cast<std::size_t>(i)][static_cast<std::size_t>(nv - 1)];
  return check;
}

double LimitTable(LimitBuffers& buffers, const std::string& loadsFile, int n, int nv) {
  std::string& text = buffers.text;
  ReadAll(loadsFile, text);
  const char* p = text.data();
  const char* const end = p + text.size();
  std::array<double, kMaxVars> x{}, b{};
  // The same coefficients, 0.01, 0.02 and so on, and the same constant as the stage benchmark
  // gives the program's table.
  for (int j = 0; j < nv - 1; ++j) b[static_cast<std::size_t>(j)] = 0.01 * (j + 1);
  const double constant = 1.5;
  // At most four X columns, and never the dependent variable: nv = 3 shows two.
  const int q = nv >= 5 ? 4 : nv - 1;
  std::string& rows = buffers.rows;
  rows.clear();
  double check = 0;
  for (int k = 1; k <= n; ++k) {
    for (int i = 0; i < nv; ++i) x[static_cast<std::size_t>(i)] = NextNumber(p, end);
    SkipLine(p, end);
    double e = constant;
    for (int j = 0; j < nv - 1; ++j)
      e = b[static_cast<std::size_t>(j)] * x[static_cast<std::size_t>(j)] + e;
    const double actual = x[static_cast<std::size_t>(nv - 1)];
    // A row at its nominal widths takes 3 + 9 + 10 + 10 + 4 * 12 + 2 = 82 bytes.
    char line[128];
    char* out = PutInteger(line, k, 3);
    out = PutFixed(out, actual, 9, 3);
    out = PutFixed(out, e, 10, 3);
    out = PutFixed(out, actual - e, 10, 3);
    for (int i = 0; i < q; ++i) out = PutFixed(out, x[static_cast<std::size_t>(i)], 12, 4);
    *out++ = '\r';
    *out++ = '\n';
    rows.append(line, out);
    check += e;
  }
  return check + static_cast<double>(rows.size());
}

}  // namespace regstep::bench

// Text files longer than one read of the host: tokens, line ends and code 26 read the same
// wherever a block boundary falls, and raw record reads follow on character reads.
#include <gtest/gtest.h>

#include <string>

#include "base/runtime_error.hpp"
#include "files/text_file.hpp"
#include "support/session.hpp"

namespace regstep {
namespace {

using test::TempDir;

// A token, a line end and the end of the text placed at every offset around
// each multiple of 4096 bytes up to 64 KiB, so whatever block size the reader
// uses, some case splits each of them across two blocks.
TEST(TextFileBlocks, TokensLineEndsAndCode26AcrossEveryBoundary) {
  TempDir dir;
  TextFile file(dir.file("big.dat"));
  for (int block = 4096; block <= 65536; block += 4096) {
    for (int shift = -7; shift <= 3; ++shift) {
      const std::string pad(static_cast<size_t>(block + shift), ' ');
      dir.write("big.dat", pad + "2.385 -7 surplus\r\n-1.5E-3\x1A 9\r\n");
      SCOPED_TRACE("token at byte " + std::to_string(block + shift));
      file.openRead();
      EXPECT_DOUBLE_EQ(file.readReal(), 2.385);
      EXPECT_EQ(file.readInteger(), -7);
      file.skipLine();
      EXPECT_DOUBLE_EQ(file.readReal(), -0.0015);
      // Code 26 ends the text: reads give 0 there and stay there.
      EXPECT_EQ(file.readReal(), 0.0);
      EXPECT_EQ(file.readInteger(), 0);
      EXPECT_EQ(file.peek(), kEndOfInput);
      EXPECT_EQ(file.get(), kEndOfInput);
      EXPECT_EQ(file.peek(), kEndOfInput);
    }
  }
}

TEST(TextFileBlocks, ManyLinesOfValuesReadBackInOrder) {
  // 3000 lines of two values (20 columns each, as the data files hold them),
  // about 126 KiB, then the end of the file: every further read gives 0.
  TempDir dir;
  std::string text;
  for (int k = 1; k <= 3000; ++k) {
    const std::string a = std::to_string(k) + ".2500";
    const std::string b = "-" + std::to_string(k % 97) + ".0625";
    text += std::string(20 - a.size(), ' ') + a + std::string(20 - b.size(), ' ') + b + "\r\n";
  }
  dir.write("lines.dat", text);
  TextFile file(dir.file("lines.dat"));
  file.openRead();
  for (int k = 1; k <= 3000; ++k) {
    ASSERT_DOUBLE_EQ(file.readReal(), k + 0.25) << "line " << k;
    ASSERT_DOUBLE_EQ(file.readReal(), -(k % 97) - 0.0625) << "line " << k;
    file.skipLine();
  }
  EXPECT_EQ(file.readReal(), 0.0);
  EXPECT_EQ(file.get(), kEndOfInput);
}

TEST(TextFileBlocks, RawReadsTakeTheCharactersAlreadyLookedAt) {
  // 40000 bytes of a repeating pattern (code 26 among them: raw data).
  TempDir dir;
  std::string bytes;
  for (int i = 0; i < 40000; ++i)
    bytes.push_back(i % 101 == 50 ? '\x1A' : static_cast<char>('A' + i % 26));
  dir.write("raw.dat", bytes);
  TextFile file(dir.file("raw.dat"));
  file.openRead();
  ASSERT_EQ(file.peek(), static_cast<unsigned char>(bytes[0]));
  ASSERT_EQ(file.get(), static_cast<unsigned char>(bytes[0]));
  std::string got(30000, '\0');
  ASSERT_EQ(file.readBytes(got.data(), got.size()), got.size());
  EXPECT_EQ(got, bytes.substr(1, 30000));
  // The rest, shorter than asked for at the end of the file.
  std::string rest(20000, '\0');
  ASSERT_EQ(file.readBytes(rest.data(), rest.size()), 40000U - 30001U);
  rest.resize(40000 - 30001);
  EXPECT_EQ(rest, bytes.substr(30001));
}

TEST(TextFileBlocks, ReopeningAfterAPartialReadStartsAtTheTopAndCloseForgetsTheBlock) {
  TempDir dir;
  dir.write("two.dat", std::string(10000, ' ') + "1 2 3\r\n");
  TextFile file(dir.file("two.dat"));
  file.openRead();
  EXPECT_EQ(file.readInteger(), 1);
  dir.write("two.dat", "4 5\r\n");  // replaced while open: a reopen reads the new text
  file.openRead();
  EXPECT_EQ(file.readInteger(), 4);
  file.close();
  // Nothing of the block read before is served once the file is closed.
  EXPECT_THROW(file.get(), RuntimeError);
  EXPECT_THROW(file.readInteger(), RuntimeError);
}

}  // namespace
}  // namespace regstep

// korval.cfg: the field layout of the 11 records, reserved records kept byte
// for byte, path lengths, short, long and missing files, and failed saves.
#include "job/configuration.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/runtime_error.hpp"
#include "support/error_of.hpp"
#include "support/session.hpp"

namespace regstep {
namespace {

using test::ErrorOf;

using test::TempDir;

// A hand-made 330-byte file: every reserved byte differs (CR, LF and code 26
// among them), and the bytes after each value are filled with garbage that
// must not be interpreted.
std::string Fixture() {
  std::string bytes(kConfigFileSize, '\0');
  // The step 7 is odd, so the values repeat only after 256 bytes. As records start at multiples of
  // 30, no two of them get the same filling, and a record stored in the wrong place is noticed.
  for (int i = 0; i < kConfigFileSize; ++i) bytes[i] = static_cast<char>((i * 7 + 3) % 256);
  // Turns a record number counted from 1 into a byte offset: record 3 starts at 60 and record 9 at
  // 240.
  auto record = [&](int r) { return static_cast<std::size_t>((r - 1) * kConfigRecordSize); };
  const std::string data = "C:\\REG\\DATA\\";
  // A path record is a length byte followed by the characters. Here 12 goes to byte 60, the text
  // to bytes 61 to 72, and the filling stays in 73 to 89.
  bytes[record(3)] = static_cast<char>(data.size());
  bytes.replace(record(3) + 1, data.size(), data);
  const std::string work = "D:\\";
  bytes[record(4)] = static_cast<char>(work.size());
  bytes.replace(record(4) + 1, work.size(), work);
  // Each colour takes one byte at the start of its own record. Record 5, between the paths and the
  // colours, is reserved.
  bytes[record(6)] = 14;
  bytes[record(7)] = 1;
  bytes[record(8)] = 12;
  // The monitor value is a two-byte word, low byte first.
  bytes[record(9)] = 0x01;
  bytes[record(9) + 1] = 0x00;
  // Line ends and code 26 are bytes that reading in text mode may change or take for the end of
  // the file.
  bytes[record(1) + 5] = '\r';
  bytes[record(1) + 6] = '\n';
  bytes[record(2) + 0] = 26;
  return bytes;
}

// Cuts out one whole record, with r counted from 1 as in the fixture.
std::string Record(const std::string& bytes, int r) {
  return bytes.substr(static_cast<std::size_t>((r - 1) * kConfigRecordSize), kConfigRecordSize);
}

// dir as the program's folder: korval.cfg is looked for there.
ProgramFolder In(const TempDir& dir) {
  return ProgramFolder(dir.path());
}

TEST(LoadConfiguration, ReadsEveryFieldFromItsRecord) {
  TempDir dir;
  dir.write("korval.cfg", Fixture());
  const Configuration c = LoadConfiguration(In(dir));
  EXPECT_EQ(c.dataPath, "C:\\REG\\DATA\\");
  EXPECT_EQ(c.workPath, "D:\\");
  EXPECT_EQ(c.foreground, 14);
  EXPECT_EQ(c.background, 1);
  EXPECT_EQ(c.highlight, 12);
  EXPECT_EQ(c.colourMonitor, 1);
  // The reserved array is packed: its elements 0 to 4 stand for these record numbers, so index 2
  // is record 5.
  const int reservedRecords[] = {1, 2, 5, 10, 11};
  for (int i = 0; i < 5; ++i) {
    const std::string expected = Record(Fixture(), reservedRecords[i]);
    EXPECT_EQ(std::string(c.reserved[i].begin(), c.reserved[i].end()), expected)
        << "record " << reservedRecords[i];
  }
}

// korval.cfg holds records, not text: bytes that would be a byte-order mark
// in a text file are the first record's data, kept as read.
TEST(LoadConfiguration, ReservedBytesLikeAByteOrderMarkAreData) {
  TempDir dir;
  std::string bytes = Fixture();
  bytes.replace(0, 3, "\xEF\xBB\xBF");
  dir.write("korval.cfg", bytes);
  const Configuration c = LoadConfiguration(In(dir));
  EXPECT_EQ(std::string(c.reserved[0].begin(), c.reserved[0].end()), Record(bytes, 1));
  EXPECT_EQ(c.dataPath, "C:\\REG\\DATA\\");
  EXPECT_EQ(c.foreground, 14);
}

// The high byte carries the sign: 0x34, 0x12 is 0x1234, whereas 0x00, 0x80 is 0x8000 and so
// -32768.
TEST(LoadConfiguration, MonitorWordIsSigned16BitLittleEndian) {
  const struct {
    unsigned char low, high;
    int value;
  } cases[] = {{0x00, 0x00, 0},
               {0x01, 0x00, 1},
               {0x34, 0x12, 0x1234},
               {0xFF, 0xFF, -1},
               {0x00, 0x80, -32768}};
  TempDir dir;
  for (const auto& c : cases) {
    std::string bytes = Fixture();
    // Bytes 240 and 241 are the start of record 9, (9 - 1) * 30.
    bytes[240] = static_cast<char>(c.low);
    bytes[241] = static_cast<char>(c.high);
    dir.write("korval.cfg", bytes);
    EXPECT_EQ(LoadConfiguration(In(dir)).colourMonitor, c.value);
  }
}

TEST(LoadConfiguration, PathLengthsUpTo29AndAStoredLengthAbove29TakesThe29) {
  const std::string longest(29, 'P');
  const struct {
    int storedLength;
    std::string expected;
  } cases[] = {{0, ""}, {1, "P"}, {29, longest}, {30, longest}, {255, longest}};
  TempDir dir;
  for (const auto& c : cases) {
    std::string bytes = Fixture();
    // Byte 60 is the length byte of record 3. A length of 255 only works if the byte is read as
    // unsigned; as a signed char it would be -1.
    bytes[60] = static_cast<char>(c.storedLength);
    // Fills bytes 61 to 89, the rest of the record, so a reader that trusted a length of 30 would
    // run into record 4.
    bytes.replace(61, 29, longest);
    dir.write("korval.cfg", bytes);
    EXPECT_EQ(LoadConfiguration(In(dir)).dataPath, c.expected) << c.storedLength;
  }
}

// A record counts only when all its 30 bytes are there: 29 bytes fail at record 1, 30 bytes at
// record 2, and 329 bytes, one short of the full size, at record 11.
TEST(LoadConfiguration, AShortFileFailsWith100AtTheFirstIncompleteRecord) {
  const struct {
    std::size_t size;
    int record;
  } cases[] = {{0, 1}, {29, 1}, {30, 2}, {59, 2}, {300, 11}, {329, 11}};
  TempDir dir;
  for (const auto& c : cases) {
    dir.write("korval.cfg", Fixture().substr(0, c.size));
    const RuntimeError error = ErrorOf([&] { LoadConfiguration(In(dir)); });
    EXPECT_EQ(error.code(), kDiskReadError) << c.size;
    EXPECT_EQ(error.where(), "read record " + std::to_string(c.record) + " of korval.cfg");
  }
}

TEST(LoadConfiguration, MissingFileIs2AtOpenKorvalCfg) {
  TempDir dir;
  const RuntimeError error = ErrorOf([&] { LoadConfiguration(In(dir)); });
  EXPECT_EQ(error.code(), kFileNotFound);
  // The place stored in the error becomes part of the line, so its wording matters here as well as
  // the code.
  EXPECT_EQ(RuntimeErrorLine(error), "Runtime error 2 at open korval.cfg.");
}

TEST(LoadConfiguration, ALongerFileIsReadAsFarAsItsFirst330Bytes) {
  TempDir dir;
  // 400 bytes in all. The load passes over the extra 70, and the save further down writes 330, so
  // the tail is gone afterwards.
  dir.write("korval.cfg", Fixture() + std::string(70, 'z'));
  const Configuration c = LoadConfiguration(In(dir));
  EXPECT_EQ(c.dataPath, "C:\\REG\\DATA\\");
  EXPECT_EQ(std::string(c.reserved[4].begin(), c.reserved[4].end()), Record(Fixture(), 11));
  SaveConfiguration(c, In(dir));
  EXPECT_EQ(dir.read("korval.cfg").size(), 330u);
}

TEST(SaveConfiguration, RoundTripKeepsReservedRecordsAndZeroesTheRestOfValueRecords) {
  TempDir dir;
  dir.write("korval.cfg", Fixture());
  Configuration c = LoadConfiguration(In(dir));
  // 29 characters fill the record to its last byte, the longest path that is kept whole.
  c.dataPath = std::string(29, 'x');
  c.workPath = "W:\\";
  c.foreground = 15;
  c.background = 4;
  // 200 does not fit a signed char, so a sign mistake on the way out or back would show as -56.
  c.highlight = 200;
  c.colourMonitor = -2;
  SaveConfiguration(c, In(dir));

  const std::string saved = dir.read("korval.cfg");
  ASSERT_EQ(saved.size(), 330u);
  // The reserved records must come back unchanged, while the filling behind each value in the
  // other records gives way to zeros, as the next checks show.
  for (int r : {1, 2, 5, 10, 11}) EXPECT_EQ(Record(saved, r), Record(Fixture(), r)) << r;
  // 0x1d is 29, the length byte, and no room is left for zeros.
  EXPECT_EQ(Record(saved, 3), std::string(1, '\x1d') + std::string(29, 'x'));
  EXPECT_EQ(Record(saved, 4), std::string("\x03W:\\") + std::string(26, '\0'));
  EXPECT_EQ(Record(saved, 6), std::string("\x0f") + std::string(29, '\0'));
  EXPECT_EQ(Record(saved, 7), std::string("\x04") + std::string(29, '\0'));
  EXPECT_EQ(Record(saved, 8), std::string("\xc8") + std::string(29, '\0'));
  // -2 as a 16-bit word is 0xFFFE, stored low byte first.
  EXPECT_EQ(Record(saved, 9), std::string("\xfe\xff") + std::string(28, '\0'));

  const Configuration back = LoadConfiguration(In(dir));
  EXPECT_EQ(back.dataPath, c.dataPath);
  EXPECT_EQ(back.workPath, c.workPath);
  EXPECT_EQ(back.foreground, 15);
  EXPECT_EQ(back.background, 4);
  EXPECT_EQ(back.highlight, 200);
  EXPECT_EQ(back.colourMonitor, -2);
  EXPECT_EQ(back.reserved, c.reserved);
  EXPECT_EQ(dir.list(), std::vector<std::string>{"korval.cfg"});
}

TEST(SaveConfiguration, APathLongerThan29KeepsItsFirst29) {
  TempDir dir;
  Configuration c;
  // 33 characters, of which "tail" is dropped without an error.
  c.dataPath = std::string(29, 'a') + "tail";
  SaveConfiguration(c, In(dir));
  EXPECT_EQ(LoadConfiguration(In(dir)).dataPath, std::string(29, 'a'));
}

TEST(SaveConfiguration, DefaultNameIsInTheProgramFolder) {
  TempDir dir;
  Configuration c;
  c.workPath = "tmp\\";
  SaveConfiguration(c, In(dir));
  EXPECT_EQ(LoadConfiguration(In(dir)).workPath, "tmp\\");
  EXPECT_EQ(dir.list(), std::vector<std::string>{"korval.cfg"});
}

TEST(SaveConfiguration, IntoAMissingFolderIs3) {
  TempDir dir;
  // The folder "none" is named but never created. The empty list below shows that the save does
  // not create it either.
  EXPECT_EQ(ErrorOf([&] { SaveConfiguration({}, ProgramFolder(dir.file("none"))); }).code(),
            kPathNotFound);
  EXPECT_TRUE(dir.list().empty());
}

// Root passes every permission check, so these cases only mean something
// for an ordinary user.
TEST(SaveConfiguration, ReadOnlyFileOrFolderIs5AndTheOldFileStays) {
  // An empty reason means that the permission checks work for this user; otherwise the text says
  // why the test is skipped.
  const std::string noTest = test::NoPermissionTestReason();
  if (!noTest.empty()) GTEST_SKIP() << noTest;
  TempDir dir;
  dir.write("korval.cfg", Fixture());
  Configuration c;
  ::chmod(dir.file("korval.cfg").c_str(), 0444);
  // The folder is still writable here, so the refusal comes from the read-only mode of korval.cfg
  // itself.
  EXPECT_EQ(ErrorOf([&] { SaveConfiguration(c, In(dir)); }).code(), kAccessDenied);
  ::chmod(dir.file("korval.cfg").c_str(), 0644);
  ::chmod(dir.path().c_str(), 0555);
  // Now the file is writable and the folder is not. The save must still fail with 5, so write
  // permission on the file alone is not enough.
  EXPECT_EQ(ErrorOf([&] { SaveConfiguration(c, In(dir)); }).code(), kAccessDenied);
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(dir.read("korval.cfg"), Fixture());
  EXPECT_EQ(dir.list(), std::vector<std::string>{"korval.cfg"});
}

}  // namespace
}  // namespace regstep

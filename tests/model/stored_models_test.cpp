// The stored-models file: its written layout, the token reading of hand-made
// files, storing through the work file (atomically), and selecting a model.
#include "model/stored_models.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/runtime_error.hpp"
#include "model/dialogue_rig.hpp"
#include "model/model_file_contents.hpp"

namespace regstep::test {
namespace {

// A model with two constants, one of them negative and one needing an exponent.
ControlCards TwoConstantModel() {
  ControlCards c;
  c.title = "Y on X and X/1000";
  c.residualFlag = 1;
  c.NVAL = 3;
  c.NV = 3;
  c.NTRAN = 3;
  c.NCONS = 2;
  c.FIN = 4.2;
  c.FOUT = 4.0;
  c.entry(1) = {1, 1, 2, 0};
  c.entry(2) = {11, 2, 1, 1};
  c.entry(3) = {1, 3, 3, 0};
  c.K(1) = 1000.0;
  c.K(2) = -0.5;
  return c;
}

ControlCards NoConstantModel() {
  ControlCards c;
  c.title = "Plain";
  c.NVAL = 2;
  c.NV = 2;
  c.NTRAN = 2;
  c.FIN = 4.2;
  c.FOUT = 4.0;
  c.entry(1) = {1, 1, 1, 0};
  c.entry(2) = {1, 2, 2, 0};
  return c;
}

const std::vector<std::string> kTwoConstantLines = {
    "Y on X and X/1000", "   1    3    3    3    2   4.200   4.000",
    "   1   1   2   0",  "  11   2   1   1",
    "   1   3   3   0",  " 1.00000E+03  -5.00000E-01",
};
const std::vector<std::string> kNoConstantLines = {
    "Plain",
    "   0    2    2    2    0   4.200   4.000",
    "   1   1   1   0",
    "   1   2   2   0",
};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void ExpectSameModel(const ControlCards& want, const ControlCards& got) {
  EXPECT_EQ(want.title, got.title);
  EXPECT_EQ(want.residualFlag, got.residualFlag);
  EXPECT_EQ(want.NVAL, got.NVAL);
  EXPECT_EQ(want.NV, got.NV);
  EXPECT_EQ(want.NTRAN, got.NTRAN);
  EXPECT_EQ(want.NCONS, got.NCONS);
  EXPECT_DOUBLE_EQ(want.FIN, got.FIN);
  EXPECT_DOUBLE_EQ(want.FOUT, got.FOUT);
  for (int i = 1; i <= want.NTRAN; ++i) EXPECT_EQ(want.entry(i), got.entry(i)) << "entry " << i;
  for (int k = 1; k <= want.NCONS; ++k) EXPECT_DOUBLE_EQ(want.K(k), got.K(k)) << "K" << k;
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { work.setName(dir.file("work.fil")); }
  std::string modelFile() const { return dir.file("model.dat"); }
  // The store as a session names it: model.dat in the program's folder.
  ProgramFolder folder() const { return ProgramFolder(dir.path()); }
  TempDir dir;
  TextFile work;
};

// --- Storing -------------------------------------------------------------

TEST_F(StoreTest, FirstStoreIntoEmptyFileThenSecondAppendsAfterIt) {
  dir.write("model.dat", Crlf({"   0"}));
  ASSERT_EQ(StoreModel(TwoConstantModel(), folder(), "model.dat", work), std::nullopt);
  EXPECT_EQ(Crlf(Join({"   1"}, kTwoConstantLines)), dir.read("model.dat"));

  ASSERT_EQ(StoreModel(NoConstantModel(), folder(), "model.dat", work), std::nullopt);
  EXPECT_EQ(Crlf(Join(Join({"   2"}, kTwoConstantLines), kNoConstantLines)), dir.read("model.dat"));
  // The work file keeps the same models without the count line.
  work.close();
  EXPECT_EQ(Crlf(Join(kTwoConstantLines, kNoConstantLines)), dir.read("work.fil"));
}

TEST_F(StoreTest, HandMadeFileIsReadByTokensAndRewrittenInStandardColumns) {
  // Tabs between numbers, the control numbers spread over two lines, a note
  // after the seventh number, a threshold without decimals, a lone LF.
  dir.write("model.dat",
            " 1  \r\n"
            "Hand\tmade\r\n"
            "0\t2\t2\r\n"
            "  2 0 4.2 4 thresholds as usual\r\n"
            "1 1 1 0\n"
            "1\t2\t2\t0\r\n");
  ASSERT_EQ(StoreModel(NoConstantModel(), folder(), "model.dat", work), std::nullopt);
  EXPECT_EQ(Crlf(Join({"   2", "Hand\tmade", "   0    2    2    2    0   4.200   4.000",
                       "   1   1   1   0", "   1   2   2   0"},
                      kNoConstantLines)),
            dir.read("model.dat"));
}

TEST_F(StoreTest, NegativeCountIsAnEmptyStoreSoTheNewModelIsNotHidden) {
  dir.write("model.dat", Crlf({"  -3"}));
  ASSERT_EQ(StoreModel(NoConstantModel(), folder(), "model.dat", work), std::nullopt);
  EXPECT_EQ(Crlf(Join({"   1"}, kNoConstantLines)), dir.read("model.dat"));
}

// A malformed number in a model the count line names stops the store before
// the file is touched; so does a note that the count line names as a model.
TEST_F(StoreTest, MalformedOldModelLeavesTheFileAsItWasAndNoTemporary) {
  struct Case {
    const char* name;
    std::string before;
  };
  const Case cases[] = {
      {"a comma in a threshold",
       Crlf({"   2", "Good", "   0    1    1    1    0   4.200   4.000", "   1   1   1   0",
             "Bad comma", "   0    1    1    1    0   4,200   4.000", "   1   1   1   0"})},
      {"a note the count names", Crlf(Join({"   2"}, kNoConstantLines)) + "\r\nkept by Anna\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("model.dat", c.before);
    try {
      StoreModel(NoConstantModel(), folder(), "model.dat", work);
      ADD_FAILURE() << "a malformed number was accepted";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(kInvalidNumber, error.code());
    }
    work.close();
    EXPECT_EQ(c.before, dir.read("model.dat"));
    EXPECT_EQ((std::vector<std::string>{"model.dat", "work.fil"}), dir.list());
  }
}

TEST_F(StoreTest, AMissingModelFileBecomesAStoreOfThisModel) {
  bool created = false;
  ASSERT_EQ(StoreModel(TwoConstantModel(), folder(), "model.dat", work, &created), std::nullopt);
  EXPECT_TRUE(created);
  EXPECT_EQ(Crlf(Join({"   1"}, kTwoConstantLines)), dir.read("model.dat"));
  EXPECT_EQ((std::vector<std::string>{"model.dat", "work.fil"}), dir.list());
  // The next store finds it there.
  ASSERT_EQ(StoreModel(NoConstantModel(), folder(), "model.dat", work, &created), std::nullopt);
  EXPECT_FALSE(created);
  EXPECT_EQ(Crlf(Join(Join({"   2"}, kTwoConstantLines), kNoConstantLines)), dir.read("model.dat"));
}

// A model file that is there but cannot be opened (here a folder of that
// name), or a missing folder on its path, still ends with the run-time error.
TEST_F(StoreTest, AModelFileThatCannotBeOpenedIsARunTimeError) {
  struct Case {
    const char* what;
    std::string name;
    int code;
  };
  std::filesystem::create_directory(dir.file("folder.dat"));
  const Case cases[] = {{"a folder", dir.file("folder.dat"), kAccessDenied},
                        {"a missing folder", dir.file("none") + "/model.dat", kPathNotFound}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      StoreModel(NoConstantModel(), ProgramFolder(), c.name, work);
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(c.code, error.code());
    }
  }
  EXPECT_EQ((std::vector<std::string>{"folder.dat", "work.fil"}), dir.list());
}

// The count line is a 16-bit integer: a file of 32766 models takes one
// more, and one of 32767 is refused as it is, with the work file left.
TEST_F(StoreTest, TheCountLineBoundsTheModelsAFileHolds) {
  struct Case {
    int held;
    bool stored;
  };
  const std::string model = "P\r\n   0    1    1    0    0   4.200   4.000\r\n";
  for (const Case& c : {Case{32766, true}, Case{32767, false}}) {
    SCOPED_TRACE(c.held);
    std::string models;
    for (int m = 0; m < c.held; ++m) models += model;
    const std::string before = std::to_string(c.held) + "\r\n" + models;
    dir.write("model.dat", before);
    const Refusal refusal = StoreModel(NoConstantModel(), folder(), "model.dat", work);
    if (c.stored) {
      EXPECT_EQ(refusal, std::nullopt);
      EXPECT_EQ(dir.read("model.dat"), Crlf({"32767"}) + models + Crlf(kNoConstantLines));
    } else {
      EXPECT_EQ(refusal, "The model file holds 32767 models; no more can be stored.");
      EXPECT_EQ(dir.read("model.dat"), before);
    }
  }
}

TEST_F(StoreTest, ModelTooLargeToSelectIsStillCopiedWhole) {
  std::vector<std::string> big = {"   1", "Big", "   0    1   41   41    0   4.200   4.000"};
  for (int i = 1; i <= 41; ++i) big.push_back("  16   1   1   0");
  dir.write("model.dat", Crlf(big));
  ASSERT_EQ(StoreModel(NoConstantModel(), folder(), "model.dat", work), std::nullopt);
  big[0] = "   2";
  EXPECT_EQ(Crlf(Join(big, kNoConstantLines)), dir.read("model.dat"));
}

// The models copied by a store are the models the file holds, whatever its
// count line says; the count line written is what the file then holds.
struct CountLineCase {
  const char* name;
  const char* countLine;
};

class StoreCountLine : public StoreTest, public ::testing::WithParamInterface<CountLineCase> {};

TEST_P(StoreCountLine, EveryModelThereIsCopiedAndNoneIsAdded) {
  dir.write("model.dat", Crlf(Join({GetParam().countLine}, kTwoConstantLines)));
  ASSERT_EQ(StoreModel(NoConstantModel(), folder(), "model.dat", work), std::nullopt);
  EXPECT_EQ(Crlf(Join(Join({"   2"}, kTwoConstantLines), kNoConstantLines)), dir.read("model.dat"));
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreCountLine,
                         ::testing::Values(CountLineCase{"Right", "   1"},
                                           CountLineCase{"Negative", "  -5"},
                                           CountLineCase{"Zero", "   0"},
                                           CountLineCase{"AboveTheModelsThere", "   7"},
                                           CountLineCase{"Largest", "32767"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, ACountBelowTheModelsThereHidesNone) {
  dir.write("model.dat", Crlf(Join(Join({"   1"}, kNoConstantLines), kTwoConstantLines)));
  ASSERT_EQ(StoreModel(NoConstantModel(), folder(), "model.dat", work), std::nullopt);
  EXPECT_EQ(Crlf(Join(Join(Join({"   3"}, kNoConstantLines), kTwoConstantLines), kNoConstantLines)),
            dir.read("model.dat"));
}

// Text after the models that reads as no further model (a note added by
// hand) is neither counted nor lost: the models are copied, the new one
// follows them, and the text stays at the end as it stood. The store must
// not end with 106 after the user has typed a whole design.
struct TextAfterCase {
  const char* name;
  const char* countLine;
  std::vector<std::string> models;  // their lines, in the standard layout
  std::string rest;                 // the text after them, as it stands
};

class StoreTextAfterTheModels : public StoreTest,
                                public ::testing::WithParamInterface<TextAfterCase> {};

TEST_P(StoreTextAfterTheModels, StaysAtTheEndUncounted) {
  const TextAfterCase& c = GetParam();
  dir.write("model.dat", Crlf(Join({c.countLine}, c.models)) + c.rest);
  ASSERT_EQ(StoreModel(NoConstantModel(), folder(), "model.dat", work), std::nullopt);
  const std::vector<std::string> stored = Join(c.models, kNoConstantLines);
  const int count = static_cast<int>(stored.size() / 4);  // four lines a model here
  const std::string countLine = "   " + std::to_string(count);
  EXPECT_EQ(Crlf(Join({countLine}, stored)) + c.rest, dir.read("model.dat"));
  // A second store finds the same text after the models and keeps it again.
  ASSERT_EQ(StoreModel(NoConstantModel(), folder(), "model.dat", work), std::nullopt);
  EXPECT_EQ(
      Crlf(Join({"   " + std::to_string(count + 1)}, Join(stored, kNoConstantLines))) + c.rest,
      dir.read("model.dat"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreTextAfterTheModels,
    ::testing::Values(
        TextAfterCase{"BlankLineThenANote", "   1", kNoConstantLines, "\r\nkept by Anna, 2019\r\n"},
        TextAfterCase{"ANoteLine", "   1", kNoConstantLines, "kept by Anna, 2019\r\n"},
        TextAfterCase{"ANoteWithoutItsLineEnd", "   1", kNoConstantLines, "kept by Anna"},
        TextAfterCase{"NumbersThenAWord", "   1", kNoConstantLines, "2019\r\n1 2 3 x\r\n"},
        TextAfterCase{"AfterAModelTheCountMisses", "   1", Join(kNoConstantLines, kNoConstantLines),
                      "\r\nkept\r\n"},
        TextAfterCase{"NegativeCount", "  -5", kNoConstantLines, "\r\nkept\r\n"},
        TextAfterCase{"CountOfZeroAndOnlyANote", "   0", {}, "\r\nkept by Anna, 2019\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Models the control cards cannot hold are copied as the text they are, in
// their own spacing: none is re-created from its counts.
TEST_F(StoreTest, AModelTheCardsCannotHoldIsCopiedAsItsText) {
  std::vector<std::string> entries41 = {"Big", "0 1 41 41 0 4.2 4.0"};
  for (int i = 1; i <= 41; ++i) entries41.push_back("16 1 1 0");
  std::vector<std::string> constants13 = {"Many K", "0 1 1 1 13 4.2 4.0", "1 1 1 0"};
  constants13.push_back("1 2 3 4 5 6 7 8 9 10 11 12 13");
  const std::vector<std::string> before = Join(Join({"   2"}, entries41), constants13);
  dir.write("model.dat", Crlf(before));
  ASSERT_EQ(StoreModel(NoConstantModel(), folder(), "model.dat", work), std::nullopt);
  std::vector<std::string> after = Join(before, kNoConstantLines);
  after[0] = "   3";
  EXPECT_EQ(Crlf(after), dir.read("model.dat"));
}

// A constant read from a long string of digits (4E+79 here) has a
// scientific form whose exponent no real token may carry: rewritten in the
// standard layout, the model file could never be listed again, so the model
// is copied as its text. A model whose constants fit, up to the exponent a
// token may carry, is still rewritten.
struct ExponentCase {
  const char* name;
  std::string typed;   // the constant as the hand-made file holds it
  double value;        // what it reads as
  const char* layout;  // its field in the standard layout; nullptr: kept as text
};

class StoredConstantExponent : public StoreTest,
                               public ::testing::WithParamInterface<ExponentCase> {};

TEST_P(StoredConstantExponent, DecidesBetweenTheLayoutAndTheText) {
  const ExponentCase& c = GetParam();
  const std::vector<std::string> typed = {"Wide K",  "0 2 2 3 1 4.2 4.0", "1 1 1 0",
                                          "1 2 2 0", "6 1 1 1",           c.typed};
  dir.write("model.dat", Crlf(Join({"   1"}, typed)));
  ASSERT_EQ(StoreModel(TwoConstantModel(), folder(), "model.dat", work), std::nullopt);
  const std::vector<std::string> layout = {
      "Wide K",           "   0    2    2    3    1   4.200   4.000",
      "   1   1   1   0", "   1   2   2   0",
      "   6   1   1   1", c.layout == nullptr ? "" : c.layout};
  EXPECT_EQ(Crlf(Join(Join({"   2"}, c.layout == nullptr ? typed : layout), kTwoConstantLines)),
            dir.read("model.dat"));
  TextFile file(modelFile());
  file.openRead();
  file.skipLine();
  ControlCards cards;
  ASSERT_EQ(ReadStoredModel(file, cards), std::nullopt);
  EXPECT_DOUBLE_EQ(c.value, cards.K(1));
  ASSERT_EQ(ReadStoredModel(file, cards), std::nullopt);
  ExpectSameModel(TwoConstantModel(), cards);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredConstantExponent,
    ::testing::Values(
        ExponentCase{"Exponent79KeepsTheText", "4" + std::string(79, '0'), 4e79, nullptr},
        ExponentCase{"Exponent64KeepsTheText", "1" + std::string(64, '0'), 1e64, nullptr},
        ExponentCase{"Exponent63IsLaidOut", "1E63", 1e63, " 1.00000E+63"},
        ExponentCase{"ExponentMinus63IsLaidOut", "-2.5E-63", -2.5e-63, "-2.50000E-63"},
        ExponentCase{"ExponentMinus64KeepsTheText", "0." + std::string(63, '0') + "1", 1e-64,
                     nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A model whose counts ask for more lines than the file holds (NTRAN 32767
// and one entry line) keeps its few bytes; it stays last, where nothing is
// read as its missing numbers, and the new model goes in before it.
TEST_F(StoreTest, AModelCutShortStaysLastAndTheNewOneGoesBeforeIt) {
  const std::vector<std::string> cut = {"Cut short", "   0    1    2 32767    0   4.200   4.000",
                                        "   1   1   1   0"};
  dir.write("model.dat", Crlf(Join(Join({"   2"}, kTwoConstantLines), cut)));
  ASSERT_EQ(StoreModel(NoConstantModel(), folder(), "model.dat", work), std::nullopt);
  const std::string after =
      Crlf(Join(Join(Join({"   3"}, kTwoConstantLines), kNoConstantLines), cut));
  EXPECT_EQ(after, dir.read("model.dat"));
  // Storing again still copies it as it is, and the stored models stay
  // selectable.
  ASSERT_EQ(StoreModel(TwoConstantModel(), folder(), "model.dat", work), std::nullopt);
  EXPECT_EQ(
      Crlf(Join(Join(Join(Join({"   4"}, kTwoConstantLines), kNoConstantLines), kTwoConstantLines),
                cut)),
      dir.read("model.dat"));
}

TEST_F(StoreTest, ALastLineWithoutItsLineEndGetsOne) {
  dir.write("model.dat", "   1\r\nOdd\r\n0 1 1 3 0 4.2 4.0\r\n1 1 1 0");
  ASSERT_EQ(StoreModel(NoConstantModel(), folder(), "model.dat", work), std::nullopt);
  EXPECT_EQ(Crlf(Join({"   2"}, kNoConstantLines)) + "Odd\r\n0 1 1 3 0 4.2 4.0\r\n1 1 1 0\r\n",
            dir.read("model.dat"));
}

// A model copied as its text keeps the line ends it was written with; one
// line end closes it, whichever kind, so the model after it starts on the
// next line (a blank line there would be read as its title, and its
// title as numbers).
struct LineEndCase {
  const char* name;
  const char* lineEnd;  // of the lines of the model copied as text
  const char* last;     // of its last line
  const char* added;    // by the store, after it
};

class StoredTextLineEnd : public StoreTest, public ::testing::WithParamInterface<LineEndCase> {};

TEST_P(StoredTextLineEnd, OneLineEndClosesTheModel) {
  const LineEndCase& c = GetParam();
  const std::string manyK = std::string("Many K") + c.lineEnd + "0 1 1 1 13 4.2 4.0" + c.lineEnd +
                            "1 1 1 0" + c.lineEnd + "1 2 3 4 5 6 7 8 9 10 11 12 13" + c.last;
  dir.write("model.dat", std::string("   1") + c.lineEnd + manyK);
  ASSERT_EQ(StoreModel(NoConstantModel(), folder(), "model.dat", work), std::nullopt);
  EXPECT_EQ("   2\r\n" + manyK + c.added + Crlf(kNoConstantLines), dir.read("model.dat"));
  TextFile file(modelFile());
  file.openRead();
  const ModelFileContents contents = ReadModelFile(file);
  ASSERT_EQ(contents.models.size(), 2u);
  EXPECT_EQ(contents.models[0].model.NCONS, 13);
  EXPECT_EQ(contents.models[1].model.title, "Plain");
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredTextLineEnd,
                         ::testing::Values(LineEndCase{"CrLf", "\r\n", "\r\n", ""},
                                           LineEndCase{"LfOnly", "\n", "\n", ""},
                                           LineEndCase{"CrOnly", "\r", "\r", ""},
                                           LineEndCase{"NoneAtTheEnd", "\r\n", "", "\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bytes of a byte-order mark are passed over only at the very start of
// model.dat. Past the count line they belong to the first model's title,
// which the store keeps as it stands, however the count line ends.
struct TitleMarkCase {
  const char* name;
  std::string file;    // model.dat before the store
  std::string stored;  // model.dat after it
};

class StoredTitleMark : public StoreTest, public ::testing::WithParamInterface<TitleMarkCase> {};

TEST_P(StoredTitleMark, TheStoreKeepsTheTitleAsItStands) {
  const TitleMarkCase& c = GetParam();
  dir.write("model.dat", c.file);
  ASSERT_EQ(StoreModel(NoConstantModel(), folder(), "model.dat", work), std::nullopt);
  EXPECT_EQ(c.stored, dir.read("model.dat"));
}

const std::string kMarkedPlain = "\xEF\xBB\xBF" + Crlf(kNoConstantLines);

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredTitleMark,
    ::testing::Values(TitleMarkCase{"MarkAtTheStartIsPassedOver",
                                    "\xEF\xBB\xBF" + Crlf(Join({"   1"}, kNoConstantLines)),
                                    Crlf(Join(Join({"   2"}, kNoConstantLines), kNoConstantLines))},
                      TitleMarkCase{"AfterACrLfCountLine", "   1\r\n" + kMarkedPlain,
                                    "   2\r\n" + kMarkedPlain + Crlf(kNoConstantLines)},
                      TitleMarkCase{"AfterALfCountLine", "   1\n" + kMarkedPlain,
                                    "   2\r\n" + kMarkedPlain + Crlf(kNoConstantLines)},
                      TitleMarkCase{"AfterACrCountLine", "   1\r" + kMarkedPlain,
                                    "   2\r\n" + kMarkedPlain + Crlf(kNoConstantLines)},
                      TitleMarkCase{"AfterACountOfZeroWithACr", "0   1\r" + kMarkedPlain,
                                    "   2\r\n" + kMarkedPlain + Crlf(kNoConstantLines)}),
    [](const auto& info) { return std::string(info.param.name); });

// --- One model's layout ----------------------------------------------------

// Numbers that fill or overflow their columns get one blank in front, so that
// they never join the field before them; they read back as written.
TEST_F(StoreTest, WideNumbersStayApartAndReadBack) {
  struct Case {
    const char* what;
    ControlCards cards;
    const char* controlLine;
    const char* entryLine;
  };
  ControlCards base = NoConstantModel();
  base.NTRAN = 1;
  std::vector<Case> cases;
  {
    Case c{"FIN of 100000", base, "   0    2    2    1    0 100000.000   4.000",
           "   1   1   1   0"};
    c.cards.FIN = 100000;
    cases.push_back(c);
  }
  {
    Case c{"FOUT filling 8 columns", base, "   0    2    2    1    0   4.200 1000.000",
           "   1   1   1   0"};
    c.cards.FOUT = 1000;
    cases.push_back(c);
  }
  {
    Case c{"NVAL of -1234 and NV of 32767", base, "   0 -1234 32767    1    0   4.200   4.000",
           "   1   1   1   0"};
    c.cards.NVAL = -1234;
    c.cards.NV = 32767;
    cases.push_back(c);
  }
  {
    Case c{"flag 1000, entry fields of 4 and 5 characters", base,
           "1000    2    2    1    0   4.200   4.000", "  17 1000 -99 -1000"};
    c.cards.residualFlag = 1000;
    c.cards.entry(1) = {17, 1000, -99, -1000};
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextFile out(dir.file("one.dat"));
    out.openWrite();
    WriteStoredModel(out, c.cards);
    out.close();
    EXPECT_EQ(Crlf({"Plain", c.controlLine, c.entryLine}), dir.read("one.dat"));
    TextFile in(dir.file("one.dat"));
    in.openRead();
    ControlCards back;
    ASSERT_EQ(ReadStoredModel(in, back), std::nullopt);
    ExpectSameModel(c.cards, back);
  }
}

TEST_F(StoreTest, OversizedModelIsRefusedUntouchedAndTheNextOneStillReads) {
  struct Case {
    const char* what;
    int NTRAN, NCONS;
    const char* reason;
  };
  const Case cases[] = {
      {"41 transformation lines", 41, 0, "41 transformations"},
      {"13 constants", 1, 13, "13 constants"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = {
        "Too big", "0 1 1 " + std::to_string(c.NTRAN) + " " + std::to_string(c.NCONS) + " 4.2 4.0"};
    for (int i = 1; i <= c.NTRAN; ++i) lines.push_back("16 2 1 0");
    if (c.NCONS > 0) {
      std::string constants;
      for (int k = 1; k <= c.NCONS; ++k) constants += " 7.5";
      lines.push_back(constants);
    }
    lines = Join(lines, kNoConstantLines);
    dir.write("big.dat", Crlf(lines));
    TextFile in(dir.file("big.dat"));
    in.openRead();
    ControlCards cards = TwoConstantModel();
    const Refusal refusal = ReadStoredModel(in, cards);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_NE(std::string::npos, refusal->find(c.reason)) << *refusal;
    ExpectSameModel(TwoConstantModel(), cards);
    ASSERT_EQ(ReadStoredModel(in, cards), std::nullopt);
    EXPECT_EQ("Plain", cards.title);
  }
}

// The largest model the control cards hold, 40 transformations and 12
// constants, is read back whole, and the model after it still reads.
TEST_F(StoreTest, TheLargestModelThatFitsReadsBackWhole) {
  struct Case {
    const char* what;
    int NTRAN, NCONS;
  };
  const Case cases[] = {
      {"40 transformation lines", 40, 0},
      {"12 constants", 1, 12},
      {"both at their limits", 40, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = {
        "Largest", "1 3 2 " + std::to_string(c.NTRAN) + " " + std::to_string(c.NCONS) + " 4.2 4.0"};
    for (int i = 1; i <= c.NTRAN; ++i)
      lines.push_back("16 " + std::to_string(i) + " " + std::to_string(i % 3 + 1) + " 0");
    if (c.NCONS > 0) {
      std::string constants;
      for (int k = 1; k <= c.NCONS; ++k) constants += " " + std::to_string(k) + ".5";
      lines.push_back(constants);
    }
    lines = Join(lines, kNoConstantLines);
    dir.write("largest.dat", Crlf(lines));
    TextFile in(dir.file("largest.dat"));
    in.openRead();
    ControlCards cards;
    const Refusal refusal = ReadStoredModel(in, cards);
    ASSERT_EQ(refusal, std::nullopt) << *refusal;
    EXPECT_EQ(cards.title, "Largest");
    EXPECT_EQ(cards.NTRAN, c.NTRAN);
    EXPECT_EQ(cards.NCONS, c.NCONS);
    for (int i = 1; i <= c.NTRAN; ++i)
      EXPECT_EQ(cards.entry(i),
                (Transformation{16, static_cast<int16_t>(i), static_cast<int16_t>(i % 3 + 1), 0}))
          << "entry " << i;
    for (int k = 1; k <= c.NCONS; ++k) EXPECT_EQ(cards.K(k), k + 0.5) << "K" << k;
    ASSERT_EQ(ReadStoredModel(in, cards), std::nullopt);
    EXPECT_EQ("Plain", cards.title);
  }
}

// --- Selecting -------------------------------------------------------------

std::string TwoModelFile() {
  return Crlf(Join(Join({"   2"}, kTwoConstantLines), kNoConstantLines));
}

TEST(SelectStoredModelTest, ListingAtItsPositionsThenTheChosenModelsAgain) {
  DialogueRig rig("1\r");
  rig.dir.write("model.dat", TwoModelFile());
  ASSERT_TRUE(SelectStoredModel(rig.context()));
  ExpectSameModel(TwoConstantModel(), rig.cards);

  ASSERT_FALSE(rig.terminal.screens().empty());
  const Screen& listing = rig.terminal.screens().front();  // at the first key read
  EXPECT_EQ("The following   2 sets are stored - select which no.", listing.rowTextTrimmed(1));
  EXPECT_EQ("", listing.rowTextTrimmed(2));
  EXPECT_EQ("       No.      TITLE", listing.rowTextTrimmed(3));
  EXPECT_EQ("", listing.rowTextTrimmed(4));
  EXPECT_EQ("         1      Y on X and X/1000", listing.rowTextTrimmed(5));
  EXPECT_EQ("         2      Plain", listing.rowTextTrimmed(6));
  EXPECT_EQ(7, listing.absoluteCursorRow());
  EXPECT_EQ(1, listing.absoluteCursorColumn());

  EXPECT_EQ("1", rig.screen.rowTextTrimmed(7));  // the typed choice
  EXPECT_EQ("  1   Y on X and X/1000", rig.screen.rowTextTrimmed(8));
  EXPECT_EQ("", rig.screen.rowTextTrimmed(9));
}

TEST(SelectStoredModelTest, ChoiceOfEachModelOrNoneAtAll) {
  struct Case {
    const char* keys;
    const char* title;  // of the model left in the cards
    int secondListing;  // models listed again below the choice
  };
  const Case cases[] = {
      {"2\r", "Plain", 2},
      {"1 2 3\r", "Y on X and X/1000", 1},  // the rest of the line is discarded
      {"0\r", "Plain", 0},                  // the listing loaded every model in turn
      {"-4\r", "Plain", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    DialogueRig rig(c.keys);
    rig.dir.write("model.dat", TwoModelFile());
    ASSERT_TRUE(SelectStoredModel(rig.context()));
    EXPECT_EQ(c.title, rig.cards.title);
    ExpectSameModel(std::string(c.title) == "Plain" ? NoConstantModel() : TwoConstantModel(),
                    rig.cards);
    EXPECT_EQ(c.secondListing >= 2 ? "  2   Plain" : "", rig.screen.rowTextTrimmed(9));
    EXPECT_EQ(c.secondListing >= 1 ? "  1   Y on X and X/1000" : "", rig.screen.rowTextTrimmed(8));
  }
}

TEST(SelectStoredModelTest, NothingToSelectGoesBackAfterAKey) {
  struct Case {
    const char* what;
    std::string file;
    const char* keys;
    const char* message;
  };
  const Case cases[] = {
      // The file's name follows on the same line, or on the next one when
      // a long folder name would carry the line past 79 columns.
      {"count 0", Crlf({"   0"}), "x", "No model is stored in"},
      {"negative count", Crlf({"  -1"}), "x", "No model is stored in"},
      {"choice above the count", TwoModelFile(), "3\rx", "There is no model no. 3; 2 are stored."},
      {"choice above a count of 1", Crlf(Join({"   1"}, kNoConstantLines)), "2\rx",
       "There is no model no. 2; 1 is stored."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DialogueRig rig(c.keys);
    rig.dir.write("model.dat", c.file);
    ControlCards before = NoConstantModel();
    before.title = "previous";
    rig.cards = before;
    EXPECT_FALSE(SelectStoredModel(rig.context()));
    EXPECT_EQ(0u, rig.terminal.keysLeft()) << "no key wait";
    EXPECT_NE(std::string::npos, rig.terminal.transcript().find(c.message))
        << rig.terminal.transcript();
  }
}

TEST(SelectStoredModelTest, OversizedChoiceIsRefusedButTheOthersStaySelectable) {
  std::vector<std::string> lines = {"   2", "Big", "   0    1   41   41    0   4.200   4.000"};
  for (int i = 1; i <= 41; ++i) lines.push_back("  16   1   1   0");
  lines = Join(lines, kNoConstantLines);
  {
    DialogueRig rig("1\rx");
    rig.dir.write("model.dat", Crlf(lines));
    EXPECT_FALSE(SelectStoredModel(rig.context()));
    EXPECT_NE(std::string::npos, rig.terminal.transcript().find("41 transformations"));
    EXPECT_EQ(0u, rig.terminal.keysLeft());
  }
  {
    DialogueRig rig("2\r");
    rig.dir.write("model.dat", Crlf(lines));
    ASSERT_TRUE(SelectStoredModel(rig.context()));
    ExpectSameModel(NoConstantModel(), rig.cards);
  }
}

// The listing shows the models the file holds, whatever its count line says;
// a note after them is not listed.
TEST(SelectStoredModelTest, TheListingShowsWhatTheFileHolds) {
  struct Case {
    const char* what;
    const char* countLine;
    const char* rest;  // text after the models
  };
  for (const Case& c : {Case{"negative count", "  -5", ""}, Case{"count of 0", "   0", ""},
                        Case{"count above", "   9", ""}, Case{"count below", "   1", ""},
                        Case{"a blank line and a note", "   2", "\r\nkept by Anna, 2019\r\n"},
                        Case{"a note line", "   2", "kept by Anna, 2019\r\n"}}) {
    SCOPED_TRACE(c.what);
    DialogueRig rig("2\r");
    rig.dir.write("model.dat",
                  Crlf(Join(Join({c.countLine}, kTwoConstantLines), kNoConstantLines)) + c.rest);
    ASSERT_TRUE(SelectStoredModel(rig.context()));
    ExpectSameModel(NoConstantModel(), rig.cards);
    const Screen& listing = rig.terminal.screens().front();
    EXPECT_EQ("The following   2 sets are stored - select which no.", listing.rowTextTrimmed(1));
    EXPECT_EQ("         2      Plain", listing.rowTextTrimmed(6));
    EXPECT_EQ("", listing.rowTextTrimmed(7));
  }
}

TEST(SelectStoredModelTest, AModelCutShortIsListedButRefused) {
  const std::vector<std::string> lines =
      Join(Join({"   2"}, kNoConstantLines), {"Cut short", "0 1 2 32767 0 4.2 4.0", "1 1 1 0"});
  {
    DialogueRig rig("2\rx");
    rig.dir.write("model.dat", Crlf(lines));
    EXPECT_FALSE(SelectStoredModel(rig.context()));
    EXPECT_EQ("         2      Cut short", rig.terminal.screens().front().rowTextTrimmed(6));
    EXPECT_NE(std::string::npos, rig.terminal.transcript().find(
                                     "The file ends before the last number of this model."));
    EXPECT_EQ(0u, rig.terminal.keysLeft());
  }
  {
    DialogueRig rig("1\r");
    rig.dir.write("model.dat", Crlf(lines));
    ASSERT_TRUE(SelectStoredModel(rig.context()));
    ExpectSameModel(NoConstantModel(), rig.cards);
  }
}

// With more models than rows below row 4, an entry whose row lies past the
// window is written from column 1 after the previous entry, and the screen
// scrolls up, the heading first.
TEST(SelectStoredModelTest, LongListingScrollsTheHeadingOff) {
  std::vector<std::string> lines = {"  22"};
  for (int m = 1; m <= 22; ++m)
    lines = Join(lines, {"Model " + std::to_string(m), "0 1 1 1 0 4.2 4.0", "1 1 1 0"});
  DialogueRig rig("5\r");
  rig.dir.write("model.dat", Crlf(lines));
  ASSERT_TRUE(SelectStoredModel(rig.context()));
  EXPECT_EQ("Model 5", rig.cards.title);
  const Screen& listing = rig.terminal.screens().front();
  EXPECT_EQ("       No.      TITLE", listing.rowTextTrimmed(1));
  EXPECT_EQ("", listing.rowTextTrimmed(2));
  EXPECT_EQ("         1      Model 1", listing.rowTextTrimmed(3));
  EXPECT_EQ("        21      Model 21", listing.rowTextTrimmed(23));
  EXPECT_EQ(" 22      Model 22", listing.rowTextTrimmed(24));
  EXPECT_EQ("", listing.rowTextTrimmed(25));
}

TEST(SelectStoredModelTest, MissingModelFileIsFileNotFound) {
  DialogueRig rig("1\r");
  try {
    SelectStoredModel(rig.context());
    FAIL() << "no error for a missing model file";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(kFileNotFound, error.code());
  }
}

}  // namespace
}  // namespace regstep::test

// The model menu and the model-source menu: their screens, the key rules,
// and the refusal of a model that cannot run, after which the menu returns.
#include "model/model_menu.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/dialogue_rig.hpp"

namespace regstep::test {
namespace {

// True when some screen shown at a key read has a row reading `text`.
bool EverShown(const DialogueRig& rig, const std::string& text) {
  // Only the screens kept at key reads are searched, so text replaced before the next read is not
  // found. The whole row must match, leading blanks included.
  for (const Screen& s : rig.terminal.screens())
    for (int r = 1; r <= 25; ++r)
      if (s.rowTextTrimmed(r) == text) return true;
  return false;
}

const char* const kSourceMenuTop = "   Select the model from :";

TEST(ModelMenu, WrittenOverTheScreenAtRowTen) {
  DialogueRig rig("5");
  // The menu fills rows 10 to 16; text at rows 1 and 17 that survives shows that it is written
  // without clearing the screen.
  rig.console.writeAt(1, 1, "left by the job start");
  rig.console.writeAt(1, 17, "also left");
  EXPECT_FALSE(ModelMenu(rig.context()));
  const Screen& menu = rig.terminal.screens().front();
  const std::vector<std::string> rows = {
      "       Select the model:",
      "",
      "      1 - simple regression  ( Y = aX + k )",
      "      2 - multiple regression  ( Y = aX + bZ + ... + k)",
      "      3 - polynomial model ( Y = aX + bX^2 + cX^3 + dX^4 + k )",
      "      4 - stepwise regression",
      "      5 - End of Job",
  };
  for (size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(menu.rowTextTrimmed(10 + static_cast<int>(i)), rows[i]) << "row " << 10 + i;
  EXPECT_EQ(menu.rowText(11).substr(0, 1), " ");
  EXPECT_EQ(menu.rowTextTrimmed(1), "left by the job start");
  EXPECT_EQ(menu.rowTextTrimmed(17), "also left");
  EXPECT_EQ(rig.terminal.keysLeft(), 0u);
}

TEST(ModelMenu, KeyRules) {
  struct Case {
    const char* name;
    std::string keys;
    bool run;
    std::string title;  // of the model set up
    bool sourceMenu;    // the model-source menu was shown
  };
  // Design number 1, then the positions of Y, X, Z and W (0 for no W), then 3 variables per
  // record.
  const std::string design1 = "1\r1 2 3 0\r3\r";
  // The menus take a single key without Enter, while the set-up reads lines. So 12\r1 2\r is
  // choice 1, then a record length of 2, then Y at 1 and X at 2. In 40495 x\r2 the first 4 opens
  // the source menu, which passes over everything up to the final 2.
  const Case cases[] = {
      {"5 ends the job", "5", false, "", false},
      {"the space bar is passed over", "  5", false, "", false},
      {"1 is simple regression", "12\r1 2\r", true, "Y = X", false},
      {"2 is multiple regression", "22\r1 2\r1\r", true, "Y=X1(+X2+X3+X4+X5+X6+X7+X8+X9)", false},
      {"3 is the polynomial", "32\r1 2\r2\r", true, "Y=X+X^2+X^3+X^4+X^5+.....", false},
      {"0 is multiple regression", "02\r1 2\r1\r", true, "Y=X1(+X2+X3+X4+X5+X6+X7+X8+X9)", false},
      {"Enter is multiple regression", "\r2\r1 2\r1\r", true, "Y=X1(+X2+X3+X4+X5+X6+X7+X8+X9)",
       false},
      {"4 asks for the source", "42" + design1, true, "Y=X+Z+XX+ZZ+XZ", true},
      {"6 asks for the source", "62" + design1, true, "Y=X+Z+XX+ZZ+XZ", true},
      {"9 asks for the source", "92" + design1, true, "Y=X+Z+XX+ZZ+XZ", true},
      {"a letter asks for the source", "x2" + design1, true, "Y=X+Z+XX+ZZ+XZ", true},
      {"the source menu waits for 1, 2 or 3", "40495 x\r2" + design1, true, "Y=X+Z+XX+ZZ+XZ", true},
  };
  for (const Case& c : cases) {
    DialogueRig rig(c.keys);
    EXPECT_EQ(ModelMenu(rig.context()), c.run) << c.name;
    EXPECT_EQ(rig.terminal.keysLeft(), 0u) << c.name;
    if (c.run) {
      EXPECT_EQ(rig.cards.title, c.title) << c.name;
    }
    EXPECT_EQ(EverShown(rig, kSourceMenuTop), c.sourceMenu) << c.name;
  }
}

TEST(ModelMenu, SourceMenuScreen) {
  DialogueRig rig(
      "42"
      "8\r1 2 3 0\r3\r");
  // Unlike the model menu, the source menu is expected on a cleared screen, so this text must be
  // gone from it.
  rig.console.writeAt(1, 1, "left by the job start");
  ASSERT_TRUE(ModelMenu(rig.context()));
  const Screen* source = rig.shownWhen(8, kSourceMenuTop);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->rowText(8).substr(0, 27), "   Select the model from : ");
  EXPECT_EQ(source->rowText(9).substr(0, 1), " ");
  EXPECT_EQ(source->rowTextTrimmed(10), "                    1 - your own design");
  EXPECT_EQ(source->rowTextTrimmed(11), "                    2 - data set");
  EXPECT_EQ(source->rowTextTrimmed(12), "                    3 - your customized model");
  // Rows 13 and 14 held choices 2 and 3 of the model menu, so they must be blank once it is
  // cleared away.
  for (int r : {1, 2, 7, 13, 14}) EXPECT_EQ(source->rowTextTrimmed(r), "") << "row " << r;
  // The design list follows on a cleared screen.
  const Screen* list = rig.shownWhen(1, " Select   :");
  ASSERT_NE(list, nullptr);
  // Design 8 falls on row 12, where the source menu had its third choice; that longer text would
  // show behind it if it were left.
  EXPECT_EQ(list->rowTextTrimmed(12), "    8 - Y=X/Z");  // no trace of the source menu
  EXPECT_EQ(rig.cards.title, " Y=X/Z");
}

TEST(ModelMenu, ARefusedModelIsReportedAndTheMenuReturns) {
  struct Case {
    const char* name;
    std::string refusedKeys;  // through the set-up
    std::string line;
  };
  // In 422 1 3 0 0\r3\r the 4 is the menu choice, the next 2 the source and the last 2 the design,
  // with Y at 1, X at 3 and Z at 0; entry 3 moves Z, hence its number in the refusal. In 250\r1
  // 2\r40\r the 2 is the choice and 50 the record length, so the 40 variables are what is refused.
  const Case cases[] = {
      {"a position beyond the record", "11\r1 2\r",
       "Model refused: transformation 2 moves position 2, outside 1 to NVAL = 1."},
      {"design 2 without Z", "422 1 3 0 0\r3\r",
       "Model refused: transformation 3 moves position 0, outside 1 to NVAL = 3."},
      {"a polynomial of 12 terms", "32\r1 2\r12\r",
       "Model refused: 12 polynomial terms, outside 2 to 11."},
      {"multiple regression with 40 variables", "250\r1 2\r40\r",
       "Model refused: 40 independent variables, outside 1 to 39."},
      {"multiple regression with a position left 0", "23\r3 1\r2\r0\r",
       "Model refused: transformation 3 moves position 0, outside 1 to NVAL = 3."},
      {"NVAL of 51", "151\r1 2\r", "Model refused: NVAL = 51, outside 1 to 50."},
  };
  for (const Case& c : cases) {
    // The refused model, any key, then design 2 with Z, which can run.
    DialogueRig rig(c.refusedKeys + "x" + "422 1 3 2 0\r3\r");
    ASSERT_TRUE(ModelMenu(rig.context())) << c.name;
    EXPECT_EQ(rig.terminal.keysLeft(), 0u) << c.name;
    EXPECT_TRUE(EverShown(rig, c.line)) << c.name;
    // Waiting with the line on the screen, the wait text below it.
    bool waited = false;
    // Both lines must stand on one recorded screen, in adjacent rows; r stops at 24 so that r + 1
    // stays within the 25 rows.
    for (const Screen& s : rig.terminal.screens())
      for (int r = 1; r < 25; ++r)
        waited |= s.rowTextTrimmed(r) == c.line &&
                  s.rowTextTrimmed(r + 1) == "Press any key to return to the model menu.";
    EXPECT_TRUE(waited) << c.name;
    // The menu is shown again on a cleared screen.
    const Screen* again = nullptr;
    for (const Screen& s : rig.terminal.screens())
      if (s.rowTextTrimmed(10) == "       Select the model:" && s.rowTextTrimmed(1).empty())
        again = &s;
    EXPECT_NE(again, nullptr) << c.name;
    EXPECT_EQ(rig.cards.title,
              "Y=1/X+1/Z+X+Z+XX+ZZ+XZ+XZZ+ZXX+XXZZ+1/XZ+1/XZZ+1/ZXX+1/XXZZ+XXX+ZZZ")
        << c.name;
    // Entry 3 is the one refused in the case of design 2 without Z; now it moves position 2, the Z
    // just typed, into X4.
    EXPECT_EQ(rig.cards.entry(3), (Transformation{1, 4, 2, 0})) << c.name;
  }
}

TEST(ModelMenu, EveryVisitStartsFromAResetList) {
  DialogueRig rig("5");
  // These values differ from the reset entry {1, 0, 0, 0} in every field, so a field left alone
  // would show.
  for (Transformation& t : rig.cards.entries) t = {7, 5, 4, 3};
  rig.cards.NV = 3;
  rig.cards.title = "kept";
  EXPECT_FALSE(ModelMenu(rig.context()));
  // The reset covers all 40 entries and happens although the 5 sets up no model; NV and the title
  // lie outside it.
  for (int i = 1; i <= 40; ++i) EXPECT_EQ(rig.cards.entry(i), (Transformation{1, 0, 0, 0})) << i;
  EXPECT_EQ(rig.cards.NV, 3);
  EXPECT_EQ(rig.cards.title, "kept");
}

TEST(ModelMenu, NothingStoredLeadsBackToTheMenu) {
  // Stored model source, the store's own wait, then End of Job.
  DialogueRig rig("43x5");
  // Written after the rig is built, because the rig owns the directory its model file name points
  // into.
  rig.dir.write("model.dat", "   0\r\n");
  EXPECT_FALSE(ModelMenu(rig.context()));
  EXPECT_EQ(rig.terminal.keysLeft(), 0u);
}

}  // namespace
}  // namespace regstep::test

// The own-design dialogue. Layout the user works within: X, Z and W are model
// variables 1, 2 and 3 (entries 1..3), the user's entries follow, and a last
// entry moves the raw Y value into variable NV = total + 1, so Y always enters
// untransformed. FIN and FOUT are always 4.2 and 4.0.
//
// Screen: rows 1..5 the table heading in the highlight colour; rows 6..24 the
// legend window (highlight background, text in the configured background
// colour) with the legend on rows 18..23; rows 6..16 the entry window, where
// each entry is asked. Answers that no run could use (a gap in the positions,
// counts or variable numbers beyond the storage, an operator text that names
// no operator, an entry reading a variable no earlier entry computes, a total naming a variable no
// entry computes, fewer constants than the entries use) are refused at once with one line and asked
// again, so the dialogue always ends with a model that can run and the user never loses the rest of
// it.
#include "model/design_dialogue.hpp"

#include <array>

#include "model/operators.hpp"
#include "model/stored_models.hpp"

namespace regstep {
namespace {

constexpr const char* kTitlePrompt = "Enter title :  ";
constexpr const char* kResidualPrompt = "Calculate Table of Residuals   Y/[N] :  ";
constexpr const char* kValuesPrompt = "Enter no. of variables per database record :  ";
constexpr const char* kXPrompt = "Select independent variable  X  position  :  ";
constexpr const char* kZPrompt = "Select independent variable  Z  position  (0 - if none) :  ";
constexpr const char* kWPrompt = "Select independent variable  W  position  (0 - if none) :  ";
constexpr const char* kYPrompt = "Select dependent variable  Y  position  :  ";
constexpr const char* kTableHeading =
    "            T A B L E    O F    T R A N S F O R M A T I O N S";
constexpr std::array<const char*, 3> kPositionLines = {
    "The independent variable  X  is in position # ",
    "The independent variable  Z  is in position # ",
    "The independent variable  W  is in position # ",
};
constexpr const char* kLegendHeader =
    " CODE     MEANING            CODE    MEANING             CODE   MEANING";
constexpr const char* kOldPrompt = "Old variable #  (0 - terminates the selection) :  ";
constexpr const char* kNewPrompt = "New variable # :  ";
constexpr const char* kOperatorPrompt = "Operator for transformation (see below) :  ";
constexpr const char* kSecondPrompt =
    "No. of the second variable (V), or constant (K) -  (0  - if none) :  ";
constexpr const char* kTotalPrompt = "Total number of independent variables in the model :  ";
constexpr const char* kConstantsCountPrompt = "Enter no. of constants :   ";
constexpr const char* kConstantsPrompt = "Enter all constants :  ";
constexpr const char* kStorePrompt = "Store the model ?   Y/[N]  ";
constexpr const char* kNewStoreNotice =
    "model.dat was missing: a new model.dat now holds this model.";

constexpr const char* kGapMessage = "The positions must be given without a gap: X, then Z, then W.";

// The legend: mnemonic and meaning of each of the three columns per row.
struct LegendItem {
  const char* mnemonic;
  const char* meaning;
};
constexpr std::array<std::array<LegendItem, 3>, 5> kLegend = {{
    {{{">", "move"}, {"-", "negative"}, {"@", "inverse"}}},
    {{{"+V", "add variable"}, {"+K", "add constant"}, {"LOG", "logarithm"}}},
    {{{"-V", "subtract variable"}, {"-K", "subtract constant"}, {"EXP", "exponential"}}},
    {{{"*V", "multiply by variable"}, {"*K", "multiply by constant"}, {"SQRT", "square root"}}},
    {{{"/V", "divide by variable"}, {"/K", "divide by constant"}, {"^K", "to power of K"}}},
}};
constexpr std::array<int, 3> kMnemonicColumn = {2, 31, 59};
constexpr std::array<int, 3> kMeaningColumn = {6, 35, 64};
constexpr int kLastOwnEntry = kMaxTransformations - 1;  // entry 40 is kept for Y
constexpr int kLegendStartRow = 17;                     // of the legend window

// Puts text at a 1-based column of line, padding with blanks.
void PutAt(std::string& line, int column, const std::string& text) {
  if (static_cast<int>(line.size()) < column - 1) line.resize(column - 1, ' ');
  line += text;
}

// A code no mnemonic has: what MatchOperator gives back for a text that
// names no operator.
constexpr int kNoOperator = 0;
// The typed text shown in a refusal at most this long, so the line fits.
constexpr size_t kShownOperatorLength = 20;

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string NoOperatorNotice(const std::string& text) {
  if (text.empty()) return "no operator typed; see the legend.";
  return ShownText(text, kShownOperatorLength) + " is not an operator; see the legend.";
}

std::string Range(int low, int high) {
  return "between " + std::to_string(low) + " and " + std::to_string(high);
}

// An integer answer that must lie in low..high: a value outside is refused
// with message and the prompt is shown again on the next line.
int16_t AskInteger(Console& console, const char* prompt, int low, int high,
                   const std::string& message) {
  for (;;) {
    console.prompt(prompt);
    const int16_t value = console.answerInteger();
    if (value >= low && value <= high) return value;
    console.writeMessage(message);
  }
}

struct Positions {
  int16_t x = 0, z = 0, w = 0, y = 0;
};

// Nothing refused when the positions make a model: X, then Z, then W without a gap
// (W keeps variable 3, and the user's entries start after the last one
// given), each within the record.
Refusal PositionFault(const Positions& p, int NVAL) {
  if (p.x == 0 || (p.z == 0 && p.w != 0)) return kGapMessage;
  const auto inside = [NVAL](int v) { return v >= 1 && v <= NVAL; };
  if (!inside(p.x) || !inside(p.y) || (p.z != 0 && !inside(p.z)) || (p.w != 0 && !inside(p.w)))
    return "The positions must lie " + Range(1, NVAL) + " (Z and W may be 0).";
  return {};
}

Positions AskPositions(Console& console, int NVAL) {
  Refusal fault;
  for (;;) {
    console.clearWindow();
    if (fault) console.writeMessage(*fault);
    Positions p;
    const auto ask = [&console](const char* prompt) {
      console.prompt(prompt);
      return console.answerInteger();
    };
    p.x = ask(kXPrompt);
    p.z = ask(kZPrompt);
    p.w = ask(kWPrompt);
    p.y = ask(kYPrompt);
    fault = PositionFault(p, NVAL);
    if (!fault) return p;
  }
}

// The variables that entries 1..NTRAN compute, indexed by number.
std::array<bool, kMaxModelVariables + 1> Computed(const ControlCards& cards) {
  std::array<bool, kMaxModelVariables + 1> computed{};
  for (int i = 1; i <= cards.NTRAN; ++i) computed.at(cards.entry(i).newVariable) = true;
  return computed;
}

// Nothing refused when a run can use the entry: variables within X1..X50, a record
// position within 1..NVAL for ">>", a second operand that names a variable
// (operators 4..7) or a constant (8..11 and 15), and every variable it reads
// computed by an earlier entry (else it would read what the previous
// observation left there).
Refusal EntryFault(const Transformation& e, int NVAL,
                   const std::array<bool, kMaxModelVariables + 1>& computed) {
  if (const auto fault = FirstOperandOutside(e, NVAL)) {
    if (fault->field == OperandOutside::kNew)
      return "The new variable must lie " + Range(1, kMaxModelVariables) + ".";
    if (fault->names == Operand::kInputPosition)
      return "A move (>>) needs a record position " + Range(1, NVAL) + ".";
    if (fault->field == OperandOutside::kOld)
      return "The old variable must lie " + Range(1, kMaxModelVariables) + ".";
    if (fault->names == Operand::kVariable)
      return "The second variable must lie " + Range(1, kMaxModelVariables) + ".";
    return "The constant must be one of K1 to K" + std::to_string(kMaxConstants) + ".";
  }
  for (int read : VariablesRead(e)) {
    if (read != 0 && !computed[read])
      return "X" + std::to_string(read) + " is not computed by an earlier entry.";
  }
  return {};
}

// The highest constant number that entries 1..NTRAN use, 0 when none.
int HighestConstantUsed(const ControlCards& cards) {
  int highest = 0;
  for (int i = 1; i <= cards.NTRAN; ++i) {
    const Transformation& e = cards.entry(i);
    if (UsesConstant(e.code) && e.second > highest) highest = e.second;
  }
  return highest;
}

// The number of constants: at most 12, and at least as many as the entries use.
int16_t AskConstantsCount(Console& console, const ControlCards& cards) {
  const int lowest = HighestConstantUsed(cards);
  for (;;) {
    console.prompt(kConstantsCountPrompt);
    const int16_t count = console.answerInteger();
    if (count < 0 || count > kMaxConstants)
      console.writeLine("The number of constants must lie " + Range(0, kMaxConstants) + ".");
    else if (count < lowest)
      console.writeLine("An entry uses K" + std::to_string(lowest) + ", so the number must lie " +
                        Range(lowest, kMaxConstants) + ".");
    else
      return count;
  }
}

// The total of independent variables: at least 1 (a model needs one), at
// most 39 (Y takes variable total + 1 of at most 40), and every one of X1 to
// X(total) computed by an entry, or the regression would take whatever an
// earlier observation or model left in it.
int16_t AskTotal(Console& console, const ControlCards& cards) {
  const auto computed = Computed(cards);
  int highest = 0;  // X1..X(highest) are all computed
  while (highest < kMaxRegressionVars - 1 && computed[highest + 1]) ++highest;
  for (;;) {
    console.prompt(kTotalPrompt);
    const int16_t total = console.answerInteger();
    if (total < 1 || total > kMaxRegressionVars - 1)
      console.writeLine("The total must lie " + Range(1, kMaxRegressionVars - 1) + ".");
    else if (total > highest)
      console.writeLine("No entry computes X" + std::to_string(highest + 1) +
                        ", so the total must lie " + Range(1, highest) + ".");
    else
      return total;
  }
}

void ShowTransformationScreen(Console& console, const Configuration& colours,
                              const std::array<std::string, 3>& texts) {
  console.clearWindow();
  console.setTextColour(colours.highlight);
  console.writeLine(kTableHeading);
  console.blankLine();
  for (size_t v = 0; v < texts.size(); ++v) console.writeLine(kPositionLines[v] + texts[v]);
}

// The legend window, rows 6..24 in the highlight colour. Written from window
// row 17, the six lines scroll the window up to stand on screen rows 18..23.
void ShowLegend(Console& console, const Configuration& colours) {
  console.screen().setWindow(1, 6, kScreenColumns, 24);
  console.setBackground(colours.highlight);
  console.setTextColour(colours.background);
  console.clearWindow();
  console.gotoXY(1, kLegendStartRow);
  console.writeLine(kLegendHeader);
  for (int r = 1; r <= static_cast<int>(kLegend.size()); ++r) console.writeLine(LegendRow(r));
}

// The user's own entries, from entry NTRAN + 1 up to entry 39; 0 as the old
// variable ends them. A refused entry is asked again, its reason on the
// window's first row.
void AskOwnEntries(ModelContext& context) {
  Console& console = context.console;
  ControlCards& cards = context.cards;
  std::string notice;
  while (cards.NTRAN < kLastOwnEntry) {
    const int i = cards.NTRAN + 1;
    console.clearWindow();
    // The prompts start on the row under the notice: row 2 after one line.
    if (notice.empty())
      console.gotoXY(1, 2);
    else
      console.writeMessage(notice);
    console.prompt(kOldPrompt);
    Transformation entry;
    entry.oldVariable = console.answerInteger();
    if (entry.oldVariable == 0) return;
    console.prompt(kNewPrompt);
    entry.newVariable = console.answerInteger();
    console.write(kOperatorPrompt);
    const std::string text = Trimmed(console.readTextLine());
    entry.code = static_cast<int16_t>(MatchOperator(context.mnemonics, text, cards.entry(i).code));
    console.prompt(kSecondPrompt);
    entry.second = console.answerInteger();
    // A text that names no operator would leave the entry's code as it is, a
    // move from the record, and the model would silently copy a raw value:
    // the entry is refused like any other that no run could use.
    const bool named = MatchOperator(context.mnemonics, text, kNoOperator) != kNoOperator;
    const Refusal fault =
        named ? EntryFault(entry, cards.NVAL, Computed(cards)) : Refusal(NoOperatorNotice(text));
    notice = fault ? "Entry " + std::to_string(i) + " not taken: " + *fault : "";
    if (fault) continue;
    cards.entry(i) = entry;
    cards.NTRAN = static_cast<int16_t>(i);
  }
}

}  // namespace

std::string LegendRow(int r) {
  std::string line;
  const auto& items = kLegend.at(r - 1);
  for (size_t c = 0; c < items.size(); ++c) {
    // "@" is the one mnemonic of the third column that stands a place further right.
    const int column = (r == 1 && c == 2) ? kMnemonicColumn[c] + 1 : kMnemonicColumn[c];
    PutAt(line, column, items[c].mnemonic);
    PutAt(line, kMeaningColumn[c], items[c].meaning);
  }
  return line;
}

void DesignDialogue(ModelContext context) {
  Console& console = context.console;
  ControlCards& cards = context.cards;
  const Configuration& colours = context.configuration;

  console.clearWindow();
  console.write(kTitlePrompt);
  cards.title = console.readTextLine();
  console.blankLine();
  console.writeLine(kResidualPrompt);
  cards.residualFlag = console.askYesDefaultNo() ? 1 : 0;
  console.blankLine();
  cards.NVAL = AskInteger(console, kValuesPrompt, 1, kMaxValues,
                          "The number of values must lie " + Range(1, kMaxValues) + ".");

  const Positions p = AskPositions(console, cards.NVAL);
  const std::array<int16_t, 3> positions = {p.x, p.z, p.w};
  std::array<std::string, 3> texts;
  cards.NTRAN = 0;
  for (int v = 1; v <= 3; ++v) {
    const int16_t position = positions[v - 1];
    if (position == 0) {
      texts[v - 1] = "None";
      continue;
    }
    ++cards.NTRAN;
    cards.entry(v) = Transformation{kOpMoveInput, static_cast<int16_t>(v), position, 0};
    texts[v - 1] = std::to_string(v);
  }
  cards.FIN = kDesignFIN;
  cards.FOUT = kDesignFOUT;

  ShowTransformationScreen(console, colours, texts);
  ShowLegend(console, colours);
  console.screen().setWindow(1, 6, kScreenColumns, 16);
  console.setBackground(colours.background);
  console.setTextColour(colours.foreground);
  AskOwnEntries(context);

  // From here on the window is rows 1..24 for the rest of the program.
  console.screen().setWindow(1, 1, kScreenColumns, 24);
  console.clearWindow();
  const int16_t total = AskTotal(console, cards);
  ++cards.NTRAN;
  cards.NV = static_cast<int16_t>(total + 1);
  cards.entry(cards.NTRAN) = Transformation{kOpMoveInput, cards.NV, p.y, 0};

  console.blankLine();
  cards.NCONS = AskConstantsCount(console, cards);
  console.blankLine();
  if (cards.NCONS > 0) {
    console.promptLine(kConstantsPrompt);
    const std::vector<double> constants = console.answerReals(cards.NCONS);
    for (int k = 1; k <= cards.NCONS; ++k) cards.K(k) = constants[static_cast<size_t>(k - 1)];
  }

  console.write(kStorePrompt);
  if (console.askYesDefaultNo()) {
    bool createdStore = false;
    if (const Refusal refusal = StoreModel(cards, context.files.folder, context.files.modelFileName,
                                           context.files.workFile, &createdStore)) {
      console.writeLine();
      console.writeLine(*refusal);
      console.waitForKey();
    } else if (createdStore) {
      console.writeLine();
      console.writeLine(kNewStoreNotice);
    }
  }
}

}  // namespace regstep

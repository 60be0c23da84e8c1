// The model menu and the model-source menu: every regression run starts here
// with a reset transformation list and leaves with a model that can run, or
// with End of Job.
#include "model/model_menu.hpp"

#include "model/design_dialogue.hpp"
#include "model/model_check.hpp"
#include "model/predefined_models.hpp"
#include "model/stored_models.hpp"

namespace regstep {

namespace {

constexpr int kEndOfJobChoice = 5;
constexpr int kStepwiseChoice = 4;

void ShowModelMenu(Console& console) {
  // Written over whatever the screen holds: the menu does not clear it.
  console.writeAt(8, 10, "Select the model:");
  console.writeLine();
  console.blankLine();
  console.writeLine("      1 - simple regression  ( Y = aX + k )");
  console.writeLine("      2 - multiple regression  ( Y = aX + bZ + ... + k)");
  console.writeLine("      3 - polynomial model ( Y = aX + bX^2 + cX^3 + dX^4 + k )");
  console.writeLine("      4 - stepwise regression");
  console.writeLine("      5 - End of Job");
}

// The model-source menu: waits for 1, 2 or 3, other keys are passed over.
int ModelSource(Console& console) {
  console.clearWindow();
  console.writeAt(4, 8, "Select the model from : ");
  console.writeLine();
  console.blankLine();
  console.writeLine("                    1 - your own design");
  console.writeLine("                    2 - data set");
  console.writeLine("                    3 - your customized model");
  return console.menuChoice({1, 2, 3});
}

// One line saying why, then a wait; the menu comes back on a clear screen.
void ShowRefusal(Console& console, const std::string& line) {
  if (console.screen().cursorColumn() != 1) console.writeLine();
  console.writeMessage(line);
  AwaitKeyForModelMenu(console);
  console.clearWindow();
}

}  // namespace

void AwaitKeyForModelMenu(Console& console) {
  console.write("Press any key to return to the model menu.  ");
  console.waitForKey();
}

bool ModelMenu(ModelContext context) {
  Console& console = context.console;
  for (;;) {
    ResetTransformations(context.cards);
    ShowModelMenu(console);
    const int choice = console.menuChoice();
    if (choice == kEndOfJobChoice) return false;

    Refusal refusal;
    if (choice < kStepwiseChoice) {
      console.clearWindow();
      refusal = PredefinedModel(choice, context);
    } else {
      switch (ModelSource(console)) {
        case 1:
          DesignDialogue(context);
          break;
        case 2:
          console.clearWindow();
          refusal = PredefinedModel(kStepwiseChoice, context);
          break;
        default:
          if (!SelectStoredModel(context)) {
            console.clearWindow();
            continue;
          }
          break;
      }
    }
    if (!refusal) refusal = CheckControlCards(context.cards);
    if (!refusal) return true;
    ShowRefusal(console, *refusal);
  }
}

}  // namespace regstep

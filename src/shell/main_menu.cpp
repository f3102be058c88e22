/*
 * Leads from the title to a chosen screen in steps, each returning the Next value that comes after
 * it. RunFreshMainMenu resets the worksheet and hands over to RunReturningMainMenu, which leaves
 * the pick in session.menuChoice. RunDispatch then turns that number into a screen.
 */
#include "shell/main_menu.h"

#include "app/screen_states.h"
#include "app/session.h"
#include "app/worksheet.h"
#include "ui/screen_helpers.h"
#include "ui/selection_list.h"

namespace qm {

namespace {
constexpr int16_t kSetupChoice = 4;
// The list's own lines are choices 0 to 3. This one lies past them and has no case in RunDispatch,
// so Esc reaches the title screen through the default.
constexpr int16_t kAbortChoice = 5;
}  // namespace

Next RunFreshMainMenu(Display& display, LoanWorksheet& w, const std::string& titleLine) {
  const std::string today = display.console.TodayText();  // mm-dd-yyyy
  // Kept as eight digits without the dashes: 03-09-2024 becomes 03092024.
  w.dueDateText = today.substr(0, 2) + today.substr(3, 2) + today.substr(6, 4);
  w.calculationKind = CalculationKind::None;
  ClearWorkArea(display);
  // Blanked first: a longer heading left on row 4 (a schedule's title) would show through.
  ShowCentered(display, true, 4, titleLine, display.Color(15));
  return Next::ReturningMainMenu;
}

Next RunReturningMainMenu(Session& session) {
  ClearWorkArea(session);
  ShowCentered(session, true, 2, session.companyName, session.Color(14));
  session.console.SetNumLock(0);
  ShowCentered(session, true, 25,
               "\x18\x19=Scroll    [ENTER]=Select    Line #=Select    Alt+S=Setup   <Esc>=Abort",
               session.Color(14));
  ListLayout layout;
  layout.firstRow = 10;
  layout.column = 24;
  layout.textWidth = 30;
  layout.setupKey = true;
  const FieldExit exit = SelectFromList(session, layout, session.mainMenuItems, session.menuChoice);
  if (exit == FieldExit::Quit) return Next::Exit;
  if (exit == FieldExit::Escape) session.menuChoice = kAbortChoice;
  return Next::Dispatch;
}

Next RunDispatch(Display& display, int16_t& menuChoice, EntryLayout& entry) {
  for (auto& prompt : entry.prompts) prompt.clear();
  switch (menuChoice) {
    case 0:
      return Next::StartSpecificLoan;
    case 1:
      return Next::LoanComparison;
    case 2:
      return Next::Depreciation;
    case 3:
      return Next::Exit;
    case kSetupChoice:
      // 4 is no line of the list, so the choice returns to the first line before the menu opens
      // again.
      menuChoice = 0;
      return Next::CompanySetup;
    default:
      menuChoice = 0;
      ClearWorkArea(display);
      return Next::TitleScreen;
  }
}

}  // namespace qm

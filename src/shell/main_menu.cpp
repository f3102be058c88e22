#include "shell/main_menu.h"

#include "app/app.h"
#include "ui/screen_helpers.h"
#include "ui/selection_list.h"

namespace qm {

namespace {
constexpr int16_t kSetupChoice = 4;
constexpr int16_t kAbortChoice = 5;
}  // namespace

Next RunFreshMainMenu(App& app) {
  const std::string today = app.console.TodayText();  // mm-dd-yyyy
  app.worksheet.dueDateText = today.substr(0, 2) + today.substr(3, 2) + today.substr(6, 4);
  app.worksheet.calculationKind = CalculationKind::None;
  ClearWorkArea(app);
  // Blanked first: a longer heading left on row 4 (a schedule's title) would show through.
  ShowCentered(app, true, 4, app.titleLine, app.Color(15));
  return Next::ReturningMainMenu;
}

Next RunReturningMainMenu(App& app) {
  ClearWorkArea(app);
  ShowCentered(app, true, 2, app.companyName, app.Color(14));
  app.console.SetNumLock(0);
  ShowCentered(app, true, 25,
               "\x18\x19=Scroll    [ENTER]=Select    Line #=Select    Alt+S=Setup   <Esc>=Abort",
               app.Color(14));
  ListLayout layout;
  layout.firstRow = 10;
  layout.column = 24;
  layout.textWidth = 30;
  layout.setupKey = true;
  if (SelectFromList(app, layout, app.mainMenuItems, app.menuChoice) == FieldExit::Escape) {
    app.menuChoice = kAbortChoice;
  }
  return Next::Dispatch;
}

Next RunDispatch(App& app) {
  for (auto& prompt : app.entry.prompts) prompt.clear();
  switch (app.menuChoice) {
    case 0:
      return Next::StartSpecificLoan;
    case 1:
      return Next::LoanComparison;
    case 2:
      return Next::Depreciation;
    case 3:
      return Next::Exit;
    case kSetupChoice:
      app.menuChoice = 0;
      return Next::CompanySetup;
    default:
      app.menuChoice = 0;
      ClearWorkArea(app);
      return Next::TitleScreen;
  }
}

}  // namespace qm

#include "loan/report_menu.h"

#include <cstdint>

#include "app/app.h"
#include "loan/schedule_tables.h"
#include "ui/screen_helpers.h"
#include "ui/selection_list.h"

namespace qm {

namespace {

enum ReportChoice : int16_t {
  kDisplay = 0,
  kPrint = 1,
  kReenter = 2,
  kMainMenu = 3,
  kPayoff = 4,
  kExit = 5,
};

}  // namespace

Next BuildTables(App& app) {
  ClearWorkArea(app);
  ShowCentered(app, false, 12, "BUILDING THE TABLES", app.Color(14));
  if (app.worksheet.calculationKind == CalculationKind::Depreciation) {
    BuildDepreciationTable(app, app.depreciation);
  } else {
    ShowLoanTableBuilt(app, app.loan);
  }
  return Next::AfterTables;
}

Next AfterTables(App& app) {
  ClearWorkArea(app);
  if (app.worksheet.calculationKind == CalculationKind::Depreciation) {
    app.scheduleView.top = 1;
    return Next::Schedule;
  }
  return ShowReportMenu(app);
}

Next ShowReportMenu(App& app) {
  // Rows 2 and 4 are blanked first: the payoff table may leave its own texts there.
  ShowCentered(app, true, 2, app.mainMenuItems[0], app.Color(14));
  ShowCentered(app, true, 4, app.titleLine, app.Color(15));
  ShowCentered(app, true, 24, "\x18\x19=Scroll    [ENTER]=Select    Line #=Select    <Esc>=Abort",
               app.Color(15));
  app.console.SetNumLock(0);

  int16_t choice = kDisplay;
  const ListLayout layout{8, 28, 22, {}, false, {}};
  if (SelectFromList(app, layout, app.reportMenuItems, choice) == FieldExit::Escape) {
    return Next::FreshMainMenu;
  }

  switch (choice) {
    case kDisplay:
      return Next::LoanSummary;
    case kPrint:
      app.console.SetNumLock(-1);
      return Next::ClientDetails;
    case kReenter:
      app.console.SetNumLock(-1);
      ClearWorkArea(app);
      return Next::ReenterFigures;
    case kPayoff:
      app.console.SetNumLock(-1);
      ShowCentered(app, true, 2, "Calculate the payoff", app.Color(14));
      ClearWorkArea(app);
      return Next::PayoffTable;
    case kExit:
      return Next::Exit;
    case kMainMenu:
    default:
      return Next::FreshMainMenu;
  }
}

}  // namespace qm

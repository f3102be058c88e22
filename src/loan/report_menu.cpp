/*
 * Takes a calculation from its table build to the operator's next choice. BuildTables hands on to
 * AfterTables, which sends a depreciation to its schedule and opens the menu directly for a loan.
 * Other screens are not called from here: each function names the one to follow in the Next value
 * it returns.
 */
#include "loan/report_menu.h"

#include <cstdint>

#include "app/app.h"
#include "loan/schedule_tables.h"
#include "ui/screen_helpers.h"
#include "ui/selection_list.h"

namespace qm {

namespace {

// The values are zero-based lines of the item list, so their order must match the items passed to
// ShowReportMenu.
enum ReportChoice : int16_t {
  kDisplay = 0,
  kPrint = 1,
  kReenter = 2,
  kMainMenu = 3,
  kPayoff = 4,
  kExit = 5,
};

}  // namespace

Next BuildTables(Display& display, CalculationKind kind, const SolvedLoan& loan,
                 DepreciationFigures& depreciation) {
  ClearWorkArea(display);
  ShowCentered(display, false, 12, "BUILDING THE TABLES", display.Color(14));
  if (kind == CalculationKind::Depreciation) {
    BuildDepreciationTable(display, depreciation);
  } else {
    ShowLoanTableBuilt(display, loan);
  }
  return Next::AfterTables;
}

Next AfterTables(App& app) {
  ClearWorkArea(app);
  if (app.worksheet.calculationKind == CalculationKind::Depreciation) {
    app.scheduleView.top = 1;
    return Next::Schedule;
  }
  return ShowReportMenu(app, app.mainMenuItems[0], app.titleLine, app.reportMenuItems);
}

Next ShowReportMenu(Display& display, const std::string& heading, const std::string& titleLine,
                    std::span<const std::string> items) {
  // Rows 2 and 4 are blanked first: the payoff table may leave its own texts there.
  ShowCentered(display, true, 2, heading, display.Color(14));
  ShowCentered(display, true, 4, titleLine, display.Color(15));
  ShowCentered(display, true, 24,
               "\x18\x19=Scroll    [ENTER]=Select    Line #=Select    <Esc>=Abort",
               display.Color(15));
  // The choices for printing, re-entry and payoff set -1 again before they return; the others
  // leave 0 in place.
  display.console.SetNumLock(0);

  int16_t choice = kDisplay;
  const ListLayout layout{8, 28, 22, {}, false, {}};
  const FieldExit exit = SelectFromList(display, layout, items, choice);
  // Tested before the switch: choice starts as kDisplay, so an abandoned menu could otherwise open
  // the summary.
  if (exit == FieldExit::Quit) return Next::Exit;
  if (exit == FieldExit::Escape) return Next::FreshMainMenu;

  switch (choice) {
    case kDisplay:
      return Next::LoanSummary;
    case kPrint:
      display.console.SetNumLock(-1);
      return Next::ClientDetails;
    case kReenter:
      display.console.SetNumLock(-1);
      ClearWorkArea(display);
      return Next::ReenterFigures;
    case kPayoff:
      display.console.SetNumLock(-1);
      // Replaces the calculation's heading on row 2, which ShowReportMenu draws again when the
      // menu returns.
      ShowCentered(display, true, 2, "Calculate the payoff", display.Color(14));
      ClearWorkArea(display);
      return Next::PayoffTable;
    case kExit:
      return Next::Exit;
    case kMainMenu:
    default:
      return Next::FreshMainMenu;
  }
}

}  // namespace qm

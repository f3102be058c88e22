/*
 * Drives the program as a state machine: a screen runs, returns the Next value of its successor,
 * and RunApp passes that back to RunScreen until it is Next::Exit. What must outlast a screen
 * lives in the one App, handed over whole or in parts. StartUp has to come before the first screen
 * and ExitProgram after the last.
 */
#include "shell/program_loop.h"

#include "app/app.h"
#include "compare/loan_comparison.h"
#include "depreciation/depreciation_entry.h"
#include "loan/loan_calculation.h"
#include "loan/loan_summary.h"
#include "loan/payoff_table.h"
#include "loan/report_menu.h"
#include "loan/schedule_display.h"
#include "printing/client_details_screen.h"
#include "printing/print_run.h"
#include "shell/company_setup.h"
#include "shell/main_menu.h"
#include "shell/startup.h"
#include "shell/title_screen.h"

namespace qm {

namespace {

// Runs one screen to its end. The switch has no default, so a compiler that checks enum switches
// can point out a Next value added without a case.
Next RunScreen(App& app, Next screen) {
  switch (screen) {
    case Next::TitleScreen:
      return RunTitleScreen(app);
    case Next::FreshMainMenu:
      return RunFreshMainMenu(app, app.worksheet, app.titleLine);
    case Next::ReturningMainMenu:
      return RunReturningMainMenu(app);
    case Next::Dispatch:
      return RunDispatch(app, app.menuChoice, app.entry);
    case Next::Exit:
      return Next::Exit;
    case Next::StartSpecificLoan:
      return StartSpecificLoan(app);
    case Next::ReenterFigures:
      return ReenterFigures(app);
    case Next::LoanComparison:
      return RunLoanComparison(app);
    case Next::Depreciation:
      return RunDepreciation(app);
    case Next::BuildTables:
      return BuildTables(app, app.worksheet.calculationKind, app.loan, app.depreciation);
    case Next::AfterTables:
      return AfterTables(app);
    case Next::LoanSummary:
      return ShowLoanSummary(app, app.loan, app.scheduleView);
    case Next::Schedule:
      return ShowSchedule(app);
    case Next::PayoffTable:
      return ShowPayoffTable(app, app.worksheet, app.loan, app.payoff, app.mainMenuItems[0]);
    case Next::ClientDetails:
      return RunClientDetails(app);
    case Next::PrintReport:
      return RunPrintReport(app, app);
    case Next::CompanySetup:
      return RunCompanySetup(app);
  }
  // Reached only by a value outside the cases above; it ends the loop.
  return Next::Exit;
}

}  // namespace

int RunApp(App& app) {
  // A signal or Ctrl+C makes the screens return Next::Exit: it leaves like the menus do.
  Next next = StartUp(app) == Flow::Quit ? Next::Exit : Next::TitleScreen;
  while (next != Next::Exit) next = RunScreen(app, next);
  // Also runs when StartUp quits early. That works because StartUp saves the lock keys before the
  // point where it can return Quit.
  ExitProgram(app);
  return 0;
}

}  // namespace qm

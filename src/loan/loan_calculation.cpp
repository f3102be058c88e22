/*
 * Starts the specific loan's entry, either through the frequency choice or with the frequency
 * kept; both ways draw the entry screen before EnterLoanFigures works on App's worksheet, layout
 * and loan.
 */
#include "loan/loan_calculation.h"

#include "app/app.h"
#include "entry/entry_screen.h"
#include "entry/frequencies.h"
#include "loan/figures_entry.h"
#include "ui/screen_helpers.h"

namespace qm {

Next StartSpecificLoan(App& app) {
  // A value here ends the start before anything is drawn.
  if (const std::optional<Next> left = OpenCalculation(app, CalculationKind::SpecificLoan))
    return *left;
  app.console.SetNumLock(-1);
  ClearWorkArea(app);
  DrawEntryScreen(app, app.worksheet, app.frequencySuffix, app.entry);
  app.console.SetNumLock(-1);
  return EnterLoanFigures(app, app.worksheet, app.entry, app.loan, app.firstPayment);
}

Next ReenterFigures(App& app) {
  DrawEntryScreen(app, app.worksheet, app.frequencySuffix, app.entry);
  return EnterLoanFigures(app, app.worksheet, app.entry, app.loan, app.firstPayment);
}

}  // namespace qm

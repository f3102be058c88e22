#include "loan/actual_payments.h"

#include <cmath>
#include <string>

#include "app/app.h"
#include "console/keys.h"
#include "entry/entry_screen.h"
#include "finance/amortization.h"
#include "finance/calendar.h"
#include "finance/formulas.h"
#include "format/cents.h"
#include "format/number_text.h"
#include "help/help_screens.h"
#include "loan/schedule_tables.h"
#include "loan/solving.h"
#include "loan/typed_loan.h"
#include "ui/date_field_editor.h"
#include "ui/picture_cells.h"
#include "ui/screen_helpers.h"

namespace qm {

namespace {

bool IsMonthlyLoan(const LoanWorksheet& w) {
  return w.calculationKind == CalculationKind::SpecificLoan && w.periodsPerYear == 12;
}

// Back from the date field or the confirmation line into the entry fields.
EntryStep BackToTheFields(App& app, bool fromDate) {
  LoanWorksheet& w = app.worksheet;
  if (w.paymentBlank) {
    ShowCentered(app, true, 24, "", 15);
    return EntryStep::Payment;
  }
  if (fromDate) w.returningFromDueDate = true;
  return EntryStep::BalloonStep;
}

enum class DateOutcome { Accepted, Up, Esc };

DateOutcome EditFirstPaymentDate(App& app) {
  LoanWorksheet& w = app.worksheet;
  ShowCentered(app, true, 25, app.entry.prompts[7], app.Color(15));
  bool refused = false;
  for (;;) {
    app.console.MoveCursor(app.entry.dueDateRow, kValueColumn);
    const FieldExit exit = EditDateField(app, w.dueDateText, HelpOfCalculation(app, app.worksheet));
    const std::string shown = ShownDate(w.dueDateText);
    app.console.PrintAt(shown, app.entry.dueDateRow, kValueColumn, app.Color(15));
    if (exit != FieldExit::Accepted) {
      // The refusal spoke of the date just left.
      if (refused) ShowCentered(app, true, 24, "", app.Color(15));
      return exit == FieldExit::Up ? DateOutcome::Up : DateOutcome::Esc;
    }
    if (const auto date = ReadDisplayDate(shown)) {
      if (!DueDatesFit(date->month, date->year, app.loan.paymentCount)) {
        ShowLastDueDateTooLate(app);
        refused = true;
        continue;
      }
      app.firstPayment = *date;
    }
    ShowCentered(app, true, 24, "", app.Color(15));
    return DateOutcome::Accepted;
  }
}

}  // namespace

EntryStep ComputeActualPayment(App& app) {
  const LoanWorksheet& w = app.worksheet;
  auto solved = SolveLoan(TypedLoanTerms(w));
  if (!solved) {
    // The fields took every figure; a refusal here is the engine's last word on them.
    app.console.Beep();
    return EntryStep::Term;
  }
  app.loan = std::move(*solved);
  // The payment the schedule takes: raised by a cent where the nearest cent would not repay
  // the loan.
  const std::string shown = NumberText(app.loan.payment);
  if (!app.loan.actualPaymentDiffers) {
    PrintPictureAt(app.console.Screen(), shown, "#########.##", 255, app.Color(15), -1,
                   app.entry.paymentRow, kValueColumn - 1);
  } else {
    PrintPictureAt(app.console.Screen(), shown,
                   "Your actual " + w.frequencyName + " payments will be $$#########,.##",
                   app.Color(14), app.Color(15) | 128, -1, 24, 15);
  }
  return EntryStep::ConfirmFigures;
}

EntryStep ConfirmFigures(App& app) {
  LoanWorksheet& w = app.worksheet;
  for (;;) {
    if (IsMonthlyLoan(w)) {
      switch (EditFirstPaymentDate(app)) {
        case DateOutcome::Up:
          return BackToTheFields(app, true);
        case DateOutcome::Esc:
          return EntryStep::Abandon;
        case DateOutcome::Accepted:
          break;
      }
    }
    if (!w.termSolved) app.console.PrintAt(std::string(56, ' '), 24, 13, app.Color(15));
    w.termSolved = false;
    ShowCentered(app, true, 25, "\x18=Scroll    [ENTER]=Continue   <Esc>=Abort", app.Color(15));
    for (;;) {
      std::string key;
      WaitKey(app, key);
      if (key == keys::kEnter) return EntryStep::BuildTables;
      if (key == keys::kEsc) return EntryStep::Abandon;
      if (key == keys::kUp) {
        if (IsMonthlyLoan(w)) break;  // the date field again
        return BackToTheFields(app, false);
      }
    }
  }
}

}  // namespace qm

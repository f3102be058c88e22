/*
 * Solves the payment of a loan whose other figures have been typed, then holds the operator on the
 * confirmation line until the figures are accepted, abandoned or reopened. The solved loan passes
 * from ComputeActualPayment to ConfirmFigures in the caller's SolvedLoan, whose payment count
 * limits how late the first payment date may be. Both functions return the next EntryStep instead
 * of calling it, and the way back into the fields is steered by flags kept in the worksheet.
 */
#include "loan/actual_payments.h"

#include <cmath>
#include <string>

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
#include "ui/display.h"
#include "ui/picture_cells.h"
#include "ui/screen_helpers.h"

namespace qm {

namespace {

bool IsMonthlyLoan(const LoanWorksheet& w) {
  return w.calculationKind == CalculationKind::SpecificLoan &&
         FrequencyOfPeriods(w.periodsPerYear).hasDueDates;
}

// Back from the date field or the confirmation line into the entry fields.
EntryStep BackToTheFields(Display& display, LoanWorksheet& w, bool fromDate) {
  if (w.paymentBlank) {
    ShowCentered(display, true, 24, "", 15);
    return EntryStep::Payment;
  }
  // RunBalloonStep reads and clears this flag: with a figure unknown, it then goes to the term
  // field instead of the payment field.
  if (fromDate) w.returningFromDueDate = true;
  return EntryStep::BalloonStep;
}

enum class DateOutcome { Accepted, Up, Esc, Quit };

DateOutcome EditFirstPaymentDate(Display& display, LoanWorksheet& w, const EntryLayout& layout,
                                 int paymentCount, CalendarDate& firstPayment) {
  ShowCentered(display, true, 25, layout.prompts[7], display.Color(15));
  bool refused = false;
  for (;;) {
    display.console.MoveCursor(layout.dueDateRow, kValueColumn);
    const FieldExit exit = EditDateField(display, w.dueDateText, HelpOfCalculation(display, w));
    if (exit == FieldExit::Quit) return DateOutcome::Quit;
    // The same normalised text is printed and then read back below, so the date taken is the one
    // on the screen.
    const std::string shown = ShownDate(w.dueDateText);
    display.console.PrintAt(shown, layout.dueDateRow, kValueColumn, display.Color(15));
    if (exit != FieldExit::Accepted) {
      // The refusal spoke of the date just left.
      if (refused) ShowCentered(display, true, 24, "", display.Color(15));
      return exit == FieldExit::Up ? DateOutcome::Up : DateOutcome::Esc;
    }
    if (const auto date = ReadDisplayDate(shown)) {
      // The check needs the payment count as well as the date, since a longer loan must start
      // earlier for its last payment to fit. A refused date stays in w.dueDateText to be edited
      // again.
      if (!DueDatesFit(date->month, date->year, paymentCount)) {
        ShowLastDueDateTooLate(display);
        refused = true;
        continue;
      }
      firstPayment = *date;
    }
    ShowCentered(display, true, 24, "", display.Color(15));
    return DateOutcome::Accepted;
  }
}

}  // namespace

EntryStep ComputeActualPayment(Display& display, const LoanWorksheet& w, const EntryLayout& layout,
                               SolvedLoan& loan) {
  auto solved = SolveLoan(TypedLoanTerms(w));
  if (!solved) {
    // The fields took every figure; a refusal here is the engine's last word on them.
    display.console.Beep();
    return EntryStep::Term;
  }
  // The caller's loan is replaced only here, after the solving succeeded; a refusal above leaves
  // it as it was.
  loan = std::move(*solved);
  // The payment the schedule takes: raised by a cent where the nearest cent would not repay
  // the loan.
  const std::string shown = NumberText(loan.payment);
  if (!loan.actualPaymentDiffers) {
    PrintPictureAt(display.console.Screen(), shown, "#########.##", 255, display.Color(15), -1,
                   layout.paymentRow, kValueColumn - 1);
  } else {
    PrintPictureAt(display.console.Screen(), shown,
                   "Your actual " + w.frequencyName + " payments will be $$#########,.##",
                   display.Color(14), display.Color(15) | 128, -1, 24, 15);
  }
  return EntryStep::ConfirmFigures;
}

EntryStep ConfirmFigures(Display& display, LoanWorksheet& w, const EntryLayout& layout,
                         const SolvedLoan& loan, CalendarDate& firstPayment) {
  // Each pass takes the date, for a monthly loan, and then the confirmation key.
  for (;;) {
    if (IsMonthlyLoan(w)) {
      switch (EditFirstPaymentDate(display, w, layout, loan.paymentCount, firstPayment)) {
        case DateOutcome::Up:
          return BackToTheFields(display, w, true);
        case DateOutcome::Esc:
          return EntryStep::Abandon;
        case DateOutcome::Quit:
          return EntryStep::Quit;
        case DateOutcome::Accepted:
          break;
      }
    }
    // After RunPayment has marked a solved term, this wipe is skipped once; dropping the flag
    // makes a later pass wipe row 24 again.
    if (!w.termSolved) display.console.PrintAt(std::string(56, ' '), 24, 13, display.Color(15));
    w.termSolved = false;
    ShowCentered(display, true, 25, "\x18=Scroll    [ENTER]=Continue   <Esc>=Abort",
                 display.Color(15));
    for (;;) {
      std::string key;
      if (WaitKey(display, key) == Flow::Quit) return EntryStep::Quit;
      if (key == keys::kEnter) return EntryStep::BuildTables;
      if (key == keys::kEsc) return EntryStep::Abandon;
      if (key == keys::kUp) {
        // Leaves only the key loop, so the outer loop opens the date editor again.
        if (IsMonthlyLoan(w)) break;  // the date field again
        return BackToTheFields(display, w, false);
      }
    }
  }
}

}  // namespace qm

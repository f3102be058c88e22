#include "loan/figures_entry.h"

#include <optional>
#include <string>

#include "app/app.h"
#include "console/cell_screen.h"
#include "entry/entry_field.h"
#include "entry/entry_screen.h"
#include "finance/loan_solution.h"
#include "finance/loan_terms.h"
#include "format/number_text.h"
#include "loan/actual_payments.h"
#include "loan/solving.h"
#include "loan/typed_loan.h"
#include "ui/screen_helpers.h"

namespace qm {

namespace {

const LoanFieldSpec& SpecOf(LoanField field) {
  return kLoanFields[static_cast<size_t>(field)];
}

// Steps 1 to 3 of a field: the cleared value, the prompt and, for the amount, the help hint.
void OpenField(App& app, LoanField field) {
  const int row = FieldRow(app, field);
  app.console.PrintAt(std::string(15, ' '), row, kValueColumn, app.Color(15));
  ShowCentered(app, true, 25, app.entry.prompts[static_cast<size_t>(field)], app.Color(15));
  if (field == LoanField::Amount) ShowCentered(app, true, 24, "? for HELP", app.Color(12));
}

// Steps 4 to 6: the edit of the field's text in its own width.
FieldExit EditOwnField(App& app, LoanField field, int wipeWidth = 0) {
  return EditField(app, field, SpecOf(field).width, wipeWidth);
}

// Clears the balloon: its text and its cells.
void ClearBalloon(App& app) {
  app.worksheet.balloonText.clear();
  app.console.PrintAt(std::string(7, ' '), app.entry.balloonRow, kValueColumn, app.Color(15));
}

// The engine's refusal of the figures up to a field, as the field shows it: too many unknowns on
// row 25, fees that leave nothing financed on row 24, anything else a beep. True when the field
// must be edited again.
bool RefusedUpTo(App& app, LoanField field) {
  const std::optional<LoanRefusal> refusal =
      RefusalOfFiguresUpTo(TypedLoanTerms(app.worksheet), field);
  if (!refusal) return false;
  if (refusal->reason == LoanRefusal::Reason::TooManyUnknowns) {
    ShowTooManyUnknowns(app);
  } else if (refusal->reason == LoanRefusal::Reason::NothingFinanced) {
    ShowNothingFinanced(app, refusal->amountFinanced);
  } else {
    app.console.Beep();
  }
  return true;
}

EntryStep RunAmount(App& app) {
  LoanWorksheet& w = app.worksheet;
  OpenField(app, LoanField::Amount);
  for (;;) {
    w.amountUnknown = false;
    app.console.ShowCursor();
    const FieldExit exit = EditOwnField(app, LoanField::Amount);
    if (exit == FieldExit::Up) return EntryStep::Amount;
    if (exit == FieldExit::Escape) return EntryStep::Abandon;
    w.amountUnknown = UnknownsOf(TypedLoanTerms(w)).amount;
    if (w.amountUnknown) return EntryStep::Rate;
    if (RefusedUpTo(app, LoanField::Amount)) continue;
    return EntryStep::Points;
  }
}

EntryStep RunPoints(App& app) {
  OpenField(app, LoanField::Points);
  for (;;) {
    const FieldExit exit = EditOwnField(app, LoanField::Points);
    if (exit == FieldExit::Up) return EntryStep::Amount;
    if (exit == FieldExit::Escape) return EntryStep::Abandon;
    if (RefusedUpTo(app, LoanField::Points)) continue;
    return EntryStep::Fees;
  }
}

EntryStep RunFees(App& app) {
  OpenField(app, LoanField::Fees);
  // A refusal's message replaces the help hint on row 24 until the field is left.
  bool refused = false;
  for (;;) {
    const FieldExit exit = EditOwnField(app, LoanField::Fees);
    if (exit == FieldExit::Escape) return EntryStep::Abandon;
    if (exit == FieldExit::Accepted && RefusedUpTo(app, LoanField::Fees)) {
      refused = true;
      continue;
    }
    if (refused) ShowCentered(app, true, 24, "? for HELP", app.Color(12));
    return exit == FieldExit::Up ? EntryStep::Points : EntryStep::Rate;
  }
}

EntryStep RunRate(App& app) {
  LoanWorksheet& w = app.worksheet;
  OpenField(app, LoanField::Rate);
  for (;;) {
    w.rateUnknown = false;
    const FieldExit exit = EditOwnField(app, LoanField::Rate);
    if (exit == FieldExit::Up) return w.amountUnknown ? EntryStep::Amount : EntryStep::Fees;
    if (exit == FieldExit::Escape) return EntryStep::Abandon;
    w.rateUnknown = UnknownsOf(TypedLoanTerms(w)).rate;
    if (RefusedUpTo(app, LoanField::Rate)) continue;
    return EntryStep::Term;
  }
}

EntryStep RunTerm(App& app) {
  LoanWorksheet& w = app.worksheet;
  OpenField(app, LoanField::Term);
  for (;;) {
    w.termUnknown = false;
    ClearBalloon(app);
    const FieldExit exit = EditOwnField(app, LoanField::Term, 15);
    if (!w.termText.empty()) {
      const auto years = static_cast<float>(NumberValue(w.termText));
      if (const std::optional<int16_t> count = PaymentCountOfTerm(w.periodsPerYear, years)) {
        app.console.PrintAt(std::to_string(*count) + " " + w.periodPlural, app.entry.termRow,
                            kValueColumn, app.Color(15));
      }
    }
    if (exit == FieldExit::Up) return EntryStep::Rate;
    if (exit == FieldExit::Escape) return EntryStep::Abandon;
    w.termUnknown = UnknownsOf(TypedLoanTerms(w)).term;
    if (RefusedUpTo(app, LoanField::Term)) continue;
    return EntryStep::BalloonStep;
  }
}

EntryStep RunBalloonStep(App& app) {
  LoanWorksheet& w = app.worksheet;
  const int unknowns =
      (w.amountUnknown ? 1 : 0) + (w.rateUnknown ? 1 : 0) + (w.termUnknown ? 1 : 0);
  const bool returning = w.returningFromDueDate;
  w.returningFromDueDate = false;
  if (unknowns == 0) return EntryStep::Balloon;
  return returning ? EntryStep::Term : EntryStep::Payment;
}

EntryStep RunBalloon(App& app) {
  OpenField(app, LoanField::Balloon);
  for (;;) {
    const FieldExit exit = EditOwnField(app, LoanField::Balloon);
    if (exit == FieldExit::Up) return EntryStep::Term;
    if (exit == FieldExit::Escape) return EntryStep::Abandon;
    if (RefusedUpTo(app, LoanField::Balloon)) continue;
    return EntryStep::ComputeActualPayment;
  }
}

EntryStep RunPayment(App& app, bool open) {
  LoanWorksheet& w = app.worksheet;
  if (open) OpenField(app, LoanField::Payment);
  for (;;) {
    w.paymentBlank = false;
    ClearBalloon(app);
    const FieldExit exit = EditOwnField(app, LoanField::Payment, 15);
    if (exit == FieldExit::Up) return EntryStep::Term;
    if (exit == FieldExit::Escape) return EntryStep::Abandon;
    w.paymentBlank = w.paymentText.empty();
    if (w.paymentBlank) {
      // A loan with an unknown needs its payment: the engine says what is missing.
      w.paymentEntered = false;
      const auto solved = SolveLoan(TypedLoanTerms(w));
      if (solved) return EntryStep::SolveUnknown;
      if (solved.error().reason == LoanRefusal::Reason::TooManyUnknowns) {
        ShowTooManyUnknowns(app);
        return w.amountUnknown ? EntryStep::Amount : EntryStep::Term;
      }
      ShowMinimumPayment(app, solved.error().minimum, true);
      continue;
    }
    w.paymentEntered = true;
    w.termSolved = w.termUnknown;
    return EntryStep::SolveUnknown;
  }
}

}  // namespace

Next RunEntrySteps(App& app, EntryStep step) {
  for (;;) {
    switch (step) {
      case EntryStep::Amount:
        step = RunAmount(app);
        break;
      case EntryStep::Points:
        step = RunPoints(app);
        break;
      case EntryStep::Fees:
        step = RunFees(app);
        break;
      case EntryStep::Rate:
        step = RunRate(app);
        break;
      case EntryStep::Term:
        step = RunTerm(app);
        break;
      case EntryStep::BalloonStep:
        step = RunBalloonStep(app);
        break;
      case EntryStep::Balloon:
        step = RunBalloon(app);
        break;
      case EntryStep::Payment:
        step = RunPayment(app, true);
        break;
      case EntryStep::PaymentAgain:
        step = RunPayment(app, false);
        break;
      case EntryStep::SolveUnknown:
        step = SolveUnknownFigure(app);
        break;
      case EntryStep::ComputeActualPayment:
        step = ComputeActualPayment(app);
        break;
      case EntryStep::ConfirmFigures:
        step = ConfirmFigures(app);
        break;
      case EntryStep::BuildTables:
        return Next::BuildTables;
      case EntryStep::Abandon:
        return Next::StartSpecificLoan;
    }
  }
}

Next EnterLoanFigures(App& app) {
  app.worksheet.paymentEntered = false;
  app.loan = SolvedLoan{};
  return RunEntrySteps(app, EntryStep::Amount);
}

}  // namespace qm

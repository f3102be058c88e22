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

// Clears the balloon: the figure, its text and its cells.
void ClearBalloon(App& app) {
  LoanWorksheet& w = app.worksheet;
  w.balloonPayment = 0;
  w.balloonText.clear();
  app.console.PrintAt(std::string(7, ' '), app.entry.balloonRow, kValueColumn, app.Color(15));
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
    w.netAmount = NumberValue(w.amountText);
    if (w.netAmount == 0) {
      w.balloonPayment = 0;
      w.amountFinanced = 0;
      w.loanFees = 0;
      w.amountUnknown = true;
      return EntryStep::Rate;
    }
    if (w.netAmount < 0) {
      app.console.Beep();
      continue;
    }
    return EntryStep::Points;
  }
}

EntryStep RunPoints(App& app) {
  LoanWorksheet& w = app.worksheet;
  OpenField(app, LoanField::Points);
  for (;;) {
    const FieldExit exit = EditOwnField(app, LoanField::Points);
    if (exit == FieldExit::Up) return EntryStep::Amount;
    if (exit == FieldExit::Escape) return EntryStep::Abandon;
    w.pointsFactor = PointsFactorOf(NumberValue(w.pointsText));
    if (!PointsFactorAllowed(w.pointsFactor)) {
      app.console.Beep();
      continue;
    }
    return EntryStep::Fees;
  }
}

EntryStep RunFees(App& app) {
  LoanWorksheet& w = app.worksheet;
  OpenField(app, LoanField::Fees);
  const FieldExit exit = EditOwnField(app, LoanField::Fees);
  if (exit == FieldExit::Up) return EntryStep::Points;
  if (exit == FieldExit::Escape) return EntryStep::Abandon;
  w.additionalFees = static_cast<float>(NumberValue(w.feesText));
  w.loanFees = LoanFeesOf(NumberValue(w.pointsText), w.netAmount, w.additionalFees);
  w.amountFinanced = w.netAmount + w.loanFees;
  return EntryStep::Rate;
}

EntryStep RunRate(App& app) {
  LoanWorksheet& w = app.worksheet;
  OpenField(app, LoanField::Rate);
  for (;;) {
    w.rateUnknown = false;
    const FieldExit exit = EditOwnField(app, LoanField::Rate);
    if (exit == FieldExit::Up) return w.amountUnknown ? EntryStep::Amount : EntryStep::Fees;
    if (exit == FieldExit::Escape) return EntryStep::Abandon;
    w.annualRate = static_cast<float>(NumberValue(w.rateText));
    if (w.annualRate == 0.0f) {
      w.balloonPayment = 0;
      w.rateUnknown = true;
      if (w.amountUnknown) {
        ShowTooManyUnknowns(app);
        continue;
      }
      return EntryStep::Term;
    }
    if (!AnnualRateAllowed(w.annualRate)) {
      app.console.Beep();
      continue;
    }
    w.periodicRate = PeriodicRateOf(static_cast<double>(w.annualRate), w.periodsPerYear);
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
    std::optional<int16_t> count;
    if (!w.termText.empty()) {
      w.termYears = static_cast<float>(NumberValue(w.termText));
      count = PaymentCountOfTerm(w.periodsPerYear, w.termYears);
      if (count) {
        w.paymentCount = *count;
        app.console.PrintAt(std::to_string(*count) + " " + w.periodPlural, app.entry.termRow,
                            kValueColumn, app.Color(15));
      }
    }
    if (exit == FieldExit::Up) return EntryStep::Rate;
    if (exit == FieldExit::Escape) return EntryStep::Abandon;
    if (w.termText.empty()) {
      w.balloonPayment = 0;
      w.termUnknown = true;
      if (w.amountUnknown || w.rateUnknown) {
        ShowTooManyUnknowns(app);
        continue;
      }
      return EntryStep::BalloonStep;
    }
    if (!TermAllowed(w.termYears, count)) {
      app.console.Beep();
      continue;
    }
    w.searchPaymentCount = w.paymentCount;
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
  LoanWorksheet& w = app.worksheet;
  OpenField(app, LoanField::Balloon);
  for (;;) {
    const FieldExit exit = EditOwnField(app, LoanField::Balloon);
    if (exit == FieldExit::Up) return EntryStep::Term;
    if (exit == FieldExit::Escape) return EntryStep::Abandon;
    w.balloonPayment = NumberValue(w.balloonText);
    if (w.balloonPayment > w.amountFinanced) {
      app.console.Beep();
      continue;
    }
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
    const double perPayment = w.paymentCount > 0 ? w.amountFinanced / w.paymentCount : 0.0;
    if (w.paymentText.empty()) w.paymentBlank = true;
    if (w.paymentBlank && w.amountUnknown) {
      ShowTooManyUnknowns(app);
      return EntryStep::Amount;
    }
    if (w.paymentBlank && w.termUnknown) {
      ShowTooManyUnknowns(app);
      return EntryStep::Term;
    }
    if (w.paymentBlank && w.rateUnknown) {
      ShowMinimumPayment(app, EvenShareMinimum(w.amountFinanced, w.paymentCount), true);
      continue;
    }
    w.enteredPayment = NumberValue(w.paymentText);
    w.payment = w.enteredPayment;
    w.termSolved = false;
    if (w.termUnknown) {
      w.termSolved = true;
      return EntryStep::SolveUnknown;
    }
    if (perPayment > w.enteredPayment) {
      ShowMinimumPayment(app, EvenShareMinimum(w.amountFinanced, w.paymentCount), true);
      continue;
    }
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
  LoanWorksheet& w = app.worksheet;
  w.enteredPayment = 0;
  w.amountFinanced = 0;
  w.netAmount = 0;
  w.payment = 0;
  w.periodicRate = 0;
  w.additionalFees = 0;
  w.enteredPaymentSingle = 0;
  w.pointsFactor = 0;
  w.termYears = 0;
  w.paymentCount = 0;
  return RunEntrySteps(app, EntryStep::Amount);
}

}  // namespace qm

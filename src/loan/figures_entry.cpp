/*
 * Runs the typing of a specific loan's figures as a chain of steps: RunEntrySteps calls the
 * function of the current EntryStep and takes the step it returns as the next. A field's function
 * edits its text in the worksheet and, where the engine's check refuses the figures so far, keeps
 * the operator on that field. The unknown flags set by the amount, rate and term choose the route:
 * with none set the balloon is asked and the payment computed, otherwise a payment is asked and
 * the unknown solved. The caller's loan and first payment date are handed to the solving and
 * confirming steps.
 */
#include "loan/figures_entry.h"

#include <optional>
#include <string>

#include "console/cell_screen.h"
#include "entry/entry_field.h"
#include "entry/entry_screen.h"
#include "finance/loan_solution.h"
#include "finance/loan_terms.h"
#include "format/number_text.h"
#include "loan/actual_payments.h"
#include "loan/solving.h"
#include "loan/typed_loan.h"
#include "ui/display.h"
#include "ui/screen_helpers.h"

namespace qm {

namespace {

// The enum value is the index, so the order of kLoanFields has to follow that of LoanField;
// layout.prompts is indexed the same way.
const LoanFieldSpec& SpecOf(LoanField field) {
  return kLoanFields[static_cast<size_t>(field)];
}

// Steps 1 to 3 of a field: the cleared value, the prompt and, for the amount, the help hint.
void OpenField(Display& display, const EntryLayout& layout, LoanField field) {
  const int row = FieldRow(layout, field);
  // Only the cells are blanked. The field's text stays in the worksheet, so it is still there when
  // the operator comes back with Up.
  display.console.PrintAt(std::string(15, ' '), row, kValueColumn, display.Color(15));
  ShowCentered(display, true, 25, layout.prompts[static_cast<size_t>(field)], display.Color(15));
  if (field == LoanField::Amount) ShowCentered(display, true, 24, "? for HELP", display.Color(12));
}

// Steps 4 to 6: the edit of the field's text in its own width.
FieldExit EditOwnField(Display& display, LoanWorksheet& w, const EntryLayout& layout,
                       LoanField field, int wipeWidth = 0) {
  return EditField(display, w, layout, field, SpecOf(field).width, wipeWidth);
}

// Clears the balloon: its text and its cells.
void ClearBalloon(Display& display, LoanWorksheet& w, const EntryLayout& layout) {
  // The term and payment steps call this on every pass of their loops, so a balloon typed earlier
  // does not stay behind when the figures it went with are being changed.
  w.balloonText.clear();
  display.console.PrintAt(std::string(7, ' '), layout.balloonRow, kValueColumn, display.Color(15));
}

// Quit can come only from the message about too many unknowns, the one refusal here whose display
// reports a Flow.
enum class Refused { No, EditAgain, Quit };

// The engine's refusal of the figures up to a field, as the field shows it: too many unknowns on
// row 25, fees that leave nothing financed on row 24, anything else a beep. EditAgain when the
// field must be edited again.
Refused RefusedUpTo(Display& display, const LoanWorksheet& w, LoanField field) {
  // The terms are built afresh from w on each call, so an edit counts as soon as its text is in
  // the worksheet.
  const std::optional<LoanRefusal> refusal = RefusalOfFiguresUpTo(TypedLoanTerms(w), field);
  if (!refusal) return Refused::No;
  if (refusal->reason == LoanRefusal::Reason::TooManyUnknowns) {
    if (ShowTooManyUnknowns(display) == Flow::Quit) return Refused::Quit;
  } else if (refusal->reason == LoanRefusal::Reason::NothingFinanced) {
    ShowNothingFinanced(display, refusal->amountFinanced);
  } else {
    display.console.Beep();
  }
  return Refused::EditAgain;
}

EntryStep RunAmount(Display& display, LoanWorksheet& w, const EntryLayout& layout) {
  OpenField(display, layout, LoanField::Amount);
  for (;;) {
    // Cleared before each edit, so that leaving by Up or Esc does not keep the flag of an earlier
    // pass.
    w.amountUnknown = false;
    display.console.ShowCursor();
    const FieldExit exit = EditOwnField(display, w, layout, LoanField::Amount);
    if (exit == FieldExit::Quit) return EntryStep::Quit;
    // There is no field above the amount, so Up opens this one again, with its prompt and help
    // hint redrawn.
    if (exit == FieldExit::Up) return EntryStep::Amount;
    if (exit == FieldExit::Escape) return EntryStep::Abandon;
    w.amountUnknown = UnknownsOf(TypedLoanTerms(w)).amount;
    // An unknown amount skips the points and fees, and with them the check below. RunRate mirrors
    // this: its Up returns to the amount instead of the fees.
    if (w.amountUnknown) return EntryStep::Rate;
    const Refused refused = RefusedUpTo(display, w, LoanField::Amount);
    if (refused == Refused::Quit) return EntryStep::Quit;
    if (refused == Refused::EditAgain) continue;
    return EntryStep::Points;
  }
}

EntryStep RunPoints(Display& display, LoanWorksheet& w, const EntryLayout& layout) {
  OpenField(display, layout, LoanField::Points);
  for (;;) {
    const FieldExit exit = EditOwnField(display, w, layout, LoanField::Points);
    if (exit == FieldExit::Quit) return EntryStep::Quit;
    if (exit == FieldExit::Up) return EntryStep::Amount;
    if (exit == FieldExit::Escape) return EntryStep::Abandon;
    const Refused refused = RefusedUpTo(display, w, LoanField::Points);
    if (refused == Refused::Quit) return EntryStep::Quit;
    // The loop edits again without calling OpenField, so the prompt is not printed over the
    // refusal's message.
    if (refused == Refused::EditAgain) continue;
    return EntryStep::Fees;
  }
}

EntryStep RunFees(Display& display, LoanWorksheet& w, const EntryLayout& layout) {
  OpenField(display, layout, LoanField::Fees);
  // A refusal's message replaces the help hint on row 24 until the field is left.
  bool refused = false;
  for (;;) {
    const FieldExit exit = EditOwnField(display, w, layout, LoanField::Fees);
    if (exit == FieldExit::Quit) return EntryStep::Quit;
    if (exit == FieldExit::Escape) return EntryStep::Abandon;
    // Only an accepted entry is checked; Up may leave the field with fees the engine would refuse.
    if (exit == FieldExit::Accepted) {
      const Refused refusedNow = RefusedUpTo(display, w, LoanField::Fees);
      if (refusedNow == Refused::Quit) return EntryStep::Quit;
      if (refusedNow == Refused::EditAgain) {
        refused = true;
        continue;
      }
    }
    // Reached by Up and by an accepted entry alike, so the hint comes back whichever way the field
    // is left, except by Esc or Quit.
    if (refused) ShowCentered(display, true, 24, "? for HELP", display.Color(12));
    return exit == FieldExit::Up ? EntryStep::Points : EntryStep::Rate;
  }
}

EntryStep RunRate(Display& display, LoanWorksheet& w, const EntryLayout& layout) {
  OpenField(display, layout, LoanField::Rate);
  for (;;) {
    w.rateUnknown = false;
    const FieldExit exit = EditOwnField(display, w, layout, LoanField::Rate);
    if (exit == FieldExit::Quit) return EntryStep::Quit;
    if (exit == FieldExit::Up) return w.amountUnknown ? EntryStep::Amount : EntryStep::Fees;
    if (exit == FieldExit::Escape) return EntryStep::Abandon;
    // RunBalloonStep counts this flag later, so it has to be settled before the field is left for
    // the term.
    w.rateUnknown = UnknownsOf(TypedLoanTerms(w)).rate;
    const Refused refused = RefusedUpTo(display, w, LoanField::Rate);
    if (refused == Refused::Quit) return EntryStep::Quit;
    if (refused == Refused::EditAgain) continue;
    return EntryStep::Term;
  }
}

EntryStep RunTerm(Display& display, LoanWorksheet& w, const EntryLayout& layout) {
  OpenField(display, layout, LoanField::Term);
  for (;;) {
    w.termUnknown = false;
    // A payment count solved earlier belonged to the old term and must not outlive a new edit of
    // it.
    w.solvedPaymentCount = 0;
    ClearBalloon(display, w, layout);
    // The wipe of 15 cells removes the count and period word printed below by an earlier pass,
    // which can be wider than the field.
    const FieldExit exit = EditOwnField(display, w, layout, LoanField::Term, 15);
    if (exit == FieldExit::Quit) return EntryStep::Quit;
    // Runs before Up and Esc are looked at, so the count replaces the typed years on those exits
    // too. A count of 360 prints as "360 " followed by w.periodPlural; when no count can be
    // formed, nothing is printed over the field.
    if (!w.termText.empty()) {
      const auto years = static_cast<float>(NumberValue(w.termText));
      if (const std::optional<int16_t> count = PaymentCountOfTerm(w.periodsPerYear, years)) {
        display.console.PrintAt(std::to_string(*count) + " " + w.periodPlural, layout.termRow,
                                kValueColumn, display.Color(15));
      }
    }
    if (exit == FieldExit::Up) return EntryStep::Rate;
    if (exit == FieldExit::Escape) return EntryStep::Abandon;
    w.termUnknown = UnknownsOf(TypedLoanTerms(w)).term;
    const Refused refused = RefusedUpTo(display, w, LoanField::Term);
    if (refused == Refused::Quit) return EntryStep::Quit;
    if (refused == Refused::EditAgain) continue;
    return EntryStep::BalloonStep;
  }
}

// Chooses the field after the term, and also serves as the way back from the confirmation. With no
// unknown it is the balloon in both directions. With the rate unknown, for example, coming from
// the term leads to the payment, while coming back from the date field leads to the term.
EntryStep RunBalloonStep(LoanWorksheet& w) {
  const int unknowns =
      (w.amountUnknown ? 1 : 0) + (w.rateUnknown ? 1 : 0) + (w.termUnknown ? 1 : 0);
  const bool returning = w.returningFromDueDate;
  // The flag is good for one use; left set, it would send the next forward pass back to the term.
  w.returningFromDueDate = false;
  if (unknowns == 0) return EntryStep::Balloon;
  return returning ? EntryStep::Term : EntryStep::Payment;
}

EntryStep RunBalloon(Display& display, LoanWorksheet& w, const EntryLayout& layout) {
  OpenField(display, layout, LoanField::Balloon);
  for (;;) {
    const FieldExit exit = EditOwnField(display, w, layout, LoanField::Balloon);
    if (exit == FieldExit::Quit) return EntryStep::Quit;
    if (exit == FieldExit::Up) return EntryStep::Term;
    if (exit == FieldExit::Escape) return EntryStep::Abandon;
    const Refused refused = RefusedUpTo(display, w, LoanField::Balloon);
    if (refused == Refused::Quit) return EntryStep::Quit;
    if (refused == Refused::EditAgain) continue;
    return EntryStep::ComputeActualPayment;
  }
}

EntryStep RunPayment(Display& display, LoanWorksheet& w, const EntryLayout& layout, bool open) {
  // PaymentAgain arrives with open false, so whatever stands on the prompt row is left there for
  // the new edit.
  if (open) OpenField(display, layout, LoanField::Payment);
  for (;;) {
    w.paymentBlank = false;
    ClearBalloon(display, w, layout);
    const FieldExit exit = EditOwnField(display, w, layout, LoanField::Payment, 15);
    if (exit == FieldExit::Quit) return EntryStep::Quit;
    if (exit == FieldExit::Up) return EntryStep::Term;
    if (exit == FieldExit::Escape) return EntryStep::Abandon;
    // The payment is required; the solving refuses an empty one.
    w.paymentBlank = w.paymentText.empty();
    w.paymentEntered = !w.paymentBlank;
    // ConfirmFigures reads this to spare row 24 once. It takes both an unknown term and a typed
    // payment, as the term cannot be solved from an empty one.
    w.termSolved = w.termUnknown && w.paymentEntered;
    return EntryStep::SolveUnknown;
  }
}

Next RunEntrySteps(Display& display, LoanWorksheet& w, const EntryLayout& layout, SolvedLoan& loan,
                   CalendarDate& firstPayment, EntryStep step) {
  // Only BuildTables, Abandon and Quit leave the loop; the other cases store the step that follows
  // and go round again. A new EntryStep needs a case here, or the loop would spin on it without
  // end.
  for (;;) {
    switch (step) {
      case EntryStep::Amount:
        step = RunAmount(display, w, layout);
        break;
      case EntryStep::Points:
        step = RunPoints(display, w, layout);
        break;
      case EntryStep::Fees:
        step = RunFees(display, w, layout);
        break;
      case EntryStep::Rate:
        step = RunRate(display, w, layout);
        break;
      case EntryStep::Term:
        step = RunTerm(display, w, layout);
        break;
      case EntryStep::BalloonStep:
        step = RunBalloonStep(w);
        break;
      case EntryStep::Balloon:
        step = RunBalloon(display, w, layout);
        break;
      case EntryStep::Payment:
        step = RunPayment(display, w, layout, true);
        break;
      case EntryStep::PaymentAgain:
        step = RunPayment(display, w, layout, false);
        break;
      case EntryStep::SolveUnknown:
        step = SolveUnknownFigure(display, w, layout, loan);
        break;
      case EntryStep::ComputeActualPayment:
        step = ComputeActualPayment(display, w, layout, loan);
        break;
      case EntryStep::ConfirmFigures:
        step = ConfirmFigures(display, w, layout, loan, firstPayment);
        break;
      case EntryStep::BuildTables:
        return Next::BuildTables;
      case EntryStep::Abandon:
        // Esc goes back to the start of the calculation, where the frequency is chosen again, and
        // not merely to the amount field.
        return Next::StartSpecificLoan;
      case EntryStep::Quit:
        return Next::Exit;
    }
  }
}

}  // namespace

Next EnterLoanFigures(Display& display, LoanWorksheet& w, const EntryLayout& layout,
                      SolvedLoan& loan, CalendarDate& firstPayment) {
  w.paymentEntered = false;
  w.solvedPaymentCount = 0;
  // Drops the solution of an earlier run before any step can read it. The field texts and
  // firstPayment are not reset at this point.
  loan = SolvedLoan{};
  return RunEntrySteps(display, w, layout, loan, firstPayment, EntryStep::Amount);
}

}  // namespace qm

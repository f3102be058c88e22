#include "loan/solving.h"

#include <string>

#include "entry/entry_screen.h"
#include "finance/calendar.h"
#include "finance/loan_solution.h"
#include "finance/loan_terms.h"
#include "format/number_text.h"
#include "loan/typed_loan.h"
#include "ui/display.h"
#include "ui/picture_cells.h"
#include "ui/screen_helpers.h"

namespace qm {

namespace {

void WritePicture(Display& display, const std::string& number, std::string_view picture,
                  int labelAttribute, int numberAttribute, int row, int column) {
  PrintPictureAt(display.console.Screen(), number, picture, labelAttribute, numberAttribute, -1,
                 row, column);
}

// A refusal's reason on row 24, laid out like the minimum payment message: 56 cells from
// column 14, the text in colour 15 and its figure blinking in colour 13.
void ShowRefusal(Display& display, const std::string& number, std::string_view picture,
                 bool beepFirst) {
  if (beepFirst) display.console.Beep();
  // The pictures passed in are all 56 cells wide, so their outer blanks wipe an earlier refusal's
  // text; a new message has to keep that width. The 128 sets the blink bit of the figure's
  // attribute.
  WritePicture(display, number, picture, display.Color(15), display.Color(13) | 128, 24, 14);
  if (!beepFirst) display.console.Beep();
}

// The refused figure's message on row 24. A rate that comes out below zero rings the bell
// before its minimum is shown; a term's minimum is shown first.
void ShowSolvingRefusal(Display& display, const LoanRefusal& refusal, bool beepFirst) {
  switch (refusal.reason) {
    case LoanRefusal::Reason::RateTooLarge:
      ShowRefusal(display, NumberText(refusal.maximum),
                  "         The maximum payment is $$#########,.##         ", true);
      return;
    case LoanRefusal::Reason::AmountTooLarge:
      ShowRefusal(display, NumberText(kLargestAmount),
                  "   The solved amount would be over $$############,.##   ", true);
      return;
    case LoanRefusal::Reason::NothingFinanced:
      ShowNothingFinanced(display, refusal.amountFinanced);
      return;
    default:
      ShowMinimumPayment(display, refusal.minimum, beepFirst);
      return;
  }
}

}  // namespace

EntryStep SolveUnknownFigure(Display& display, LoanWorksheet& w, const EntryLayout& layout,
                             SolvedLoan& loan) {
  auto solved = SolveLoan(PaymentFieldTerms(w));
  if (!solved) {
    const LoanRefusal& refusal = solved.error();
    if (refusal.reason == LoanRefusal::Reason::TooManyUnknowns) {
      // No payment for an unknown amount or term: that figure is typed again.
      if (ShowTooManyUnknowns(display) == Flow::Quit) return EntryStep::Quit;
      return w.amountUnknown ? EntryStep::Amount : EntryStep::Term;
    }
    // A term's minimum is shown before the bell; every other refusal rings first.
    ShowSolvingRefusal(display, refusal, !refusal.termUnsolved);
    return EntryStep::PaymentAgain;
  }
  loan = std::move(*solved);
  switch (loan.solved) {
    case SolvedFigure::Rate:
      ShowCentered(display, true, 24, "", display.Color(14));
      display.console.MoveCursor(layout.rateRow, kValueColumn - 1);
      WritePicture(display, NumberText(loan.annualRatePercent), "##.##%", display.Color(15),
                   display.Color(15), layout.rateRow, kValueColumn);
      // The field reopens with the rate found.
      w.rateText = NumberText(loan.annualRatePercent);
      break;
    case SolvedFigure::Amount:
      display.console.MoveCursor(layout.amountRow, kValueColumn);
      display.console.HideCursor();
      WritePicture(display, NumberText(loan.amountFinanced), "########.##", 255, display.Color(15),
                   layout.amountRow, kValueColumn);
      break;
    case SolvedFigure::Term: {
      // Over the count shown for a typed term, which may be longer.
      std::string shown = NumberText(static_cast<int>(loan.paymentCount)) + " " + w.periodPlural;
      if (shown.size() < 16) shown.resize(16, ' ');
      display.console.PrintAt(shown, layout.termRow, kValueColumn - 1, display.Color(15));
      // A term typed keeps its years; the count found stands until the term is typed again.
      if (!w.termUnknown) w.solvedPaymentCount = loan.paymentCount;
      break;
    }
    case SolvedFigure::Payment:
      return EntryStep::ComputeActualPayment;
  }
  return EntryStep::ConfirmFigures;
}

Flow ShowTooManyUnknowns(Display& display) {
  ShowCentered(display, true, 24, "", display.Color(12));
  ShowCentered(display, true, 25, "TOO MANY UNKNOWNS!    RE-ENTER THE VALUES",
               display.Color(4, 15));
  display.console.Beep();
  if (display.console.Delay(1'500'000'000) == Flow::Quit) return Flow::Quit;
  if (display.console.DiscardTypedKeys() == Flow::Quit) return Flow::Quit;
  ShowCentered(display, true, 24, "? for HELP", display.Color(12));
  ShowCentered(display, true, 25, "", display.Color(15));
  return Flow::Continue;
}

void ShowMinimumPayment(Display& display, double amount, bool beepFirst) {
  ShowRefusal(display, NumberText(amount),
              "         The minimum payment is $$#########,.##         ", beepFirst);
}

void ShowLastDueDateTooLate(Display& display) {
  ShowRefusal(display, NumberText(kLastDueYear),
              "   The last payment would be due after the year ####    ", true);
}

void ShowNothingFinanced(Display& display, double amountFinanced) {
  ShowRefusal(display, NumberText(amountFinanced),
              "  The fees leave an amount financed of $$#########,.##  ", true);
}

}  // namespace qm

#include "loan/solving.h"

#include <string>

#include "app/app.h"
#include "entry/entry_screen.h"
#include "finance/loan_solution.h"
#include "finance/loan_terms.h"
#include "format/number_text.h"
#include "loan/typed_loan.h"
#include "ui/picture_cells.h"
#include "ui/screen_helpers.h"

namespace qm {

namespace {

void WritePicture(App& app, const std::string& number, std::string_view picture, int labelAttribute,
                  int numberAttribute, int row, int column) {
  PrintPictureAt(app.console.Screen(), number, picture, labelAttribute, numberAttribute, -1, row,
                 column);
}

// A refusal's reason on row 24, laid out like the minimum payment message: 56 cells from
// column 14, the text in colour 15 and its figure blinking in colour 13.
void ShowRefusal(App& app, const std::string& number, std::string_view picture, bool beepFirst) {
  if (beepFirst) app.console.Beep();
  WritePicture(app, number, picture, app.Color(15), app.Color(13) | 128, 24, 14);
  if (!beepFirst) app.console.Beep();
}

// The refused figure's message on row 24. A rate that comes out below zero rings the bell
// before its minimum is shown; a term's minimum is shown first.
void ShowSolvingRefusal(App& app, const LoanRefusal& refusal, bool beepFirst) {
  switch (refusal.reason) {
    case LoanRefusal::Reason::RateTooLarge:
      ShowRefusal(app, NumberText(kLargestSolvedRate),
                  "         The solved rate would be ### % or more         ", true);
      return;
    case LoanRefusal::Reason::AmountTooLarge:
      ShowRefusal(app, NumberText(kLargestAmount),
                  "   The solved amount would be over $$############,.##   ", true);
      return;
    case LoanRefusal::Reason::NothingFinanced:
      ShowNothingFinanced(app, refusal.amountFinanced);
      return;
    default:
      ShowMinimumPayment(app, refusal.minimum, beepFirst);
      return;
  }
}

}  // namespace

EntryStep SolveUnknownFigure(App& app) {
  const LoanWorksheet& w = app.worksheet;
  auto solved = SolveLoan(TypedLoanTerms(w));
  if (!solved) {
    // A term's minimum is shown before the bell; every other refusal rings first.
    const LoanRefusal& refusal = solved.error();
    const bool termMinimum = w.termUnknown && refusal.reason == LoanRefusal::Reason::BelowMinimum;
    ShowSolvingRefusal(app, refusal, !termMinimum);
    return EntryStep::PaymentAgain;
  }
  app.loan = std::move(*solved);
  const SolvedLoan& loan = app.loan;
  switch (loan.solved) {
    case SolvedFigure::Rate:
      ShowCentered(app, true, 24, "", app.Color(14));
      app.console.MoveCursor(app.entry.rateRow, kValueColumn - 1);
      WritePicture(app, NumberText(loan.annualRate), "##.##%", app.Color(15), app.Color(15),
                   app.entry.rateRow, kValueColumn);
      // The field reopens with the rate found.
      app.worksheet.rateText = NumberText(loan.annualRate);
      break;
    case SolvedFigure::Amount:
      app.console.MoveCursor(app.entry.amountRow, kValueColumn);
      app.console.HideCursor();
      WritePicture(app, NumberText(loan.amountFinanced), "########.##", 255, app.Color(15),
                   app.entry.amountRow, kValueColumn);
      break;
    case SolvedFigure::Term:
      app.console.PrintAt(NumberText(static_cast<int>(loan.paymentCount)) + " " + w.periodPlural,
                          app.entry.termRow, kValueColumn - 1, app.Color(15));
      break;
    case SolvedFigure::Payment:
      return EntryStep::ComputeActualPayment;
  }
  return EntryStep::ConfirmFigures;
}

void ShowTooManyUnknowns(App& app) {
  ShowCentered(app, true, 24, "", app.Color(12));
  ShowCentered(app, true, 25, "TOO MANY UNKNOWNS!    RE-ENTER THE VALUES", app.Color(4, 15));
  app.console.Beep();
  app.console.Delay(1'500'000'000);
  while (!app.console.ReadKey().empty()) {
  }
  ShowCentered(app, true, 24, "? for HELP", app.Color(12));
  ShowCentered(app, true, 25, "", app.Color(15));
}

void ShowMinimumPayment(App& app, double amount, bool beepFirst) {
  ShowRefusal(app, NumberText(amount), "         The minimum payment is $$#########,.##         ",
              beepFirst);
}

void ShowLastDueDateTooLate(App& app) {
  ShowRefusal(app, NumberText(kLastDueYear),
              "   The last payment would be due after the year ####    ", true);
}

void ShowNothingFinanced(App& app, double amountFinanced) {
  ShowRefusal(app, NumberText(amountFinanced),
              "  The fees leave an amount financed of $$#########,.##  ", true);
}

}  // namespace qm

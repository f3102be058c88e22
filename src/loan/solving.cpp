#include "loan/solving.h"

#include <string>

#include "app/app.h"
#include "entry/entry_screen.h"
#include "finance/loan_solution.h"
#include "finance/loan_terms.h"
#include "finance/rate_search.h"
#include "format/number_text.h"
#include "loan/schedule_tables.h"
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
                  "       The solved rate would be ##,### % or more        ", true);
      return;
    case LoanRefusal::Reason::AmountTooLarge:
      ShowRefusal(app, NumberText(kLargestAmount),
                  "   The solved amount would be over $$############,.##   ", true);
      return;
    default:
      ShowMinimumPayment(app, refusal.minimum, beepFirst);
      return;
  }
}

EntryStep RateSolution(App& app) {
  LoanWorksheet& w = app.worksheet;
  w.payment = NumberValue(w.paymentText);
  const SolvedRate rate =
      SearchRateFigure(w.amountFinanced, w.paymentCount, w.periodsPerYear, w.payment);
  w.searchPrincipal = rate.searchPrincipal;
  w.searchPaymentCount = rate.searchPaymentCount;
  w.searchRate = rate.searchRate;
  w.aprPercent = ReportedApr(rate.searchRate, w.balloonPayment, w.annualRate);
  w.annualRate = rate.annualRate;
  w.periodicRate = rate.periodicRate;
  if (const auto refusal = RefusalOfSolvedRate(rate, w.amountFinanced, w.paymentCount)) {
    ShowSolvingRefusal(app, *refusal, true);
    return EntryStep::PaymentAgain;
  }
  ShowCentered(app, true, 24, "", app.Color(14));
  app.console.MoveCursor(app.entry.rateRow, kValueColumn - 1);
  WritePicture(app, NumberText(w.aprPercent), "##.##%", app.Color(15), app.Color(15),
               app.entry.rateRow, kValueColumn);
  w.rateText = NumberText(w.annualRate);
  return EntryStep::ConfirmFigures;
}

EntryStep AmountSolution(App& app) {
  LoanWorksheet& w = app.worksheet;
  const auto amount =
      SolveAmountFigure(w.payment, w.periodicRate, w.paymentCount, w.balloonPayment);
  if (!amount) {
    ShowSolvingRefusal(app, amount.error(), true);
    return EntryStep::PaymentAgain;
  }
  app.console.MoveCursor(app.entry.amountRow, kValueColumn);
  app.console.HideCursor();
  w.amountFinanced = *amount;
  WritePicture(app, NumberText(w.amountFinanced), "########.##", 255, app.Color(15),
               app.entry.amountRow, kValueColumn);
  w.netAmount = w.amountFinanced;
  return EntryStep::ConfirmFigures;
}

// The count from the typed payment in single precision; one not above a period's interest is
// refused with that interest as the minimum.
EntryStep TermSolution(App& app, double payment) {
  LoanWorksheet& w = app.worksheet;
  const auto count = SolveTermFigure(payment, w.periodicRate, w.amountFinanced, w.balloonPayment);
  if (!count) {
    ShowSolvingRefusal(app, count.error(), false);
    return EntryStep::PaymentAgain;
  }
  w.paymentCount = *count;
  app.console.PrintAt(NumberText(static_cast<int>(w.paymentCount)) + " " + w.periodPlural,
                      app.entry.termRow, kValueColumn - 1, app.Color(15));
  return EntryStep::ConfirmFigures;
}

}  // namespace

EntryStep SolveUnknownFigure(App& app) {
  LoanWorksheet& w = app.worksheet;
  w.paymentComputed = false;
  if (w.rateUnknown && !w.termSolved) return RateSolution(app);
  if (w.paymentText.empty()) return EntryStep::ComputeActualPayment;
  w.enteredPaymentSingle = static_cast<float>(NumberValue(w.paymentText));
  const double payment = static_cast<double>(w.enteredPaymentSingle);
  if (w.amountUnknown) {
    w.payment = payment;
    return AmountSolution(app);
  }
  if (payment > w.amountFinanced * w.periodicRate) w.payment = payment;
  return TermSolution(app, payment);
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

}  // namespace qm

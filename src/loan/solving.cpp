#include "loan/solving.h"

#include <cmath>
#include <string>

#include "app/app.h"
#include "finance/formulas.h"
#include "format/cents.h"
#include "format/number_text.h"
#include "loan/entry_screen.h"
#include "finance/formulas.h"
#include "loan/schedule_tables.h"
#include "loan/worksheet_rate.h"
#include "ui/picture_cells.h"
#include "ui/screen_helpers.h"

namespace qm {

namespace {

constexpr int16_t kLongestTerm = 2600;
// The largest amount RoundToCents holds to the cent: eleven integer digits.
constexpr double kLargestAmount = 99999999999.99;
// The largest annual rate a solution may find, in percent. Only a single payment many times the
// amount goes past it (the search of several payments stays within 200): the payoff amounts,
// accrued daily in single precision, would run over their table and then past single precision.
constexpr float kLargestSolvedRate = 10000.0f;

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

EntryStep RateSolution(App& app) {
  LoanWorksheet& w = app.worksheet;
  w.payment = NumberValue(w.paymentText);
  SearchWorksheetRate(w, w.amountFinanced);
  w.annualRate = static_cast<float>(w.searchRate);
  w.periodicRate =
      static_cast<double>(w.annualRate) / w.periodsPerYear * static_cast<double>(0.01f);
  if (w.annualRate < 0.0f) {
    ShowMinimumPayment(app, w.paymentCount > 0 ? w.amountFinanced / w.paymentCount : 0.0, true);
    return EntryStep::PaymentAgain;
  }
  if (!(w.annualRate < kLargestSolvedRate)) {
    ShowRefusal(app, NumberText(kLargestSolvedRate),
                "       The solved rate would be ##,### % or more        ", true);
    return EntryStep::PaymentAgain;
  }
  ShowCentered(app, true, 24, "", app.Color(14));
  app.console.MoveCursor(w.rateRow, kValueColumn - 1);
  WritePicture(app, NumberText(w.aprPercent), "##.##%", app.Color(15), app.Color(15), w.rateRow,
               kValueColumn);
  w.rateText = NumberText(w.annualRate);
  return EntryStep::ConfirmFigures;
}

EntryStep AmountSolution(App& app) {
  LoanWorksheet& w = app.worksheet;
  const double amount = SolveAmount(w.payment, w.periodicRate, w.paymentCount, w.balloonPayment);
  if (!(std::fabs(amount) <= kLargestAmount)) {
    // RoundToCents would make it 0: so large a payment at so low a rate is refused.
    ShowRefusal(app, NumberText(kLargestAmount),
                "   The solved amount would be over $$############,.##   ", true);
    return EntryStep::PaymentAgain;
  }
  w.amountFinanced = amount;
  app.console.MoveCursor(w.amountRow, kValueColumn);
  app.console.HideCursor();
  w.amountFinanced = RoundToCents(w.amountFinanced);
  WritePicture(app, NumberText(w.amountFinanced), "########.##", 255, app.Color(15), w.amountRow,
               kValueColumn);
  w.netAmount = w.amountFinanced;
  return EntryStep::ConfirmFigures;
}

EntryStep TermSolution(App& app) {
  LoanWorksheet& w = app.worksheet;
  const double x = SolveTerm(w.payment, w.periodicRate, w.amountFinanced, w.balloonPayment);
  const double count = std::nearbyint(x);
  if (!(count <= kLongestTerm)) {
    // Payments this close to the interest would outrun any schedule: the smallest payment that
    // repays the loan within the longest term is the minimum.
    ShowMinimumPayment(
        app, SolvePayment(w.amountFinanced, w.periodicRate, kLongestTerm, w.balloonPayment), false);
    return EntryStep::PaymentAgain;
  }
  // A payment of more than about twice the loan repays it within the first payment.
  w.paymentCount = static_cast<int16_t>(count < 1 ? 1 : count);
  app.console.PrintAt(NumberText(static_cast<int>(w.paymentCount)) + " " + w.periodPlural,
                      w.termRow, kValueColumn - 1, app.Color(15));
  return EntryStep::ConfirmFigures;
}

}  // namespace

EntryStep SolveUnknownFigure(App& app) {
  LoanWorksheet& w = app.worksheet;
  if (w.rateUnknown && !w.termSolved) return RateSolution(app);
  if (w.paymentText.empty()) return EntryStep::ComputeActualPayment;
  w.enteredPaymentSingle = static_cast<float>(NumberValue(w.paymentText));
  const double payment = static_cast<double>(w.enteredPaymentSingle);
  if (w.amountUnknown) {
    w.payment = payment;
    return AmountSolution(app);
  }
  const double interest = w.amountFinanced * w.periodicRate;
  if (payment > interest) {
    w.payment = payment;
    return TermSolution(app);
  }
  ShowMinimumPayment(app, interest, false);
  return EntryStep::PaymentAgain;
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

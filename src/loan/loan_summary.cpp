#include "loan/loan_summary.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "app/app.h"
#include "console/keys.h"
#include "format/number_text.h"
#include "loan/worksheet_rate.h"
#include "ui/picture_cells.h"
#include "ui/screen_helpers.h"

namespace qm {

namespace {

constexpr int kColumn = 15;
constexpr int kBlink = 128;
constexpr float kOverLimit = 200.0f;

// The balance the amortization table holds after the last payment.
double FinalBalance(const App& app) {
  const auto& table = app.schedules.amortizationTable;
  const auto last = static_cast<size_t>(app.worksheet.paymentCount);
  if (app.worksheet.paymentCount >= 0 && last < table.size()) return table[last].balance;
  return table.empty() ? 0.0 : table.back().balance;
}

// The payment row: the count of equal payments, " PAYMENTS OF", blanks up to the '=' column
// of the other rows, the field and the frequency name.
std::string PaymentRowPicture(int count, const std::string& frequencyName) {
  std::string digits = NumberText(count);
  if (!digits.empty() && digits.front() == ' ') digits.erase(0, 1);
  const size_t pad = digits.size() < 12 ? 12 - digits.size() : 0;
  return digits + " PAYMENTS OF" + std::string(pad, ' ') + "      =     #########,.## " +
         frequencyName;
}

}  // namespace

Next ShowLoanSummary(App& app) {
  LoanWorksheet& w = app.worksheet;
  Schedules& s = app.schedules;

  ShowCentered(app, true, 2, "Display the report", app.Color(14));
  ClearWorkArea(app);
  SearchWorksheetRate(w, w.netAmount);
  s.totalOfPayments = w.amountFinanced + s.financeCharges;

  const int label = app.Color(11);
  const int number = app.Color(15);
  auto line = [&](int row, std::string_view picture, const std::string& text) {
    PrintPictureAt(app.console.Screen(), text, picture, label, number, -1, row, kColumn);
  };
  line(9, "NET TO BORROWER               =     #########,.##", NumberText(w.netAmount));
  line(10, "SUM OF LOAN FEES              =     #########,.##", NumberText(w.loanFees));
  line(11, "TOTAL AMOUNT FINANCED         =     #########,.##", NumberText(w.amountFinanced));
  line(12, "INTEREST RATE                 =            ###.##", NumberText(w.annualRate));
  line(13, "FINANCE CHARGES               =     #########,.##", NumberText(s.financeCharges));
  line(14, "TOTAL OF PAYMENTS             =   ###########,.##", NumberText(s.totalOfPayments));
  line(15, "ANNUAL PERCENTAGE RATE (APR)  =            ###.##", NumberText(w.aprPercent));
  line(16, "NUMBER OF PAYMENTS            =             ####,",
       NumberText(static_cast<int>(w.paymentCount)));

  // Without a balloon the last payment is shown apart, absorbing what the rounded schedule
  // leaves over or owing.
  const bool balloon = w.balloonPayment > 0;
  const double balance = FinalBalance(app);
  const int equalPayments = balloon ? w.paymentCount : w.paymentCount - 1;
  line(17, PaymentRowPicture(equalPayments, w.frequencyName), NumberText(w.payment));
  if (balloon) {
    line(18, "BALLOON PAYMENT DUE           =     #########,.##", NumberText(balance));
  } else {
    line(18, "FINAL PAYMENT OF              =     #########,.##", NumberText(w.payment + balance));
  }

  if (w.aprPercent >= kOverLimit) app.console.PrintAt("over", 15, 49, app.Color(15) | kBlink);
  ShowCentered(app, true, 25, "[ENTER] to Continue", app.Color(15));

  for (;;) {
    std::string key;
    WaitKey(app, key);
    if (key == keys::kEnter) {
      ClearWorkArea(app);
      s.scheduleTop = 1;
      return Next::Schedule;
    }
    if (key == keys::kEsc) return Next::AfterTables;
  }
}

}  // namespace qm

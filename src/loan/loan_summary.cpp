/*
 * Prints the totals of a solved loan, one to a row, and waits for a key. The figures are read
 * ready-made from the SolvedLoan and its summary; only their text is formed here. Enter hands over
 * to the schedule through the caller's ScheduleView, while Esc leaves that view untouched.
 */
#include "loan/loan_summary.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "console/keys.h"
#include "finance/loan_solution.h"
#include "format/number_text.h"
#include "ui/display.h"
#include "ui/picture_cells.h"
#include "ui/screen_helpers.h"

namespace qm {

namespace {

constexpr int kColumn = 15;
// Added to a colour as the high bit of the text attribute, which makes the cells blink.
constexpr int kBlink = 128;

// The payment row: the count of equal payments, " PAYMENTS OF", blanks up to the '=' column
// of the other rows, the field and the frequency name.
std::string PaymentRowPicture(int count, const std::string& frequencyName) {
  // Drops a leading blank from the number's text, so that the row starts flush with the labels of
  // the other rows.
  std::string digits = NumberText(count);
  if (!digits.empty() && digits.front() == ' ') digits.erase(0, 1);
  // Digits and pad together fill 12 cells. For 359 the pad is 9, and 3 + 12 + 9 + 6 blanks put the
  // '=' at offset 30, as in the other rows. A text of 12 or more digits gets no pad, which also
  // keeps the unsigned subtraction from wrapping.
  const size_t pad = digits.size() < 12 ? 12 - digits.size() : 0;
  return digits + " PAYMENTS OF" + std::string(pad, ' ') + "      =     #########,.## " +
         frequencyName;
}

}  // namespace

Next ShowLoanSummary(Display& display, const SolvedLoan& loan, ScheduleView& scheduleView) {
  const LoanSummaryFigures& summary = loan.summary;

  ShowCentered(display, true, 2, "Display the report", display.Color(14));
  ClearWorkArea(display);

  const int label = display.Color(11);
  const int number = display.Color(15);
  auto line = [&](int row, std::string_view picture, const std::string& text) {
    PrintPictureAt(display.console.Screen(), text, picture, label, number, -1, row, kColumn);
  };
  line(9, "NET TO BORROWER               =     #########,.##", NumberText(loan.netAmount));
  line(10, "SUM OF LOAN FEES              =     #########,.##", NumberText(loan.loanFees));
  line(11, "TOTAL AMOUNT FINANCED         =     #########,.##", NumberText(loan.amountFinanced));
  line(12, "INTEREST RATE                 =            ###.##", NumberText(loan.annualRatePercent));
  line(13, "FINANCE CHARGES               =     #########,.##", NumberText(summary.financeCharges));
  line(14, "TOTAL OF PAYMENTS             =   ###########,.##",
       NumberText(summary.totalOfPayments));
  line(15, "ANNUAL PERCENTAGE RATE (APR)  =            ###.##", NumberText(summary.aprPercent));
  line(16, "NUMBER OF PAYMENTS            =             ####,",
       NumberText(static_cast<int>(loan.paymentCount)));

  // Without a balloon the last payment is shown apart, absorbing what the rounded schedule
  // leaves over or owing.
  line(17,
       PaymentRowPicture(summary.equalPayments, std::string(FrequencyInfo(loan.frequency).name)),
       NumberText(loan.payment));
  if (summary.balloon) {
    line(18, "BALLOON PAYMENT DUE           =     #########,.##", NumberText(summary.lastPayment));
  } else {
    line(18, "FINAL PAYMENT OF              =     #########,.##", NumberText(summary.lastPayment));
  }

  // Falls in the blanks of the APR row, between the '=' in column 45 and the number's field from
  // column 58, so it has to be printed after that row.
  if (summary.aprOver) display.console.PrintAt("over", 15, 49, display.Color(15) | kBlink);
  ShowCentered(display, true, 25, "[ENTER] to Continue", display.Color(15));

  for (;;) {
    std::string key;
    if (WaitKey(display, key) == Flow::Quit) return Next::Exit;
    if (key == keys::kEnter) {
      ClearWorkArea(display);
      // Without this the schedule would open at the row where it was last left.
      scheduleView.top = 1;
      return Next::Schedule;
    }
    if (key == keys::kEsc) return Next::AfterTables;
  }
}

}  // namespace qm

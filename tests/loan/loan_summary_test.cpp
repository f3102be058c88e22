/*
 * Checks the loan summary screen cell by cell on a scripted terminal. Tests settle a loan in
 * SettledLoan, which fills the app's loan, then its amortization rows, then its summary, and run
 * the screen through Show before reading text and attributes back from the console. With no key
 * typed the screen draws and then runs out of script, so an empty result means it is drawn and
 * still waiting. Keys therefore have to be typed before Show is called.
 */
#include "loan/loan_summary.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/app.h"
#include "finance/formulas.h"
#include "format/cents.h"
#include "shell/startup.h"
#include "support/app_fixture.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"

namespace qm {
namespace {

using test::Cells;
using test::KeysNamed;

// What a test varies about a loan. The cases fill it by position in braces, so reordering the
// fields would silently change their meaning; a balloon left out counts as 0.
struct Loan {
  double netAmount;
  double loanFees;
  float annualRatePercent;
  int16_t paymentCount;
  double balloon = 0;
};

// A program after start-up with a settled monthly loan and its amortization table, rows made
// the way the table builder makes them.
struct SettledLoan {
  test::TempDirectory directory;
  ScriptedTerminal terminal;
  // Constructed from terminal, so it has to stay declared after it: members are initialized in
  // order of declaration.
  App app{terminal};

  explicit SettledLoan(const Loan& given) {
    EXPECT_EQ(StartUp(app), Flow::Continue);
    LoanWorksheet& w = app.worksheet;
    w.calculationKind = CalculationKind::SpecificLoan;
    w.frequencyName = "MONTHLY";
    w.periodsPerYear = 12;
    SolvedLoan& loan = app.loan;
    loan.netAmount = given.netAmount;
    loan.loanFees = given.loanFees;
    // Fees are borrowed along with the net amount: 10000 with 200 of fees gives 10200, and the
    // payment below is worked out on that sum.
    loan.amountFinanced = given.netAmount + given.loanFees;
    loan.annualRatePercent = given.annualRatePercent;
    // The float 0.01f widened to double lies a little below 0.01, so 12 % a year gives a monthly
    // fraction just under 0.01. A plain 0.01 would change the last digits.
    loan.periodicRateFraction =
        static_cast<double>(given.annualRatePercent) / 12 * static_cast<double>(0.01f);
    loan.paymentCount = given.paymentCount;
    loan.balloonPayment = given.balloon;
    // Needs the amount, rate, count and balloon set above. For 10000 at 12 % over 60 payments
    // about 222.4445 becomes 222.44, and the dropped fraction adds up to a small balance at the
    // end.
    loan.payment = RoundToCents(SolvePayment(loan.amountFinanced, loan.periodicRateFraction,
                                             loan.paymentCount, loan.balloonPayment));

    std::vector<AmortizationRow>& rows = loan.schedule.rows;
    // One row more than there are payments: row 0 holds just the opening balance, and row r
    // belongs to payment r.
    rows.assign(static_cast<size_t>(loan.paymentCount) + 1, AmortizationRow{});
    rows[0].balance = loan.amountFinanced;
    loan.schedule.financeCharges = 0;
    // Each row starts from the rounded balance before it. The first 222.44 paid on 10,000.00
    // splits into 100.00 interest and 122.44 principal and leaves 9,877.56. The last row is
    // treated like the others, so its balance keeps what rounding left over.
    for (size_t r = 1; r < rows.size(); ++r) {
      const double before = rows[r - 1].balance;
      const double interest = RoundToCents(before * loan.periodicRateFraction);
      const double principal = RoundToCents(loan.payment - interest);
      rows[r] = {principal, interest, RoundToCents(before - principal)};
      loan.schedule.financeCharges += interest;
    }
    // The summary as the engine writes it for the solved loan.
    loan.summary = SummarizeLoan(loan);
  }

  void Type(std::string_view names) {
    for (auto& key : KeysNamed(names)) terminal.TypeKey(key);
  }
  // The summary's result, or nothing when it was still waiting for a key.
  std::optional<Next> Show() {
    try {
      return ShowLoanSummary(app, app.loan, app.scheduleView);
    } catch (const EndOfScript&) {
      return std::nullopt;
    }
  }
  const CellScreen& Screen() const { return app.console.Screen(); }
  // A summary line from its label at column 15 to its last cell.
  std::string Line(int row, int last = 63) const { return Cells(Screen(), row, 15, last); }
};

TEST(LoanSummary, ShowsEveryFigureOfAPlainLoan) {
  SettledLoan l({10000, 0, 12, 60});
  EXPECT_FALSE(l.Show());
  EXPECT_DOUBLE_EQ(l.app.loan.payment, 222.44);

  // Columns 12 to 69 are 58 cells, so the 18 characters have 20 blanks on either side and start at
  // column 32.
  EXPECT_EQ(Cells(l.Screen(), 2, 12, 69),
            std::string(20, ' ') + "Display the report" + std::string(20, ' '));
  EXPECT_EQ(l.Screen().At(2, 32).attribute, 14);
  EXPECT_EQ(l.Line(9), "NET TO BORROWER               =         10,000.00");
  EXPECT_EQ(l.Line(10), "SUM OF LOAN FEES              =              0.00");
  EXPECT_EQ(l.Line(11), "TOTAL AMOUNT FINANCED         =         10,000.00");
  EXPECT_EQ(l.Line(12), "INTEREST RATE                 =             12.00");
  EXPECT_EQ(l.Line(13), "FINANCE CHARGES               =          3,346.76");
  EXPECT_EQ(l.Line(14), "TOTAL OF PAYMENTS             =         13,346.76");
  // The payments' actuarial rate, 11.99999, to the hundredth: the note rate.
  EXPECT_EQ(l.Line(15), "ANNUAL PERCENTAGE RATE (APR)  =             12.00");
  EXPECT_EQ(l.Line(16), "NUMBER OF PAYMENTS            =                60");
  // Read up to column 71 because the frequency name follows the amount, which ends at column 63
  // like the figures above it.
  EXPECT_EQ(l.Line(17, 71), "59 PAYMENTS OF                =            222.44 MONTHLY");
  // The last payment takes up the 0.36 the rounded schedule leaves owing.
  EXPECT_EQ(l.Line(18), "FINAL PAYMENT OF              =            222.80");
  EXPECT_EQ(Cells(l.Screen(), 25, 31, 49), "[ENTER] to Continue");
  EXPECT_EQ(l.Screen().At(25, 31).attribute, 15);

  EXPECT_DOUBLE_EQ(l.app.loan.summary.totalOfPayments, 13346.76);
  EXPECT_FLOAT_EQ(l.app.loan.summary.aprPercent, 12.00f);
  // The ten rows share one layout: label from column 15, '=' at column 45, figure ending at column
  // 63. The blank at column 14 shows that no label starts further left.
  for (int row = 9; row <= 18; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(l.Screen().At(row, 15).attribute, 11);  // label
    EXPECT_EQ(l.Screen().At(row, 45).attribute, 11);  // '='
    EXPECT_EQ(l.Screen().At(row, 63).attribute, 15);  // last digit
    EXPECT_EQ(l.Screen().At(row, 14).character, ' ');
  }
  EXPECT_EQ(l.Screen().At(17, 64).attribute, 11);  // the frequency name is label text
  EXPECT_EQ(Cells(l.Screen(), 19, 3, 78), std::string(76, ' '));
}

TEST(LoanSummary, FeesOneOffPaymentsBalloonsAndSaturatedRates) {
  struct Case {
    const char* name;
    Loan loan;
    // Expected cells, blanks included. Fees and financed fill the 18 cells after the '='; rate,
    // apr and count are the last 5, 6 and 4 cells up to column 63, so shorter figures need leading
    // blanks.
    std::string fees, financed, rate, apr, count, paymentRow, lastRow;
  };
  // The last row takes up what the rounded schedule leaves, in either direction: 227.17 after
  // payments of 226.89, but 888.47 after 888.49. With a balloon the remainder goes there instead,
  // 4,000.00 plus 0.26.
  const Case cases[] = {
      {"200 of fees financed: the APR on the net amount is higher",
       {10000, 200, 12, 60},
       "            200.00",
       "         10,200.00",
       "12.00",
       " 12.88",
       "  60",
       "59 PAYMENTS OF                =            226.89 MONTHLY",
       "FINAL PAYMENT OF              =            227.17"},
      {"one payment: no equal payments before the final one",
       {10000, 0, 14.4f, 1},
       "              0.00",
       "         10,000.00",
       "14.40",
       " 14.40",
       "   1",
       "0 PAYMENTS OF                 =         10,120.00 MONTHLY",
       "FINAL PAYMENT OF              =         10,120.00"},
      // The single 2.675 has the 7 digits 2.675 and shows 2.68; the APR is that of the payments
      // and the balloon, 2.67493.
      {"a balloon: the APR of its payments and balloon, every payment equal, the balloon due",
       {10000, 0, 2.675f, 60, 4000},
       "              0.00",
       "         10,000.00",
       " 2.68",
       "  2.67",
       "  60",
       "60 PAYMENTS OF                =            115.86 MONTHLY",
       "BALLOON PAYMENT DUE           =          4,000.26"},
      {"fees nine times the net amount: the search saturates",
       {1000, 9000, 12, 12},
       "          9,000.00",
       "         10,000.00",
       "12.00",
       "200.00",
       "  12",
       "11 PAYMENTS OF                =            888.49 MONTHLY",
       "FINAL PAYMENT OF              =            888.47"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SettledLoan l(c.loan);
    EXPECT_FALSE(l.Show());
    EXPECT_EQ(l.Line(10), "SUM OF LOAN FEES              =" + c.fees);
    EXPECT_EQ(l.Line(11), "TOTAL AMOUNT FINANCED         =" + c.financed);
    EXPECT_EQ(Cells(l.Screen(), 12, 59, 63), c.rate);
    EXPECT_EQ(Cells(l.Screen(), 15, 58, 63), c.apr);
    EXPECT_EQ(Cells(l.Screen(), 16, 60, 63), c.count);
    EXPECT_EQ(l.Line(17, 71), c.paymentRow);
    EXPECT_EQ(l.Line(18), c.lastRow);
    // Of these cases just the last reaches 200. The word then stands in the gap between the '='
    // and the figure, which is blank otherwise.
    const bool over = l.app.loan.summary.aprPercent >= 200.0f;
    EXPECT_EQ(Cells(l.Screen(), 15, 49, 52), over ? "over" : "    ");
    EXPECT_EQ(l.Screen().At(15, 49).attribute, over ? 15 + 128 : 11);
    // Column 53 keeps the label attribute in both cases, so the special one ends with the four
    // letters.
    EXPECT_EQ(l.Screen().At(15, 53).attribute, 11);
  }
}

TEST(LoanSummary, PaymentRowKeepsTheEqualsColumnForLongCountsAndNames) {
  // Of 2600 payments 2599 are equal ones. The four-digit count makes the label longer, and its
  // padding has to shrink to hold the '=' at column 45.
  SettledLoan l({150000, 0, 10, 2600});
  // Just the loan's frequency changes here. The worksheet still says MONTHLY, so the name expected
  // below has to come from the loan.
  l.app.loan.frequency = Frequency::SemiMonthly;
  EXPECT_FALSE(l.Show());
  const std::string row = l.Line(17, 76);
  EXPECT_EQ(row.substr(0, 31), "2599 PAYMENTS OF              =");
  // Index 49 of a line that starts at column 15 is column 64, the first cell after the figure.
  EXPECT_EQ(row.substr(49), " SEMI-MONTHLY");
  EXPECT_EQ(Cells(l.Screen(), 16, 59, 63), "2,600");
}

// Figures wider than their field run on over the label before it, every digit kept: a total of
// payments of 10^11 or more is never 0.00.
TEST(LoanSummary, FiguresWiderThanTheirFieldKeepEveryDigit) {
  struct Case {
    Loan loan;
    std::string financeCharges, totalOfPayments;
  };
  // The 18 characters of 105,002,391,127.73 exactly fill the cells after the '='. The 20 of
  // 1,649,995,418,175.69 still end at column 63, so they begin at column 44 and cover the '=' at
  // column 45.
  const Case cases[] = {
      {{6000000000, 0, 35, 600},
       "FINANCE CHARGES               = 99,002,391,127.73",
       "TOTAL OF PAYMENTS             =105,002,391,127.73"},
      {{99999999999.99, 0, 35, 600},
       "FINANCE CHARGES              1,649,995,418,175.69",
       "TOTAL OF PAYMENTS            1,749,995,418,175.68"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loan.netAmount);
    SettledLoan l(c.loan);
    EXPECT_FALSE(l.Show());
    EXPECT_EQ(l.Line(13), c.financeCharges);
    EXPECT_EQ(l.Line(14), c.totalOfPayments);
  }
}

TEST(LoanSummary, EnterGoesToTheScheduleEscBackToTheMenu) {
  struct Case {
    std::string keys;
    Next next;
  };
  const Case cases[] = {
      {"Enter", Next::Schedule},
      {"Esc", Next::AfterTables},
      {"x Down PgDn F1 Space 5 Enter", Next::Schedule},
      {"Up Home Esc", Next::AfterTables},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    SettledLoan l({10000, 0, 12, 60});
    // A position other than 1, so the checks below can tell a reset, expected on Enter, from a
    // view left alone, expected on Esc.
    l.app.scheduleView.top = 37;
    l.Type(c.keys);
    EXPECT_EQ(l.Show(), c.next);
    // The keys before the final one must be read and dropped. If one of them ended the screen, the
    // rest of the script would remain.
    EXPECT_TRUE(l.terminal.ScriptEmpty());
    if (c.next == Next::Schedule) {
      EXPECT_EQ(l.app.scheduleView.top, 1);
      EXPECT_EQ(Cells(l.Screen(), 9, 3, 78), std::string(76, ' '));
      EXPECT_EQ(Cells(l.Screen(), 25, 3, 78), std::string(76, ' '));
    } else {
      EXPECT_EQ(l.app.scheduleView.top, 37);
      EXPECT_EQ(l.Line(9), "NET TO BORROWER               =         10,000.00");
    }
  }
}

// The summary draws the solved loan's figures and writes none of them back.
TEST(LoanSummary, ReadsTheSolvedLoanAndLeavesItAsItIs) {
  SettledLoan l({10000, 200, 12, 60});
  // A copy, because a reference would follow any change the screen made and the comparison below
  // would prove nothing.
  const LoanSummaryFigures before = l.app.loan.summary;
  EXPECT_FLOAT_EQ(before.aprPercent, 12.88f);
  l.Type("Esc");
  EXPECT_EQ(l.Show(), Next::AfterTables);
  EXPECT_EQ(Cells(l.Screen(), 15, 58, 63), " 12.88");
  const LoanSummaryFigures& after = l.app.loan.summary;
  // Compared exactly, without a tolerance: even a recomputed figure that differs in its last digit
  // counts as a change.
  EXPECT_EQ(after.aprPercent, before.aprPercent);
  EXPECT_EQ(after.totalOfPayments, before.totalOfPayments);
  EXPECT_EQ(after.lastPayment, before.lastPayment);
  l.app.loan.summary.aprPercent = 13.5f;  // whatever the engine wrote is what is shown
  // Esc used up the script, so this second run draws the changed figure and stops at the wait for
  // a key.
  EXPECT_FALSE(l.Show());
  EXPECT_EQ(Cells(l.Screen(), 15, 58, 63), " 13.50");
}

}  // namespace
}  // namespace qm

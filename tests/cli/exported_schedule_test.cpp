/*
 * Adds up the exported rows of random loans and compares the sums with the figures the summary
 * prints. Each loan starts as a set of options, is solved by SolveGivenLoan and is then read row
 * by row through ExportedRowOf. The sums are integer cents, so the adding itself brings in no
 * rounding. Options that give no loan are passed over, and a count at the end makes sure that
 * enough were checked.
 */
#include "cli/exported_schedule.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "cli/command_output.h"
#include "cli/loan_command.h"

namespace qm {
namespace {

// Goes through the printed text so that the cents are those a reader sees. The product is rounded
// because it may miss the whole number: 1.15 * 100 comes out just below 115.
int64_t PrintedCents(double value) {
  const std::string text = MoneyText(value);
  return std::llround(std::stod(text) * 100);
}

// Formats first, so that the loan is solved from the rounded figure: 1234.567 with two decimals is
// read as 1234.57.
std::optional<GivenFigure> Given(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return ReadFigure(text, FigureUnit::Plain);
}

// The exported rows of random loans in every solve mode add up to the summary's figures: the
// principal to the amount financed, the payments to the total of payments, the interest to the
// finance charge; the last row leaves nothing owing.
TEST(ExportedSchedule, TheColumnsAddUpToTheSummary) {
  std::mt19937_64 random(1919);
  std::uniform_real_distribution<double> unit(0, 1);
  const Frequency frequencies[] = {Frequency::Monthly, Frequency::Weekly, Frequency::BiWeekly,
                                   Frequency::SemiMonthly, Frequency::Yearly};
  int checked = 0;
  for (int i = 0; i < 3000; ++i) {
    CommandOptions options;
    options.frequency = frequencies[i % 5];
    // From 100 up to 10,000,000, spread evenly over the powers of ten.
    const double amount = std::pow(10.0, 2 + unit(random) * 5);
    const double rate = i % 11 == 0 ? 0 : unit(random) * 30;
    const double years = 0.5 + unit(random) * (i % 3 == 0 ? 40 : 8);
    options.amount = Given(amount, 2);
    options.rate = Given(rate, 2);
    options.years = Given(years, 1);
    if (i % 4 == 1) options.points = Given(unit(random) * 5, 1);
    if (i % 4 == 2) options.fees = Given(unit(random) * 500, 2);
    if (i % 6 == 3) options.balloon = Given(amount * unit(random) * 0.5, 2);
    if (i % 5 == 4) {
      // Solve one figure from the payment of the loan as given.
      const Result<SolvedLoan> known = SolveGivenLoan(options, "");
      if (!known) continue;
      options.balloon.reset();
      // The payment is raised by up to a tenth, and then one of amount, rate and years is taken
      // away to be solved for. The balloon is already gone, so some of these have no solution and
      // are skipped below.
      options.payment = Given(known->payment * (1 + unit(random) * 0.1), 2);
      if (i % 3 == 0) options.amount.reset();
      if (i % 3 == 1) options.rate.reset();
      if (i % 3 == 2) options.years.reset();
    }
    const Result<SolvedLoan> solved = SolveGivenLoan(options, "");
    if (!solved) continue;
    const SolvedLoan& loan = *solved;
    SCOPED_TRACE(std::to_string(i) + ": " + MoneyText(loan.amountFinanced) + " at " +
                 MoneyText(loan.annualRatePercent) + " for " + std::to_string(loan.paymentCount));
    int64_t payments = 0, principal = 0, interest = 0;
    for (int n = 1; n <= loan.paymentCount; ++n) {
      const ExportedRow row = ExportedRowOf(loan, n);
      ASSERT_EQ(row.payment, row.principal + row.interest) << "row " << n;
      if (n < loan.paymentCount) {
        // Every row but the last pays the regular payment to the cent; what rounding leaves over
        // can only go into the last.
        ASSERT_EQ(row.payment, CentsOf(loan.payment)) << "row " << n;
      } else {
        EXPECT_EQ(row.balance, 0);
      }
      payments += row.payment;
      principal += row.principal;
      interest += row.interest;
    }
    EXPECT_EQ(principal, PrintedCents(loan.amountFinanced));
    EXPECT_EQ(payments, PrintedCents(loan.summary.totalOfPayments));
    EXPECT_EQ(interest, PrintedCents(loan.summary.financeCharges));
    ++checked;
  }
  // Without this, a solver that refused nearly everything would still pass.
  EXPECT_GT(checked, 2000);
}

}  // namespace
}  // namespace qm

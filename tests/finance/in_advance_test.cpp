// Payments in advance: the schedule, the balloon a period after the last payment, each figure
// solved from the payment, the dated check and the extras.
#include "finance/in_advance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "finance/extra_payments.h"
#include "finance/loan_solution.h"

namespace qm {
namespace {

constexpr std::nullopt_t kEmpty = std::nullopt;

LoanTerms InAdvance(std::optional<double> amount, std::optional<double> rate,
                    std::optional<double> years, std::optional<double> payment = kEmpty) {
  LoanTerms t;
  t.amount = amount;
  t.rate = rate;
  t.years = years;
  t.payment = payment;
  t.zeroRateKnown = true;
  t.inAdvance = true;
  return t;
}

// The first row is principal alone; every later one charges the period's interest on the
// balance before it, and the payments, listed a period sooner, repay the loan.
TEST(InAdvance, TheFirstPaymentCarriesNoInterest) {
  const auto loan = SolveLoan(InAdvance(10000, 12, 5));
  ASSERT_TRUE(loan.ok());
  const auto& rows = loan->schedule.rows;
  ASSERT_EQ(rows.size(), 61u);
  EXPECT_EQ(rows[1], (AmortizationRow{220.24, 0, 9779.76}));
  EXPECT_EQ(rows[2], (AmortizationRow{122.44, 97.80, 9657.32}));
  double interest = 0;
  for (size_t k = 2; k < rows.size(); ++k) {
    EXPECT_NEAR(rows[k].interest,
                std::nearbyint(rows[k - 1].balance * loan->periodicRateFraction * 100) / 100, 1e-9)
        << k;
    interest += rows[k].interest;
  }
  EXPECT_NEAR(loan->summary.financeCharges, interest, 1e-6);
  EXPECT_EQ(loan->payments,
            (ScheduledPayments{{{0, 59, 220.24}, {59, 1, loan->summary.lastPayment}}}));
  EXPECT_FLOAT_EQ(loan->summary.aprPercent, 12);
}

// The balloon falls at the end of the last period: the balance the last payment leaves, with a
// period's interest, which the finance charges count beside the rows'.
TEST(InAdvance, ABalloonFallsAtTheEndOfTheLastPeriod) {
  LoanTerms terms = InAdvance(10000, 12, 5);
  terms.balloon = 3000;
  const auto loan = SolveLoan(terms);
  ASSERT_TRUE(loan.ok());
  const double left = loan->schedule.rows.back().balance;
  EXPECT_DOUBLE_EQ(loan->payment, 183.87);
  EXPECT_TRUE(loan->summary.balloon);
  EXPECT_DOUBLE_EQ(loan->summary.lastPayment, std::nearbyint(left * 101) / 100);
  EXPECT_NEAR(loan->summary.lastPayment, 3000, 0.5);
  EXPECT_EQ(loan->payments,
            (ScheduledPayments{{{0, 60, 183.87}, {60, 1, loan->summary.lastPayment}}}));
  EXPECT_DOUBLE_EQ(loan->summary.totalOfPayments,
                   std::nearbyint((60 * 183.87 + loan->summary.lastPayment) * 100) / 100);
  EXPECT_NEAR(loan->summary.totalOfPayments - loan->summary.financeCharges, 10000, 1e-6);
  EXPECT_FLOAT_EQ(loan->summary.aprPercent, 12);
}

// From the payment the amount, the rate and the term come back; a single payment in advance has
// no rate to find, and one that repays the loan at the start is a term of one payment.
TEST(InAdvance, EachFigureIsSolvedFromThePayment) {
  struct Case {
    const char* name;
    LoanTerms terms;
    SolvedFigure solved;
    double amountFinanced;
    float rate;
    int count;
  };
  const Case cases[] = {
      {"the amount", InAdvance(kEmpty, 12, 5, 220.24), SolvedFigure::Amount, 9999.91, 12, 60},
      {"the rate", InAdvance(10000, kEmpty, 5, 220.24), SolvedFigure::Rate, 10000, 12, 60},
      {"the term", InAdvance(10000, 12, kEmpty, 220.24), SolvedFigure::Term, 10000, 12, 60},
      {"the term of a payment that repays all", InAdvance(1000, 12, kEmpty, 1500),
       SolvedFigure::Term, 1000, 12, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto loan = SolveLoan(c.terms);
    ASSERT_TRUE(loan.ok()) << loan.error().message;
    EXPECT_EQ(loan->solved, c.solved);
    EXPECT_DOUBLE_EQ(loan->amountFinanced, c.amountFinanced);
    EXPECT_FLOAT_EQ(loan->annualRatePercent, c.rate);
    EXPECT_EQ(loan->paymentCount, c.count);
    EXPECT_DOUBLE_EQ(loan->schedule.rows[1].interest, 0);
    EXPECT_LE(loan->summary.lastPayment, 2 * loan->payment);
  }
  const auto single = SolveLoan(InAdvance(1000, kEmpty, 1.0 / 12, 1000));
  ASSERT_FALSE(single.ok());
  EXPECT_EQ(single.error().field, LoanField::Term);
  // Too little is refused with the least payment that the loan takes.
  const auto least = SolveLoan(InAdvance(10000, 12, kEmpty, 90));
  ASSERT_FALSE(least.ok());
  ASSERT_EQ(least.error().reason, LoanRefusal::Reason::BelowMinimum);
  EXPECT_TRUE(SolveLoan(InAdvance(10000, 12, kEmpty, least.error().minimum)).ok());
}

// Extras on a loan in advance: none leaves its own rows and totals, the balloon's interest
// included; one with the first payment still charges it no interest.
TEST(InAdvance, ExtrasPaidBesideThePayments) {
  LoanTerms terms = InAdvance(10000, 12, 5);
  terms.balloon = 3000;
  const auto loan = SolveLoan(terms);
  ASSERT_TRUE(loan.ok());
  const LoanCalendar calendar{12, {2025, 1, 1}, {2025, 1, 1}, true};
  const auto own = PayWithExtras(*loan, ExtraPayments{}, calendar);
  ASSERT_TRUE(own.ok());
  EXPECT_DOUBLE_EQ(own->totalPaid, loan->summary.totalOfPayments);
  EXPECT_DOUBLE_EQ(own->interestSaved, 0);
  const auto first = PayWithExtras(*loan, ExtraPayments{0, 1, {{1, 500}}}, calendar);
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(first->rows[0], (ExtraPaymentRow{683.87, 500, 683.87, 0, 9316.13}));
  EXPECT_GT(first->interestSaved, 0);
  EXPECT_EQ(first->lastPaymentDate, (CalendarDate{2029, 12, 1}));
}

TEST(InAdvance, TheFirstPaymentFallsOnTheLoanDate) {
  EXPECT_TRUE(CheckInAdvanceDates({2025, 3, 1}, {2025, 3, 1}).ok());
  const Status later = CheckInAdvanceDates({2025, 3, 1}, {2025, 4, 1});
  ASSERT_FALSE(later.ok());
  EXPECT_EQ(later.error().reason, kInAdvanceDatesRule);
}

}  // namespace
}  // namespace qm

// Loans compounded apart from their payments, paid in advance and paid quarterly or semi-annually,
// against the finance worked out in the test in long double.
#include "finance/compounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "finance/frequency.h"
#include "finance/loan_solution.h"
#include "support/loan_terms.h"

namespace qm {
namespace {

using Long = long double;

LoanTerms Terms(Frequency frequency, double amount, std::optional<double> rate,
                std::optional<double> years, std::optional<double> payment = std::nullopt) {
  return LoanTermsOf(frequency, amount, rate, years, payment, true);
}

// The rate per period of an annual rate in percent compounded f times a year, paid p times.
Long ModelRate(Long percent, int f, int p) {
  return std::pow(1 + percent / 100 / f, static_cast<Long>(f) / p) - 1;
}

// The present value at i of the loan's payments as the summary gives them: the equal ones, then
// the final payment (or, with a balloon, the balloon due), each at its time in periods.
Long ModelValue(const SolvedLoan& loan, Long i) {
  const int sooner = loan.inAdvance ? 1 : 0;
  Long value = 0;
  for (int k = 1; k <= loan.summary.equalPayments; ++k) {
    value += loan.payment * std::pow(1 + i, -static_cast<Long>(k - sooner));
  }
  const int lastTime = loan.summary.balloon ? loan.paymentCount : loan.paymentCount - sooner;
  return value + loan.summary.lastPayment * std::pow(1 + i, -static_cast<Long>(lastTime));
}

TEST(Compounding, TheFiguresOfTheExamples) {
  struct Case {
    const char* name;
    LoanTerms terms;
    double payment;
    float apr;
  };
  LoanTerms canadian = Terms(Frequency::Monthly, 100000, 6, 25);
  canadian.compoundingPerYear = 2;
  LoanTerms inAdvance = Terms(Frequency::Monthly, 10000, 12, 5);
  inAdvance.inAdvance = true;
  const Case cases[] = {
      {"compounded semi-annually, paid monthly", canadian, 639.81, 5.93f},
      {"monthly in advance", inAdvance, 220.24, 12},
      {"monthly in arrears", Terms(Frequency::Monthly, 10000, 12, 5), 222.44, 12},
      {"quarterly", Terms(Frequency::Quarterly, 10000, 8, 5), 611.57, 8},
      {"semi-annually", Terms(Frequency::SemiAnnual, 10000, 8, 5), 1232.91, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto loan = SolveLoan(c.terms);
    ASSERT_TRUE(loan.ok()) << loan.error().message;
    EXPECT_DOUBLE_EQ(loan->payment, c.payment);
    EXPECT_FLOAT_EQ(loan->summary.aprPercent, c.apr);
  }
}

// Every frequency, in arrears and in advance, compounded with its payments and apart from them:
// the rate per period is the model's, the payments repay the amount at it to within their cents,
// and the APR is that rate times the payments a year.
TEST(Compounding, EveryFrequencyAgainstTheModel) {
  for (const PaymentFrequency& f : kPaymentFrequencies) {
    for (const int compounding : {0, 1, 2, 4, 12, 52}) {
      for (const bool inAdvance : {false, true}) {
        SCOPED_TRACE(std::string(f.name) + " compounded " + std::to_string(compounding) +
                     (inAdvance ? " in advance" : ""));
        LoanTerms terms = Terms(f.frequency, 25000, 9, 6);
        if (compounding > 0) terms.compoundingPerYear = static_cast<int16_t>(compounding);
        terms.inAdvance = inAdvance;
        const auto loan = SolveLoan(terms);
        ASSERT_TRUE(loan.ok()) << loan.error().message;
        const Long i =
            ModelRate(9, compounding > 0 ? compounding : f.periodsPerYear, f.periodsPerYear);
        EXPECT_NEAR(loan->periodicRateFraction, static_cast<double>(i),
                    static_cast<double>(1e-7L * i));  // the single-precision 0.01
        EXPECT_EQ(loan->paymentCount, 6 * f.periodsPerYear);
        const Long closedForm =
            25000 * i / (1 - std::pow(1 + i, -loan->paymentCount)) / (inAdvance ? 1 + i : 1);
        EXPECT_NEAR(loan->payment, static_cast<double>(closedForm), 0.0051);
        EXPECT_NEAR(static_cast<double>(ModelValue(*loan, i)), 25000,
                    0.005 * loan->paymentCount + 0.01);
        EXPECT_FLOAT_EQ(loan->summary.aprPercent,
                        static_cast<float>(std::nearbyint(i * f.periodsPerYear * 10000) / 100));
        EXPECT_DOUBLE_EQ(loan->summary.totalOfPayments,
                         std::nearbyint((loan->summary.financeCharges + 25000) * 100) / 100);
      }
    }
  }
}

// A rate compounded apart is solved as the rate compounded so; the amount and the term from the
// payment as with any other rate.
TEST(Compounding, TheRateAmountAndTermSolvedBack) {
  LoanTerms given = Terms(Frequency::Monthly, 100000, 6, 25);
  given.compoundingPerYear = 2;
  const auto loan = SolveLoan(given);
  ASSERT_TRUE(loan.ok());
  LoanTerms rate = given;
  rate.rate.reset();
  rate.payment = loan->payment;
  LoanTerms amount = given;
  amount.amount.reset();
  amount.zeroRateKnown = false;
  amount.payment = loan->payment;
  LoanTerms term = given;
  term.years.reset();
  term.payment = loan->payment;
  const auto byRate = SolveLoan(rate);
  const auto byAmount = SolveLoan(amount);
  const auto byTerm = SolveLoan(term);
  ASSERT_TRUE(byRate.ok() && byAmount.ok() && byTerm.ok());
  EXPECT_FLOAT_EQ(byRate->annualRatePercent, 6);
  EXPECT_NEAR(CompoundedAnnualRate(byRate->periodicRateFraction, 2, 12), 6, 0.001);
  EXPECT_NEAR(byAmount->amountFinanced, 100000, 1);
  EXPECT_EQ(byTerm->paymentCount, 300);
}

TEST(Compounding, TheRuleAndItsInverse) {
  // Compounded with the payments it is the plain rate per period, bit for bit.
  EXPECT_EQ(CompoundedPeriodicRate(7.25, 12, 12), PeriodicRateOf(7.25, 12));
  for (const int16_t f : {int16_t{1}, int16_t{2}, int16_t{4}, int16_t{365}}) {
    const double i = CompoundedPeriodicRate(7.25, f, 12);
    EXPECT_NEAR(i, static_cast<double>(ModelRate(7.25, f, 12)), 1e-7 * i);
    EXPECT_NEAR(CompoundedAnnualRate(i, f, 12), 7.25, 1e-6);
  }
  LoanTerms never = Terms(Frequency::Monthly, 1000, 5, 1);
  never.compoundingPerYear = 0;
  const auto refused = SolveLoan(never);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().field, LoanField::Rate);
}

}  // namespace
}  // namespace qm

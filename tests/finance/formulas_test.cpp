/*
 * Checks the closed-form solvers for payment, amount and term against worked figures and against
 * one another, with and without a balloon.
 */
#include "finance/formulas.h"

#include <gtest/gtest.h>

#include <cmath>

#include "format/cents.h"

namespace qm {
namespace {

// 12 percent a year, monthly, with the single-precision 0.01.
const double kMonthly12 = 12.0f / 12.0 * static_cast<double>(0.01f);

TEST(LoanFormulas, PaymentAmountAndTerm) {
  EXPECT_DOUBLE_EQ(kMonthly12, 0.009999999776482582);
  EXPECT_NEAR(SolvePayment(10000, kMonthly12, 60, 0), 222.4445, 0.00005);
  EXPECT_EQ(RoundToCents(SolvePayment(10000, kMonthly12, 60, 0)), 222.44);

  // Widened from single precision, so it is slightly off 222.44.
  const double typed = static_cast<double>(222.44f);
  EXPECT_EQ(RoundToCents(SolveAmount(typed, kMonthly12, 60, 0)), 9999.80);

  EXPECT_NEAR(SolveTerm(typed, kMonthly12, 10000, 0), 60.0017, 0.00005);
  EXPECT_EQ(std::nearbyint(SolveTerm(100, kMonthly12, 10000, 0)), 1770);
  // The term comes back unrounded, so rounding it decides the count: 0.5012 gives one payment and
  // 0.49999 gives none.
  EXPECT_NEAR(SolveTerm(2010, kMonthly12, 1000, 0), 0.5012, 0.00005);
  EXPECT_NEAR(SolveTerm(2015, kMonthly12, 1000, 0), 0.49999, 0.00001);
}

TEST(LoanFormulas, BalloonIsRepaidAtTheEnd) {
  const double p = SolvePayment(10000, kMonthly12, 60, 4000);
  EXPECT_LT(p, SolvePayment(10000, kMonthly12, 60, 0));
  EXPECT_NEAR(SolveAmount(p, kMonthly12, 60, 4000), 10000, 1e-8);
  EXPECT_NEAR(SolveTerm(p, kMonthly12, 10000, 4000), 60, 1e-9);
}

}  // namespace
}  // namespace qm

#include "finance/comparison.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(Comparison, RowRatesAndCellPayments) {
  EXPECT_FLOAT_EQ(ComparisonRowRate(12, 0), 10.25f);
  EXPECT_FLOAT_EQ(ComparisonRowRate(12, 7), 12.0f);
  EXPECT_FLOAT_EQ(ComparisonRowRate(12, 15), 14.0f);
  struct Case {
    double annualRate, amount;
    int16_t periodsPerYear, count;
    double balloon, payment;
  };
  const Case cases[] = {
      {12, 10000, 12, 60, 0, 222.44},
      {0, 10000, 12, 60, 1000, 150.00},  // no interest: the amount less the balloon evenly
      {0.25, 1000, 12, 3, 0, 333.47},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.annualRate);
    EXPECT_DOUBLE_EQ(ComparisonPayment(c.amount, PeriodicRateOf(c.annualRate, c.periodsPerYear),
                                       c.count, c.balloon),
                     c.payment);
  }
}

}  // namespace
}  // namespace qm

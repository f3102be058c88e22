#include "finance/rate_search.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(RateSearch, RatesAsReported) {
  struct Case {
    const char* name;
    float principal;
    double payment;
    int16_t count, periodsPerYear;
    double searchRate;
  };
  const Case cases[] = {
      {"60 monthly payments of 222.44", 10000, 222.44, 60, 12, 11.99},
      {"points financed: the rate repays 10200", 10200, 222.44, 60, 12, 11.13},
      {"200 of fees: APR on the net amount", 10000, 226.89, 60, 12, 12.87},
      {"one payment of 10120", 10000, 10120, 1, 12, 14.40},
      {"saturates below 200", 1000, 5000, 12, 12, 200.00},
      // The payments of 100000 at 3 and of 826.28 at 26 percent weekly, in cents: a count of
      // 2600 still amortizes, and a first trial payment below 1 does not keep the even share.
      {"2600 payments", 100000, 74.29, 2600, 52, 3.00},
      {"trial payments below 1", 826.28f, 4.13, 1560, 52, 25.98},
      {"nothing lent", 0, 100, 12, 12, 0},
      {"nothing repaid", 1000, 100, 0, 12, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double rate = SearchAnnualRate({c.principal, c.count, c.periodsPerYear, c.payment});
    EXPECT_NEAR(rate, c.searchRate, 1e-5);  // hundredths times the single 0.01
    EXPECT_FLOAT_EQ(ReportedApr(rate, 0, 12), static_cast<float>(c.searchRate));
  }
}

TEST(RateSearch, ABalloonReportsTheNominalRate) {
  const double rate = SearchAnnualRate({10000, 60, 12, 150});
  EXPECT_FLOAT_EQ(ReportedApr(rate, 4000, 9.5f), 9.5f);
}

TEST(RateSearch, PaymentsThatRepayLessThanTheLoanGiveANegativeRate) {
  const double rate = SearchAnnualRate({10000, 60, 12, 100});
  EXPECT_LT(rate, 0);
  EXPECT_GT(rate, -200);
}

}  // namespace
}  // namespace qm

#include "finance/rate_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace qm {
namespace {

TEST(RateSearch, RatesAsReported) {
  struct Case {
    const char* name;
    float principal;
    double payment;
    int16_t count, periodsPerYear;
    double searchRatePercent;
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
    EXPECT_NEAR(rate, c.searchRatePercent, 1e-5);  // hundredths times the single 0.01
  }
}

TEST(RateSearch, PaymentsThatRepayLessThanTheLoanGiveANegativeRate) {
  const double rate = SearchAnnualRate({10000, 60, 12, 100});
  EXPECT_LT(rate, 0);
  EXPECT_GT(rate, -200);
}

// The present value of the payments at the rate per period i, payment by payment in long double.
double ModelPresentValue(const ScheduledPayments& payments, long double i) {
  long double value = 0;
  for (const PaymentRun& run : payments.runs) {
    for (int k = run.firstPeriod; k < run.firstPeriod + run.count; ++k) {
      value += run.amount * std::pow(1 + i, -static_cast<long double>(k));
    }
  }
  return static_cast<double>(value);
}

TEST(ActuarialRate, ListsOfPaymentsAtKnownRates) {
  struct Case {
    const char* name;
    ScheduledPayments payments;
    int16_t periodsPerYear;
    double apr;  // the net amount is the payments' present value at it
  };
  const Case cases[] = {
      {"a single payment a year on", {{{12, 1, 1100}}}, 12, 9.5},
      {"equal payments: the annuity rate", {{{1, 60, 222.44}}}, 12, 12},
      {"equal payments then a final one", {{{1, 59, 222.44}, {60, 1, 222.80}}}, 12, 11.99},
      {"a balloon with the last payment", {{{1, 36, 300}, {36, 1, 5000}}}, 12, 10},
      {"the same listed the other way round", {{{36, 1, 5000}, {1, 36, 300}}}, 12, 10},
      {"a year without payments", {{{1, 12, 500}, {25, 12, 500}}}, 12, 7.5},
      {"unequal runs and a gap", {{{1, 6, 100}, {7, 6, 250}, {30, 1, 4000}}}, 52, 18},
      {"2600 payments at a hundredth of a percent", {{{1, 2600, 40}}}, 52, 0.01},
      {"2600 payments at a millionth of a percent", {{{1, 2600, 40}}}, 52, 1e-6},
      {"a rate near the limit", {{{1, 12, 100}}}, 12, 199.5},
      {"a payment 30000 periods on", {{{30000, 1, 1e6}, {1, 1, 1}}}, 52, 1.2},
      // Payments worth less than the net amount (a rebate past the interest): a negative rate.
      {"repaying less than the net amount", {{{1, 11, 100}, {12, 1, 150}}}, 12, -6.5},
      {"a negative rate near the limit", {{{1, 12, 100}}}, 12, -199.5},
      // Payments in advance: the first at the start, the balloon at the last period's end.
      {"payments in advance", {{{0, 59, 220.24}, {59, 1, 220.48}}}, 12, 12},
      {"in advance with a balloon", {{{0, 60, 183.87}, {60, 1, 3000.15}}}, 12, 12},
      {"in advance at a high rate", {{{0, 4, 300}}}, 4, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double net = ModelPresentValue(c.payments, c.apr / 100 / c.periodsPerYear);
    EXPECT_NEAR(ActuarialAnnualRate(net, c.payments, c.periodsPerYear), c.apr, 1e-9);
  }
}

TEST(ActuarialRate, ListsWithoutARateWithin) {
  struct Case {
    const char* name;
    double netAmount;
    ScheduledPayments payments;
    double apr;  // NAN: none
  };
  const Case cases[] = {
      {"repaying just the net amount", 1200, {{{1, 6, 100}, {13, 6, 100}}}, 0},
      {"at the limit", 1000, {{{1, 12, 1000}}}, 200},
      {"at the limit the other way", 1e6, {{{1, 12, 1}}}, -200},
      {"nothing lent", 0, {{{1, 12, 100}}}, NAN},
      {"nothing paid", 1000, {}, NAN},
      {"a run of no payments only", 1000, {{{1, 0, 100}}}, NAN},
      {"a payment of 0", 1000, {{{1, 11, 100}, {12, 1, 0}}}, NAN},
      {"a negative payment", 1000, {{{1, 12, 100}, {12, 1, -50}}}, NAN},
      {"a payment before the start", 1000, {{{-1, 12, 100}}}, NAN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double apr = ActuarialAnnualRate(c.netAmount, c.payments, 12);
    if (std::isnan(c.apr)) {
      EXPECT_TRUE(std::isnan(apr)) << apr;
      EXPECT_FLOAT_EQ(AprToHundredth(c.netAmount, c.payments, 12, 7.5), 0);
    } else {
      EXPECT_EQ(apr, c.apr);
    }
  }
}

TEST(ActuarialRate, TheAprIsTheActuarialRateToTheHundredthWhateverTheGuess) {
  // Payments with a gap and a balloon, at rates either side of a half hundredth.
  const ScheduledPayments payments{{{1, 12, 500}, {25, 24, 500}, {48, 1, 2500}}};
  struct Case {
    long double exact;
    float shown;
  };
  const Case cases[] = {
      {10, 10},      {10.0049L, 10}, {10.0051L, 10.01f},
      {9.9951L, 10}, {-6.5L, -6.5f}, {199.99L, 199.99f},
  };
  for (const Case& c : cases) {
    const double net = ModelPresentValue(payments, c.exact / 100 / 12);
    for (const double guess :
         {static_cast<double>(c.shown), 10.01, 9.99, 12.0, 0.0, -300.0, static_cast<double>(NAN)}) {
      SCOPED_TRACE(std::to_string(static_cast<double>(c.exact)) + " guessed " +
                   std::to_string(guess));
      EXPECT_FLOAT_EQ(AprToHundredth(net, payments, 12, guess), c.shown);
    }
  }
  // Payments that repay just the net amount: 0, the present value exact near a rate of 0.
  for (const int16_t count : {int16_t{12}, int16_t{2600}}) {
    SCOPED_TRACE(count);
    const ScheduledPayments even{{{1, count, 100}}};
    EXPECT_FLOAT_EQ(AprToHundredth(100.0 * count, even, 12, 0.12), 0);
  }
  // Payments worth more than the net amount at 200 percent, or less at -200, are at the limit.
  EXPECT_FLOAT_EQ(AprToHundredth(1000, {{{1, 12, 1000}}}, 12, 150), kLargestSolvedRate);
  EXPECT_FLOAT_EQ(AprToHundredth(1e6, {{{1, 12, 1}}}, 12, 0), -kLargestSolvedRate);
}

}  // namespace
}  // namespace qm

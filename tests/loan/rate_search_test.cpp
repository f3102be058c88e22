/*
 * Fills the worksheet's payment figures, calls SearchAnnualRate with the principal and reads the
 * answer back from the same worksheet, so the fields have to be set before the call. Without a
 * balloon both the searched rate and the APR are compared; with one, the nominal rate is expected
 * back as the APR and the searched rate is left unchecked.
 */
#include "loan/rate_search.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "support/scripted_terminal.h"

namespace qm {
namespace {

struct Case {
  const char* name;
  double principal, payment, balloon;
  int16_t count, periodsPerYear;
  float annualRate;
  double searchRate;
  float apr;
};

TEST(RateSearch, RatesAsReported) {
  // The single payment can be checked by hand: 10120 on 10000 is 1.2 % for one month, and twelve
  // times that is 14.40.
  const Case cases[] = {
      {"60 monthly payments of 222.44", 10000, 222.44, 0, 60, 12, 12, 11.99, 11.99f},
      {"points financed: the rate repays 10200", 10200, 222.44, 0, 60, 12, 0, 11.13, 11.13f},
      {"200 of fees: APR on the net amount", 10000, 226.89, 0, 60, 12, 12, 12.87, 12.87f},
      {"one payment of 10120", 10000, 10120, 0, 1, 12, 12, 14.40, 14.40f},
      {"saturates below 200", 1000, 5000, 0, 12, 12, 12, 200.00, 200.00f},
      {"a balloon reports the nominal rate", 10000, 150, 4000, 60, 12, 9.5f, 0, 9.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedTerminal terminal;
    App app(terminal);
    LoanWorksheet& w = app.worksheet;
    w.payment = c.payment;
    w.paymentCount = c.count;
    w.periodsPerYear = c.periodsPerYear;
    w.balloonPayment = c.balloon;
    w.annualRate = c.annualRate;
    SearchAnnualRate(app, c.principal);
    if (c.balloon == 0) {
      EXPECT_NEAR(w.searchRate, c.searchRate, 1e-5);  // hundredths times the single 0.01
    }
    EXPECT_FLOAT_EQ(w.aprPercent, c.apr);
    EXPECT_EQ(w.searchPaymentCount, c.count);
    EXPECT_FLOAT_EQ(w.searchPrincipal, static_cast<float>(c.principal));
  }
}

TEST(RateSearch, PaymentsThatRepayLessThanTheLoanGiveANegativeRate) {
  ScriptedTerminal terminal;
  App app(terminal);
  app.worksheet.payment = 100;
  app.worksheet.paymentCount = 60;
  app.worksheet.periodsPerYear = 12;
  // Sixty payments of 100 return 6000 of the 10000, so only a rate below zero fits.
  SearchAnnualRate(app, 10000);
  EXPECT_LT(app.worksheet.searchRate, 0);
  EXPECT_GT(app.worksheet.searchRate, -200);
}

}  // namespace
}  // namespace qm

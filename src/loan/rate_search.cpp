/*
 * Finds the annual rate at which a level payment matches the worksheet's, by trying rates and
 * moving up or down in halving steps. SearchAnnualRate has Search compute the payment for each
 * trial rate, then rounds the result into the worksheet.
 */
#include "loan/rate_search.h"

#include <cmath>

#include "app/app.h"

namespace qm {

namespace {

struct Search {
  float principal;
  int16_t count;
  int16_t periodsPerYear;
  double rate = 0;
  // Carried from trial to trial: the test against 1 reads the previous result, and the starting 0
  // keeps the first trial, at 0 percent, away from the power formula and its division by zero.
  float payment = 0;
  float periodicRate = 0;
  float growth = 0;

  void PaymentAtTrialRate() {
    const auto hundredTimesPeriods = static_cast<int16_t>(100 * periodsPerYear);
    periodicRate = static_cast<float>(rate / hundredTimesPeriods);
    growth = static_cast<float>(static_cast<double>(periodicRate) + 1.0);
    const double n = count;
    // Past this bound the payment is taken as the interest alone, which the formula below
    // approaches as the power grows.
    if (n * static_cast<double>(growth) > 2600.0) {
      payment = static_cast<float>(static_cast<double>(principal) * periodicRate);
    } else if (payment > 1.0f && std::pow(static_cast<double>(growth), n) != 1.0) {
      // A trial rate so small that the growth rounds to exactly 1 is taken as 0 percent.
      const double power = std::pow(static_cast<double>(growth), n);
      payment = static_cast<float>(power / (power - 1.0) * static_cast<double>(principal) *
                                   static_cast<double>(periodicRate));
    } else {
      payment = static_cast<float>(static_cast<double>(principal) / n);
    }
  }
};

}  // namespace

void SearchAnnualRate(App& app, double principal) {
  LoanWorksheet& w = app.worksheet;
  w.searchPrincipal = static_cast<float>(principal);
  w.searchPaymentCount = w.paymentCount;
  const double targetPayment = w.payment;
  Search search{w.searchPrincipal, w.searchPaymentCount, w.periodsPerYear};
  if (w.searchPrincipal == 0.0f || w.paymentCount < 1) {
    search.rate = 0;  // nothing lent or nothing repaid: no rate to find
  } else if (w.paymentCount == 1) {
    // One payment needs no search: 1010 repaid on 1000 with 12 periods a year gives 0.01 x 12 x
    // 100 = 12 percent.
    search.rate =
        (targetPayment / static_cast<double>(w.searchPrincipal) - 1.0) * w.periodsPerYear * 100.0;
  } else {
    // The step falls below 0.0001 after 20 halvings, so there are at most 20 trials and the rate
    // stays under 200 percent.
    float step = 100.0f;
    search.rate = 0;
    for (;;) {
      search.PaymentAtTrialRate();
      if (static_cast<double>(search.payment) == targetPayment) break;
      if (static_cast<double>(search.payment) >= targetPayment) {
        search.rate -= static_cast<double>(step);
      } else {
        search.rate += static_cast<double>(step);
      }
      step = step / 2.0f;
      if (!(step >= 0.0001f)) break;
    }
  }
  // Only a remainder of about 0.0095 or more is lifted: 12.3496 gives floor(1235.01) and so 12.35,
  // while 12.344 gives 12.34.
  const double rounded =
      std::floor(100.0 * search.rate + static_cast<double>(0.05f)) * static_cast<double>(0.01f);
  w.searchRate = std::isfinite(rounded) ? rounded : 0.0;
  w.aprPercent = static_cast<float>(w.searchRate);
  if (w.balloonPayment > 0) w.aprPercent = w.annualRate;
}

}  // namespace qm

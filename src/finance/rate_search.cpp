#include "finance/rate_search.h"

#include <cmath>

namespace qm {

namespace {

struct Search {
  float principal;
  int16_t count;
  int16_t periodsPerYear;
  double rate = 0;
  float payment = 0;
  float periodicRate = 0;
  float growth = 0;

  void PaymentAtTrialRate() {
    const auto hundredTimesPeriods = static_cast<int16_t>(100 * periodsPerYear);
    periodicRate = static_cast<float>(rate / hundredTimesPeriods);
    growth = static_cast<float>(static_cast<double>(periodicRate) + 1.0);
    const double n = count;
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

double SearchAnnualRate(const RateSearchTerms& terms) {
  const double targetPayment = terms.payment;
  Search search{terms.principal, terms.paymentCount, terms.periodsPerYear};
  if (terms.principal == 0.0f || terms.paymentCount < 1) {
    search.rate = 0;  // nothing lent or nothing repaid: no rate to find
  } else if (terms.paymentCount == 1) {
    search.rate =
        (targetPayment / static_cast<double>(terms.principal) - 1.0) * terms.periodsPerYear * 100.0;
  } else {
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
  const double rounded =
      std::floor(100.0 * search.rate + static_cast<double>(0.05f)) * static_cast<double>(0.01f);
  return std::isfinite(rounded) ? rounded : 0.0;
}

float ReportedApr(double searchRate, double balloonPayment, float annualRate) {
  return balloonPayment > 0 ? annualRate : static_cast<float>(searchRate);
}

}  // namespace qm

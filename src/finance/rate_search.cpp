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

  // The annuity payment at the trial rate. The even share is taken only at 0 percent (or a rate
  // so small that the growth rounds to exactly 1), whatever the previous trial paid; the
  // interest-only limit only where the power is past double precision, since long counts still
  // amortize.
  void PaymentAtTrialRate() {
    const auto hundredTimesPeriods = static_cast<int16_t>(100 * periodsPerYear);
    periodicRate = static_cast<float>(rate / hundredTimesPeriods);
    growth = static_cast<float>(static_cast<double>(periodicRate) + 1.0);
    const double n = count;
    const double power = std::pow(static_cast<double>(growth), n);
    if (power == 1.0) {
      payment = static_cast<float>(static_cast<double>(principal) / n);
    } else if (!std::isfinite(power)) {
      payment = static_cast<float>(static_cast<double>(principal) * periodicRate);
    } else {
      payment = static_cast<float>(power / (power - 1.0) * static_cast<double>(principal) *
                                   static_cast<double>(periodicRate));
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

namespace {

// The present value of the payments at the rate per period i.
double PresentValue(double i, double payment, int16_t count, double lastPayment) {
  const double v = 1.0 / (1.0 + i);
  const double discount = std::pow(v, count - 1);
  const double annuity = i == 0 ? count - 1.0 : (1.0 - discount) / i;
  return payment * annuity + lastPayment * discount * v;
}

}  // namespace

double ActuarialAnnualRate(double netAmount, double payment, int16_t paymentCount,
                           double lastPayment, int16_t periodsPerYear) {
  if (paymentCount < 1 || !(netAmount > 0) || periodsPerYear < 1) return NAN;
  if (!(lastPayment > 0) || (paymentCount > 1 && !(payment > 0))) return NAN;
  const double perYear = periodsPerYear * 100.0;
  double low = 0;
  double high = static_cast<double>(kAprLimit) / perYear;
  if (!(PresentValue(low, payment, paymentCount, lastPayment) > netAmount)) return 0;
  if (PresentValue(high, payment, paymentCount, lastPayment) >= netAmount) {
    return static_cast<double>(kAprLimit);
  }
  // Far below a hundredth of a percent.
  while ((high - low) * perYear > 1e-9) {
    const double middle = low + (high - low) / 2;
    if (PresentValue(middle, payment, paymentCount, lastPayment) > netAmount) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return (low + high) / 2 * perYear;
}

// A hair inside the tolerance, so that the figure kept meets it however the rate is found.
constexpr double kTolerance = 0.125 - 1e-6;

float SoundApr(float reportedApr, double netAmount, double payment, int16_t paymentCount,
               double lastPayment, int16_t periodsPerYear) {
  if (paymentCount < 1 || !(netAmount > 0) || periodsPerYear < 1 || !(lastPayment > 0) ||
      (paymentCount > 1 && !(payment > 0))) {
    return reportedApr;  // no actuarial rate to hold it to
  }
  // The present value falls as the rate rises: the actuarial rate is within the tolerance when
  // the payments are worth at least the net amount at its lower end and at most at its upper.
  const double perYear = periodsPerYear * 100.0;
  const double lowest = (static_cast<double>(reportedApr) - kTolerance) / perYear;
  const double highest = (static_cast<double>(reportedApr) + kTolerance) / perYear;
  if (lowest > -1 && static_cast<double>(reportedApr) < static_cast<double>(kAprLimit) &&
      PresentValue(std::fmax(lowest, 0.0), payment, paymentCount, lastPayment) >= netAmount &&
      PresentValue(highest, payment, paymentCount, lastPayment) <= netAmount) {
    return reportedApr;
  }
  return SoundApr(reportedApr, ActuarialAnnualRate(netAmount, payment, paymentCount, lastPayment,
                                                   periodsPerYear));
}

float SoundApr(float reportedApr, double actuarialRate) {
  if (std::isnan(actuarialRate) ||
      std::fabs(static_cast<double>(reportedApr) - actuarialRate) <= kTolerance) {
    return reportedApr;
  }
  if (actuarialRate >= static_cast<double>(kAprLimit)) return kAprLimit;
  return static_cast<float>(std::nearbyint(actuarialRate * 100.0) / 100.0);
}

float ReportedApr(double searchRate, double balloonPayment, float annualRate) {
  return balloonPayment > 0 ? annualRate : static_cast<float>(searchRate);
}

}  // namespace qm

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

  void RateOfTrial() {
    const auto hundredTimesPeriods = static_cast<int16_t>(100 * periodsPerYear);
    periodicRate = static_cast<float>(rate / hundredTimesPeriods);
    growth = static_cast<float>(static_cast<double>(periodicRate) + 1.0);
  }

  // The annuity payment at the trial rate. The even share is taken only at 0 percent (or a rate
  // so small that the growth rounds to exactly 1, whose power is exactly 1), whatever the
  // previous trial paid; the interest-only limit only where the power is past double precision,
  // since long counts still amortize.
  void PaymentAtTrialRate() {
    const double n = count;
    const double power = growth == 1.0f ? 1.0 : std::pow(static_cast<double>(growth), n);
    if (power == 1.0) {
      payment = static_cast<float>(static_cast<double>(principal) / n);
    } else if (!std::isfinite(power)) {
      payment = static_cast<float>(static_cast<double>(principal) * periodicRate);
    } else {
      payment = static_cast<float>(power / (power - 1.0) * static_cast<double>(principal) *
                                   static_cast<double>(periodicRate));
    }
  }

  enum class Side { Unknown, Above, Below };

  // Where the trial payment surely falls against target, told without the power where its
  // bounds do. Above a rate of 0 (and a growth above 1, so a power of at least the growth):
  // power / (power - 1) is at least 1 as rounded, so the payment is at least the interest,
  // principal x periodicRate, as rounded. And power - 1 is at least the first three terms of the
  // binomial sum of (1 + m)^count - 1, m = growth - 1 (exact), which bounds the payment above;
  // the margin of a millionth covers every rounding of the payment and the power's error many
  // times over.
  Side SideOfTrialPayment(double target) const {
    if (!(principal > 0.0f) || !(periodicRate > 0.0f) || !(growth > 1.0f) || count < 2) {
      return Side::Unknown;
    }
    const double interest = static_cast<double>(principal) * static_cast<double>(periodicRate);
    if (static_cast<double>(static_cast<float>(interest)) > target) return Side::Above;
    const double n = count;
    const double m = static_cast<double>(growth) - 1.0;
    const double leastGrowth = n * m * (1 + (n - 1) * m / 2 * (1 + (n - 2) * m / 3));
    if (interest * (leastGrowth + 1) * (1 + 1e-6) < target * leastGrowth) return Side::Below;
    return Side::Unknown;
  }
};

// The figure a search ending at rate shows, before the check that it is finite: it rises with
// the rate.
double HundredthsOf(double rate) {
  return std::floor(100.0 * rate + static_cast<double>(0.05f));
}

// The steps of the search, 100, 50, 25, ... while at least 0.0001, and how far they reach
// together (exact in double precision, as is every trial rate).
constexpr float kFirstStep = 100.0f;
constexpr float kLeastStep = 0.0001f;
constexpr float kLeastBoundedStep = 0.04f;
constexpr double kReachOfSteps = [] {
  double reach = 0;
  for (float step = kFirstStep; step >= kLeastStep; step = step / 2.0f) {
    reach += static_cast<double>(step);
  }
  return reach;
}();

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
    float step = kFirstStep;
    double reach = kReachOfSteps;  // of the steps from this one on
    search.rate = 0;
    for (;;) {
      // Every rate the steps still to come can end at shows the same figure: the search may end.
      if (reach < 0.005 && HundredthsOf(search.rate - reach) == HundredthsOf(search.rate + reach)) {
        break;
      }
      search.RateOfTrial();
      // Near the end the trial payments are too close to the payment for the bounds to tell.
      Search::Side side = step >= kLeastBoundedStep ? search.SideOfTrialPayment(targetPayment)
                                                    : Search::Side::Unknown;
      if (side == Search::Side::Unknown) {
        search.PaymentAtTrialRate();
        if (static_cast<double>(search.payment) == targetPayment) break;
        side = static_cast<double>(search.payment) >= targetPayment ? Search::Side::Above
                                                                    : Search::Side::Below;
      }
      if (side == Search::Side::Above) {
        search.rate -= static_cast<double>(step);
      } else {
        search.rate += static_cast<double>(step);
      }
      reach -= static_cast<double>(step);
      step = step / 2.0f;
      if (!(step >= kLeastStep)) break;
    }
  }
  const double rounded = HundredthsOf(search.rate) * static_cast<double>(0.01f);
  return std::isfinite(rounded) ? rounded : 0.0;
}

namespace {

// The lowest rate per period the actuarial rate is sought from: just above -100 percent.
constexpr double kLowestRatePerPeriod = -0.99;

// Whether the payments have an actuarial rate on the net amount: something lent, and something
// paid, every payment positive and due from period 0 (a payment in advance) on.
bool HasActuarialRate(double netAmount, const ScheduledPayments& payments, int16_t periodsPerYear) {
  if (!(netAmount > 0) || periodsPerYear < 1) return false;
  bool paid = false;
  for (const PaymentRun& run : payments.runs) {
    if (run.count < 0) return false;
    if (run.count == 0) continue;
    if (run.firstPeriod < 0 || !(run.amount > 0) || !std::isfinite(run.amount)) return false;
    paid = true;
  }
  return paid;
}

// The present value of the payments at a rate per period, and its derivative by the rate.
struct Valued {
  double value = 0;
  double slope = 0;
};

// Each run is worth its amount times v^before (before = its first period - 1) times the annuity
// sum v + ... + v^count, where v = 1 / (1 + i). The powers are taken through the logarithm of
// 1 + i, and 1 - v^count through expm1 where it is near 0, so that a rate near 0 loses nothing.
// A run that starts where the one before it ends (the final payment), or with its last payment (a
// balloon), carries the power on. The present value falls as the rate rises, ever less steeply.
// The derivative is left at 0 without kSlope.
template <bool kSlope>
Valued PresentValue(double i, double logGrowth, const ScheduledPayments& payments) {
  Valued pv;
  if (i == 0) {
    for (const PaymentRun& run : payments.runs) {
      if (run.count <= 0) continue;
      const double count = run.count;
      // The payments' periods sum to count x (first + last) / 2.
      pv.value += run.amount * count;
      if constexpr (kSlope) {
        pv.slope -= run.amount * count * (2.0 * run.firstPeriod + count - 1) / 2;
      }
    }
    return pv;
  }
  const double v = 1 / (1 + i);
  int end = 0;       // the last period of the run before
  double atEnd = 1;  // v^end
  for (const PaymentRun& run : payments.runs) {
    if (run.count <= 0) continue;
    const int before = run.firstPeriod - 1;
    double discount = 0;
    if (before == end) {
      discount = atEnd;
    } else if (before == end - 1) {
      discount = atEnd * (1 + i);
    } else {
      discount = std::exp(-before * logGrowth);
    }
    double power = v;  // v^count
    double annuity = v;
    double annuitySlope = -v * v;
    if (run.count > 1) {
      const double count = run.count;
      const double exponent = -count * logGrowth;
      double shrink = 0;  // v^count - 1
      if (exponent < -0.5) {
        power = std::exp(exponent);
        shrink = power - 1;
      } else {
        shrink = std::expm1(exponent);
        power = 1 + shrink;
      }
      annuity = -shrink / i;
      if constexpr (kSlope) annuitySlope = (count * power * v - annuity) / i;
    }
    pv.value += run.amount * discount * annuity;
    if constexpr (kSlope) {
      pv.slope += run.amount * discount * (annuitySlope - before * v * annuity);
    }
    end = before + run.count;
    atEnd = discount * power;
  }
  return pv;
}

double ValueAt(double i, const ScheduledPayments& payments) {
  return PresentValue<false>(i, std::log1p(i), payments).value;
}

// Whether the payments are surely worth less than netAmount at the rate per period i > 0, told
// without a power: a run from period 0 on is worth at most its amount times (1 + i) x
// min(count, 1 / i), and ValueAt is far closer to the present value than the margin of a
// millionth.
bool SurelyWorthLess(double netAmount, double i, const ScheduledPayments& payments) {
  const double most = 1 / i;
  double bound = 0;
  for (const PaymentRun& run : payments.runs) {
    if (run.count > 0) bound += run.amount * std::fmin(run.count, most);
  }
  return bound * (1 + i) * (1 + 1e-6) < netAmount;
}

// paymentCount - 1 payments of payment, then the last one.
ScheduledPayments EqualThenLast(double payment, int16_t paymentCount, double lastPayment) {
  ScheduledPayments payments;
  payments.runs.reserve(2);
  if (paymentCount > 1) {
    payments.runs.push_back({1, static_cast<int16_t>(paymentCount - 1), payment});
  }
  payments.runs.push_back({paymentCount, 1, lastPayment});
  return payments;
}

}  // namespace

double ActuarialAnnualRate(double netAmount, const ScheduledPayments& payments,
                           int16_t periodsPerYear) {
  if (!HasActuarialRate(netAmount, payments, periodsPerYear)) return NAN;
  const double perYear = periodsPerYear * 100.0;
  const double limit = static_cast<double>(kLargestSolvedRate) / perYear;
  Valued at = PresentValue<true>(0, 0, payments);
  if (at.value == netAmount) return 0;
  // Payments worth less than the net amount at 0 (a rebate of more than the interest) have a
  // negative rate; a rate per period of -1 or below has no present value.
  const bool negative = at.value < netAmount;
  double low = negative ? std::fmax(-limit, kLowestRatePerPeriod) : 0;
  double high = negative ? 0 : limit;
  if (negative && ValueAt(low, payments) <= netAmount)
    return -static_cast<double>(kLargestSolvedRate);
  if (!negative && !SurelyWorthLess(netAmount, high, payments) &&
      ValueAt(high, payments) >= netAmount) {
    return static_cast<double>(kLargestSolvedRate);
  }
  // Newton's method on the logarithm of the present value against log(1 + i): a log-sum-exp of
  // straight lines, convex, and itself a straight line for a single payment. Each step from a
  // rate below the actuarial one stays below it (from 0 above it, the first step lands below);
  // one that leaves the bracket (from a rate found above it by rounding) bisects the bracket
  // instead.
  double rate = 0;
  double logGrowth = 0;  // log(1 + rate)
  for (int step = 0; step < 100; ++step) {
    const double newtonLog =
        logGrowth - std::log(at.value / netAmount) * at.value / (at.slope * (1 + rate));
    const double newton = std::expm1(newtonLog);
    const bool inside = newton > low && newton < high;
    // Far below a hundredth of a percent.
    if (std::fabs(newton - rate) * perYear <= 1e-10) {
      if (inside) rate = newton;
      break;
    }
    if (inside) {
      rate = newton;
      logGrowth = newtonLog;
    } else {
      rate = low + (high - low) / 2;
      logGrowth = std::log1p(rate);
    }
    at = PresentValue<true>(rate, logGrowth, payments);
    if (at.value > netAmount) {
      low = rate;
    } else if (at.value < netAmount) {
      high = rate;
    } else {
      break;
    }
    if ((high - low) * perYear <= 1e-10) break;
  }
  return rate * perYear;
}

double ActuarialAnnualRate(double netAmount, double payment, int16_t paymentCount,
                           double lastPayment, int16_t periodsPerYear) {
  return ActuarialAnnualRate(netAmount, EqualThenLast(payment, paymentCount, lastPayment),
                             periodsPerYear);
}

namespace {

float ClampedHundredth(double ratePercent) {
  if (ratePercent >= static_cast<double>(kLargestSolvedRate)) return kLargestSolvedRate;
  if (ratePercent <= -static_cast<double>(kLargestSolvedRate)) return -kLargestSolvedRate;
  return static_cast<float>(std::nearbyint(ratePercent * 100.0) / 100.0);
}

}  // namespace

float AprToHundredth(double netAmount, const ScheduledPayments& payments, int16_t periodsPerYear,
                     double guessPercent) {
  if (!HasActuarialRate(netAmount, payments, periodsPerYear)) return 0;
  // The present value falls as the rate rises: the actuarial rate rounds to the guess's hundredth
  // when the payments are worth at most the net amount half a hundredth above it and at least
  // half a hundredth below (asked second: where fees are financed, the first fails).
  const double perYear = periodsPerYear * 100.0;
  const double hundredth = std::nearbyint(guessPercent * 100.0) / 100.0;
  const double lowest = (hundredth - 0.005) / perYear;
  const double highest = (hundredth + 0.005) / perYear;
  if (std::isfinite(hundredth) && std::fabs(hundredth) < static_cast<double>(kLargestSolvedRate) &&
      lowest > kLowestRatePerPeriod && ValueAt(highest, payments) <= netAmount &&
      ValueAt(lowest, payments) >= netAmount) {
    return static_cast<float>(hundredth);
  }
  return ClampedHundredth(ActuarialAnnualRate(netAmount, payments, periodsPerYear));
}

}  // namespace qm

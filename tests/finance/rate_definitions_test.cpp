// The rate figures against their definitions as first written, kept here as oracles: the quicker
// ways the engine takes give the same doubles and floats, bit for bit, over many random loans.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "finance/formulas.h"
#include "finance/rate_search.h"

namespace qm {
namespace {

// The search trial by trial: a power at every trial rate, all twenty steps.
double SearchAnnualRateByEveryTrial(const RateSearchTerms& terms) {
  const double targetPayment = terms.payment;
  double rate = 0;
  if (terms.principal == 0.0f || terms.paymentCount < 1) {
    rate = 0;
  } else if (terms.paymentCount == 1) {
    rate =
        (targetPayment / static_cast<double>(terms.principal) - 1.0) * terms.periodsPerYear * 100.0;
  } else {
    float step = 100.0f;
    for (;;) {
      const auto hundredTimesPeriods = static_cast<int16_t>(100 * terms.periodsPerYear);
      const auto periodicRate = static_cast<float>(rate / hundredTimesPeriods);
      const auto growth = static_cast<float>(static_cast<double>(periodicRate) + 1.0);
      const double n = terms.paymentCount;
      const double power = std::pow(static_cast<double>(growth), n);
      const double principal = terms.principal;
      float payment = 0;
      if (power == 1.0) {
        payment = static_cast<float>(principal / n);
      } else if (!std::isfinite(power)) {
        payment = static_cast<float>(principal * periodicRate);
      } else {
        payment = static_cast<float>(power / (power - 1.0) * principal *
                                     static_cast<double>(periodicRate));
      }
      if (static_cast<double>(payment) == targetPayment) break;
      if (static_cast<double>(payment) >= targetPayment) {
        rate -= static_cast<double>(step);
      } else {
        rate += static_cast<double>(step);
      }
      step = step / 2.0f;
      if (!(step >= 0.0001f)) break;
    }
  }
  const double rounded =
      std::floor(100.0 * rate + static_cast<double>(0.05f)) * static_cast<double>(0.01f);
  return std::isfinite(rounded) ? rounded : 0.0;
}

// Loans as the program takes them: every frequency, amounts of 100 to 10^7, rates of 0 to 40
// percent, 1 to 600 payments (a few up to 2600), and payments around those that repay them.
class RandomLoans {
 public:
  explicit RandomLoans(uint64_t seed) : random_(seed) {}

  int16_t PeriodsPerYear() {
    constexpr int16_t kPeriods[] = {12, 52, 26, 24, 1, 4, 2};
    return kPeriods[Below(7)];
  }
  double Amount() {
    return std::round(std::exp(Uniform(std::log(100.0), std::log(1e7))) * 100) / 100;
  }
  // A rate per period: 0 now and then, whole hundredths of a percent mostly.
  double PeriodicRate(int16_t periodsPerYear) {
    if (Below(20) == 0) return 0;
    double annual = Uniform(0, 40);
    if (Below(4) != 0) annual = std::round(annual * 100) / 100;
    return annual / 100 / periodsPerYear;
  }
  int16_t Count() {
    return static_cast<int16_t>(Below(50) == 0 ? 1 + Below(2600) : 1 + Below(600));
  }
  // The payment that repays amount at the rate, to the cent; or one off it by up to half, a
  // cent either side of it, the even share, or a few cents.
  double Payment(double amount, double periodicRate, int16_t count) {
    double payment = SolvePayment(amount, periodicRate, count, 0);
    switch (Below(6)) {
      case 0:
        payment *= Uniform(0.5, 1.5);
        break;
      case 1:
        payment += Below(2) == 0 ? 0.01 : -0.01;
        break;
      case 2:
        payment = amount / count;
        break;
      case 3:
        payment = 0.01 * static_cast<double>(1 + Below(500));
        break;
      default:
        break;
    }
    return std::round(payment * 100) / 100;
  }

  double Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

 private:
  std::mt19937_64 random_;
};

TEST(RateDefinitions, TheSearchSkipsTrialsWithoutChangingItsFigure) {
  RandomLoans loans(28);
  int differing = 0;
  for (int k = 0; k < 300000; ++k) {
    const int16_t periodsPerYear = loans.PeriodsPerYear();
    const double amount = loans.Amount();
    const int16_t count = loans.Count();
    const double payment = loans.Payment(amount, loans.PeriodicRate(periodsPerYear), count);
    const RateSearchTerms terms{static_cast<float>(amount), count, periodsPerYear, payment};
    const double expected = SearchAnnualRateByEveryTrial(terms);
    const double found = SearchAnnualRate(terms);
    if (std::bit_cast<uint64_t>(found) != std::bit_cast<uint64_t>(expected) && ++differing <= 10) {
      ADD_FAILURE() << amount << " in " << count << " of " << payment << " at " << periodsPerYear
                    << ": " << found << ", not " << expected;
    }
  }
  EXPECT_EQ(differing, 0);
}

// The actuarial rate and the APR as first written: both present values of the guess asked, the
// lower first, and the present value at the limit always taken.
namespace first {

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

double ActuarialRateAsFirstWritten(double netAmount, const ScheduledPayments& payments,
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
  if (!negative && ValueAt(high, payments) >= netAmount)
    return static_cast<double>(kLargestSolvedRate);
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

float ClampedHundredth(double ratePercent) {
  if (ratePercent >= static_cast<double>(kLargestSolvedRate)) return kLargestSolvedRate;
  if (ratePercent <= -static_cast<double>(kLargestSolvedRate)) return -kLargestSolvedRate;
  return static_cast<float>(std::nearbyint(ratePercent * 100.0) / 100.0);
}

float AprAsFirstWritten(double netAmount, const ScheduledPayments& payments, int16_t periodsPerYear,
                        double guessPercent) {
  if (!HasActuarialRate(netAmount, payments, periodsPerYear)) return 0;
  // The present value falls as the rate rises: the actuarial rate rounds to the guess's hundredth
  // when the payments are worth at least the net amount half a hundredth below it and at most
  // half a hundredth above.
  const double perYear = periodsPerYear * 100.0;
  const double hundredth = std::nearbyint(guessPercent * 100.0) / 100.0;
  const double lowest = (hundredth - 0.005) / perYear;
  const double highest = (hundredth + 0.005) / perYear;
  if (std::isfinite(hundredth) && std::fabs(hundredth) < static_cast<double>(kLargestSolvedRate) &&
      lowest > kLowestRatePerPeriod && ValueAt(lowest, payments) >= netAmount &&
      ValueAt(highest, payments) <= netAmount) {
    return static_cast<float>(hundredth);
  }
  return ClampedHundredth(ActuarialRateAsFirstWritten(netAmount, payments, periodsPerYear));
}

}  // namespace first

// A loan's payments as the schedule lists them: equal ones and a last one a few cents off them,
// or a balloon with the last; now and then paid in advance, or with a first payment apart.
ScheduledPayments PaymentsOfLoan(RandomLoans& loans, double amount, double periodicRate,
                                 int16_t count) {
  ScheduledPayments payments;
  const double balloon = loans.Below(5) == 0 ? std::round(amount * loans.Uniform(0.1, 0.5)) : 0;
  const double payment = std::round(SolvePayment(amount, periodicRate, count, balloon) * 100) / 100;
  const double last = std::fmax(0.01, payment + 0.01 * (loans.Below(41) - 20));
  const auto sooner = static_cast<int16_t>(loans.Below(6) == 0 ? 1 : 0);
  int16_t first = static_cast<int16_t>(1 - sooner);
  if (count > 2 && sooner == 0 && loans.Below(6) == 0) {
    payments.runs.push_back({1, 1, std::round(payment * loans.Uniform(0.5, 1.5) * 100) / 100});
    first = 2;
  }
  const auto equal = static_cast<int16_t>(count - sooner - first);
  if (equal > 0) payments.runs.push_back({first, equal, payment});
  payments.runs.push_back({static_cast<int16_t>(count - sooner), 1, last});
  if (balloon > 0) payments.runs.push_back({count, 1, balloon});
  return payments;
}

TEST(RateDefinitions, TheAprAsksWhatDecidesFirstWithoutChangingIt) {
  RandomLoans loans(2028);
  int differing = 0;
  for (int k = 0; k < 100000; ++k) {
    const int16_t periodsPerYear = loans.PeriodsPerYear();
    const double amount = loans.Amount();
    const double periodicRate = loans.PeriodicRate(periodsPerYear);
    const auto count = static_cast<int16_t>(std::max<int>(2, loans.Count()));
    const ScheduledPayments payments = PaymentsOfLoan(loans, amount, periodicRate, count);
    // Fees financed, or none; now and then a net amount above what the payments are worth.
    double net = amount;
    const int kind = loans.Below(10);
    if (kind < 4) net = std::round(amount * (1 - loans.Uniform(0, 0.06)) * 100) / 100;
    if (kind == 4) net = std::round(amount * loans.Uniform(1, 1.3) * 100) / 100;
    // Or far below it: rates near the limit and past it.
    if (kind == 5) net = std::round(amount * loans.Uniform(0.02, 0.5) * 100) / 100;
    const double guess = periodicRate * periodsPerYear * 100;
    const double rate = ActuarialAnnualRate(net, payments, periodsPerYear);
    const double expectedRate = first::ActuarialRateAsFirstWritten(net, payments, periodsPerYear);
    const float apr = AprToHundredth(net, payments, periodsPerYear, guess);
    const float expectedApr = first::AprAsFirstWritten(net, payments, periodsPerYear, guess);
    if ((std::bit_cast<uint64_t>(rate) != std::bit_cast<uint64_t>(expectedRate) ||
         std::bit_cast<uint32_t>(apr) != std::bit_cast<uint32_t>(expectedApr)) &&
        ++differing <= 10) {
      ADD_FAILURE() << net << " repaid in " << count << " at " << periodsPerYear << ": " << rate
                    << " and " << apr << ", not " << expectedRate << " and " << expectedApr;
    }
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace qm

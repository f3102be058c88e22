// The rate figures against their definitions as first written, kept here as oracles: the quicker
// ways the engine takes give the same doubles and floats, bit for bit, over many random loans.
#include <gtest/gtest.h>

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

 private:
  double Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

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

}  // namespace
}  // namespace qm

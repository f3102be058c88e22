/*
 * Converts a rate between compounding and payment frequencies by scaling the logarithm of its
 * growth factor, one function undoing the other.
 */
#include "finance/compounding.h"

#include <cmath>

#include "finance/loan_terms.h"

namespace qm {

double CompoundedPeriodicRate(double annualRatePercent, int16_t compoundingPerYear,
                              int16_t periodsPerYear) {
  if (compoundingPerYear == periodsPerYear || compoundingPerYear < 1) {
    return PeriodicRateOf(annualRatePercent, periodsPerYear);
  }
  // 12 % compounded twice a year, paid monthly: 0.06 per half-year, then 1.06^(2/12) - 1, about
  // 0.00976. Without the cast, 2/12 would be integer 0.
  const double perCompounding = PeriodicRateOf(annualRatePercent, compoundingPerYear);
  // Through the logarithm, so that a rate near 0 loses nothing.
  return std::expm1(static_cast<double>(compoundingPerYear) / periodsPerYear *
                    std::log1p(perCompounding));
}

double CompoundedAnnualRate(double periodicRate, int16_t compoundingPerYear,
                            int16_t periodsPerYear) {
  // Must match CompoundedPeriodicRate's test to stay its inverse; it also keeps 0 out of the
  // divisor below.
  if (compoundingPerYear == periodsPerYear || compoundingPerYear < 1) {
    return periodicRate * periodsPerYear * 100;
  }
  const double perCompounding = std::expm1(static_cast<double>(periodsPerYear) /
                                           compoundingPerYear * std::log1p(periodicRate));
  return perCompounding * compoundingPerYear * 100;
}

}  // namespace qm

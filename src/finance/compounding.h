// Interest compounded apart from the payments: the rate per period of an annual rate compounded
// some other number of times a year, and back.
#pragma once

#include <cstdint>

namespace qm {

// The rate per period, as a fraction, of an annual rate in percent compounded compoundingPerYear
// times a year, for payments periodsPerYear times a year: (1 + R / F)^(F / P) - 1, with the
// single-precision 0.01. Compounded with the payments it is PeriodicRateOf's, bit for bit.
double CompoundedPeriodicRate(double annualRatePercent, int16_t compoundingPerYear,
                              int16_t periodsPerYear);

// The annual rate in percent, compounded compoundingPerYear times a year, whose rate per period
// is periodicRate: the inverse of CompoundedPeriodicRate, in double precision.
double CompoundedAnnualRate(double periodicRate, int16_t compoundingPerYear,
                            int16_t periodsPerYear);

}  // namespace qm

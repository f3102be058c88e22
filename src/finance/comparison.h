#pragma once

#include <cstdint>

#include "finance/loan_terms.h"

namespace qm {

// The comparison grid: 16 rates down, in quarter percents from 1.75 below the entered rate, and
// 7 amounts across, a step apart with the entered amount in the middle.
inline constexpr int kComparisonRates = 16;
inline constexpr int kComparisonAmounts = 7;

// The annual rate of grid row a (0 to 15).
float ComparisonRowRate(float annualRate, int a);

// The payment of one cell, SolvePayment's as for the specific loan, rounded to cents through its
// picture; a zero rate divides the amount less the balloon evenly.
double ComparisonPayment(double amount, double periodicRate, int16_t paymentCount, double balloon);

}  // namespace qm

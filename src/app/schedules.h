#pragma once

#include <vector>

#include "finance/amortization.h"

namespace qm {

// The schedules built for the current depreciation (a loan's are in its SolvedLoan).
struct Schedules {
  float straightLinePerPeriod = 0;
  float sumOfDigits = 0;
  float remainingLife = 0;
  std::vector<double> sumOfDigitsTable;  // 0..itemLife; index 0 holds the purchase price
};

}  // namespace qm

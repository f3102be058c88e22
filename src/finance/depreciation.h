#pragma once

#include <cstdint>
#include <vector>

#include "finance/amortization.h"

namespace qm {

// The straight-line and sum-of-digits depreciation of an item over itemLife periods (a life
// below 1 gives an empty schedule): sumOfDigits[0] is the purchase price, sumOfDigits[r] the
// depreciableAmount times the life remaining before period r over the sum of the digits 1..life,
// in the single and double precisions the figures are kept in.
struct DepreciationSchedule {
  float straightLinePerPeriod = 0;
  float sumOfDigits = 0;                 // 1 + 2 + ... + life
  float remainingLife = 0;               // after the last period: 0
  std::vector<double> sumOfDigitsTable;  // 0..life
};
DepreciationSchedule BuildDepreciationSchedule(double purchasePrice, float depreciableAmount,
                                               int itemLife, const ScheduleProgress& progress = {});

}  // namespace qm

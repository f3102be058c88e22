#include "finance/depreciation.h"

#include <algorithm>

namespace qm {

DepreciationSchedule BuildDepreciationSchedule(double purchasePrice, float depreciableAmount,
                                               int itemLife, const ScheduleProgress& progress) {
  const int life = std::max(0, itemLife);
  DepreciationSchedule s;
  s.straightLinePerPeriod =
      life > 0 ? static_cast<float>(static_cast<double>(depreciableAmount) / life) : 0.0f;
  s.sumOfDigits = static_cast<float>((static_cast<double>(life) + 1) * life / 2.0);
  s.remainingLife = static_cast<float>(life);
  s.sumOfDigitsTable.assign(static_cast<size_t>(life) + 1, 0.0);
  s.sumOfDigitsTable[0] = purchasePrice;
  for (int r = 1; r <= life; ++r) {
    if (progress) progress(r, life);
    s.sumOfDigitsTable[static_cast<size_t>(r)] = static_cast<double>(depreciableAmount) *
                                                 static_cast<double>(s.remainingLife) /
                                                 static_cast<double>(s.sumOfDigits);
    s.remainingLife = static_cast<float>(static_cast<double>(s.remainingLife) - 1);
  }
  return s;
}

}  // namespace qm

// The depreciation under way: the item's terms as typed and the engine's schedule of them.
#pragma once

#include <cstdint>
#include <string>

#include "finance/depreciation.h"

namespace qm {

// The item being depreciated: its terms as typed and taken, and the schedule the engine built of
// them; kept until the next depreciation entry overwrites it.
struct DepreciationFigures {
  double purchasePrice = 0;
  int16_t itemLife = 0;  // periods of the chosen frequency, 1 to 9999
  double scrapValue = 0;
  double depreciableAmount = 0;  // purchasePrice - scrapValue, to the cent
  std::string priceText, lifeText, scrapText;
  DepreciationSchedule schedule;
};

}  // namespace qm

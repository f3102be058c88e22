// Depreciation: the straight-line and sum-of-digits schedules of an item, in whole cents.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "finance/amortization.h"

namespace qm {

// The rules of an item's figures, shared by the depreciation screen and the command line: a
// purchase price above 0, and a life of whole periods from 1 to kLongestItemLife.
inline constexpr int16_t kLongestItemLife = 9999;
bool PurchasePriceAllowed(double purchasePrice);
bool ItemLifeAllowed(std::optional<int16_t> itemLife);
inline constexpr std::string_view kPurchasePriceRule = "the price must be more than 0";
std::string ItemLifeRange();
std::string ItemLifeRule();

// What an item is depreciated by: its price less its value at the end of its life, to the cent.
double DepreciableAmountOf(double purchasePrice, double scrapValue);

// The straight-line and sum-of-digits depreciation of an item over itemLife periods (a life
// below 1 gives an empty schedule), each period in whole cents. A period's share of the
// depreciable amount is 1 / life on the straight line, and the life remaining before it over the
// sum of the digits 1..life by the sum of digits; each period takes what the depreciation to date,
// rounded to the cent, grows by. Every period is thus within a cent of its share, none goes the
// other way, and each column adds up to the depreciable amount exactly, the last period taking
// what rounding leaves (1500 over 5 periods: 500, 400, 300, 200, 100, and 300 each).
struct DepreciationSchedule {
  double depreciableAmount = 0;           // to the cent
  double straightLinePerPeriod = 0;       // the share of one period, to the cent
  float sumOfDigits = 0;                  // 1 + 2 + ... + life
  float remainingLife = 0;                // after the last period: 0
  std::vector<double> straightLineTable;  // 0..life; index 0 holds nothing
  std::vector<double> sumOfDigitsTable;   // 0..life; index 0 holds the purchase price
};
DepreciationSchedule BuildDepreciationSchedule(double purchasePrice, double depreciableAmount,
                                               int itemLife, const ScheduleProgress& progress = {});

}  // namespace qm

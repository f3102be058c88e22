#include "finance/depreciation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "finance/loan_terms.h"
#include "format/cents.h"

namespace qm {

namespace {

// An amount to the cent: RoundToCents's where it holds the amount, which is every amount a field
// takes; a difference of two of the largest as it is, CentsOf taking it to the nearest cent.
double ToTheCent(double amount) {
  return std::fabs(amount) <= kLargestAmount ? RoundToCents(amount) : amount;
}

// cents x part / whole, rounded half away from 0, for 0 <= part <= whole: exactly, in integers,
// the quotient of cents by whole taken apart so that no product leaves 64 bits.
int64_t ShareOf(int64_t cents, int64_t part, int64_t whole) {
  const int64_t magnitude = cents < 0 ? -cents : cents;
  const int64_t quotient = magnitude / whole;
  const int64_t remainder = magnitude % whole;
  const int64_t share = quotient * part + (2 * remainder * part + whole) / (2 * whole);
  return cents < 0 ? -share : share;
}

}  // namespace

bool PurchasePriceAllowed(double purchasePrice) {
  return purchasePrice > 0;
}

bool ItemLifeAllowed(std::optional<int16_t> itemLife) {
  return itemLife && *itemLife >= 1 && *itemLife <= kLongestItemLife;
}

std::string ItemLifeRange() {
  return "1 to " + std::to_string(kLongestItemLife);
}

std::string ItemLifeRule() {
  return "the life must be from " + ItemLifeRange() + " periods";
}

double DepreciableAmountOf(double purchasePrice, double scrapValue) {
  return static_cast<double>(CentsOf(ToTheCent(purchasePrice - scrapValue))) / 100;
}

DepreciationSchedule BuildDepreciationSchedule(double purchasePrice, double depreciableAmount,
                                               int itemLife, const ScheduleProgress& progress) {
  const int life = std::max(0, itemLife);
  DepreciationSchedule s;
  const int64_t cents = CentsOf(ToTheCent(depreciableAmount));
  s.depreciableAmount = static_cast<double>(cents) / 100;
  const int64_t digits = static_cast<int64_t>(life) * (life + 1) / 2;
  s.straightLinePerPeriod = life > 0 ? static_cast<double>(ShareOf(cents, 1, life)) / 100 : 0.0;
  s.sumOfDigits = static_cast<float>(digits);
  s.remainingLife = 0;
  s.straightLineTable.assign(static_cast<size_t>(life) + 1, 0.0);
  s.sumOfDigitsTable.assign(static_cast<size_t>(life) + 1, 0.0);
  s.sumOfDigitsTable[0] = purchasePrice;
  // The depreciation to date after the period before, in cents, and the digits counted so far.
  int64_t straightLineToDate = 0;
  int64_t sumOfDigitsToDate = 0;
  int64_t digitsToDate = 0;
  for (int r = 1; r <= life; ++r) {
    if (progress) progress(r, life);
    digitsToDate += life - r + 1;
    const int64_t straightLine = ShareOf(cents, r, life);
    const int64_t sumOfDigits = ShareOf(cents, digitsToDate, digits);
    const auto period = static_cast<size_t>(r);
    s.straightLineTable[period] = static_cast<double>(straightLine - straightLineToDate) / 100;
    s.sumOfDigitsTable[period] = static_cast<double>(sumOfDigits - sumOfDigitsToDate) / 100;
    straightLineToDate = straightLine;
    sumOfDigitsToDate = sumOfDigits;
  }
  return s;
}

}  // namespace qm

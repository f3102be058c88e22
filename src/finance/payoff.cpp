/*
 * Picks the schedule balance a payoff starts from and compounds it daily, each day's cent-rounded
 * interest joining the next day's base.
 */
#include "finance/payoff.h"

#include <algorithm>
#include <cmath>

#include "finance/frequency.h"

namespace qm {

int16_t PayoffDays(int16_t periodsPerYear) {
  return FrequencyOfPeriods(periodsPerYear).payoffDays;
}

int PayoffBalanceRow(int16_t periodsPerYear, int start) {
  return FrequencyOfPeriods(periodsPerYear).payoffAfterPayment ? start : start - 1;
}

double BalanceAfter(const std::vector<AmortizationRow>& rows, int payment) {
  // A start of 0 can give row -1, so the sign is tested before the cast to size_t.
  if (payment < 0 || payment >= static_cast<int>(rows.size())) return 0;
  return rows[static_cast<size_t>(payment)].balance;
}

PayoffTable BuildPayoffTable(double startingBalance, float annualRate, int days) {
  PayoffTable table;
  // Zero or negative days still leave one entry, which the write to amounts[0] needs.
  table.amounts.assign(static_cast<size_t>(std::max(0, days)) + 1, 0.0f);
  table.amounts[0] = static_cast<float>(startingBalance);
  table.dailyRate = static_cast<float>(static_cast<double>(annualRate) / 36425.0);
  for (size_t d = 1; d < table.amounts.size(); ++d) {
    const double previous = table.amounts[d - 1];
    // At 12 percent, 1000.00 earns about 32.94 cents, floored after adding 0.5 to 33, so day 1
    // holds 1000.33.
    const double interest = std::floor(previous * static_cast<double>(table.dailyRate) * 100 +
                                       static_cast<double>(0.5f)) /
                            100;
    table.amounts[d] = static_cast<float>(previous + interest);
  }
  return table;
}

}  // namespace qm

// Payoff amounts: the balance owed day by day through one payment period.
#pragma once

#include <cstdint>
#include <vector>

#include "finance/amortization.h"

namespace qm {

// The days of one period by the payment frequency; 0 for yearly payments, which get no table.
int16_t PayoffDays(int16_t periodsPerYear);

// The schedule row whose balance the payoff of the period starting at payment number `start`
// begins from: weekly payoffs start after the chosen payment, the others from the balance owed
// during it.
int PayoffBalanceRow(int16_t periodsPerYear, int start);

// The balance after a row of the schedule; 0 for a row it does not hold.
double BalanceAfter(const std::vector<AmortizationRow>& rows, int payment);

// The payoff amount after each day: amounts[0] is the starting balance, each day adds the
// interest at the daily rate (the annual rate over 36425, in single precision) rounded half up
// to the cent; the amounts are held in single precision.
struct PayoffTable {
  float dailyRate = 0;
  std::vector<float> amounts;  // 0..days
};
PayoffTable BuildPayoffTable(double startingBalance, float annualRate, int days);

}  // namespace qm

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "finance/amortization.h"

namespace qm {

// The schedules built for the current calculation and the state of their display.
struct Schedules {
  std::vector<AmortizationRow> amortizationTable;  // rows 0..paymentCount
  double financeCharges = 0;
  double totalOfPayments = 0;

  float straightLinePerPeriod = 0;
  float sumOfDigits = 0;
  float remainingLife = 0;
  std::vector<double> sumOfDigitsTable;  // 0..itemLife; index 0 holds the purchase price

  int16_t scheduleTop = 1;
  float periodInterest = 0;
  int16_t rowsShown = 0;

  // The payoff table: the chosen payment number and the payoff amount after each day.
  std::string payoffStartText;
  int16_t payoffStart = 0;
  int16_t payoffDays = 0;
  float dailyRate = 0;
  std::vector<float> payoffAmounts;  // 0..payoffDays; index 0 the starting balance
};

}  // namespace qm

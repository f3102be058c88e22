// A loan's payments as runs of equal amounts by period, from which the APR and totals are taken.
#pragma once

#include <cstdint>
#include <vector>

namespace qm {

// count payments of amount, due at periods firstPeriod, firstPeriod + 1, ... (the first payment
// of a loan falls at period 1, or paid in advance at period 0, the start).
struct PaymentRun {
  int16_t firstPeriod = 1;
  int16_t count = 0;
  double amount = 0;
  bool operator==(const PaymentRun&) const = default;
};

// A loan's payments as runs of equal amounts by period, in any order: runs may leave periods
// without a payment, and two runs may fall due in one period (a balloon with the last payment).
struct ScheduledPayments {
  std::vector<PaymentRun> runs;
  bool operator==(const ScheduledPayments&) const = default;
};

// The sum of every payment of the list.
double TotalOf(const ScheduledPayments& payments);

}  // namespace qm

#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace qm {

// One payment of an amortization schedule, each figure rounded to the cent.
struct AmortizationRow {
  double principal = 0;
  double interest = 0;
  double balance = 0;  // owed after the payment
  bool operator==(const AmortizationRow&) const = default;
};

// The payment after a balance of previous: its interest at periodicRate, the principal the
// payment leaves, and the balance after it, each rounded to the cent.
AmortizationRow AmortizationRowAfter(double previous, double periodicRate, double payment);

// Told after each row is built: the row's number and how many there are.
using ScheduleProgress = std::function<void(int row, int rows)>;

// The schedule of paymentCount payments of payment (already rounded to the cent) on
// amountFinanced at periodicRate: row 0 holds only the amount as its balance; each later row's
// interest is the previous balance times the rate, its principal the payment less the interest,
// its balance the previous less the principal, each rounded to the cent.
struct AmortizationSchedule {
  std::vector<AmortizationRow> rows;  // 0..paymentCount
  double financeCharges = 0;          // the sum of the rows' interest
};
AmortizationSchedule BuildAmortizationSchedule(double amountFinanced, double periodicRate,
                                               double payment, int paymentCount,
                                               const ScheduleProgress& progress = {});

}  // namespace qm

#include "finance/amortization.h"

#include <algorithm>

#include "format/cents.h"

namespace qm {

AmortizationSchedule BuildAmortizationSchedule(double amountFinanced, double periodicRate,
                                               double payment, int paymentCount,
                                               const ScheduleProgress& progress) {
  const int count = std::max(0, paymentCount);
  AmortizationSchedule schedule;
  schedule.rows.assign(static_cast<size_t>(count) + 1, AmortizationRow{});
  schedule.rows[0].balance = amountFinanced;
  for (int r = 1; r <= count; ++r) {
    if (progress) progress(r, count);
    const double previous = schedule.rows[static_cast<size_t>(r - 1)].balance;
    const double interest = RoundToCents(previous * periodicRate);
    const double principal = RoundToCents(payment - interest);
    const double balance = RoundToCents(previous - principal);
    schedule.rows[static_cast<size_t>(r)] = {principal, interest, balance};
    schedule.financeCharges += interest;
  }
  return schedule;
}

}  // namespace qm

/*
 * Adds up a schedule run by run, amount times count; no runs give 0.
 */
#include "finance/scheduled_payments.h"

namespace qm {

double TotalOf(const ScheduledPayments& payments) {
  double total = 0;
  for (const PaymentRun& run : payments.runs) total += run.amount * run.count;
  return total;
}

}  // namespace qm

#include "cli/exported_schedule.h"

namespace qm {

ExportedRow ExportedRowOf(const SolvedLoan& loan, int number) {
  const AmortizationRow& row = loan.schedule.rows[static_cast<size_t>(number)];
  ExportedRow exported{number, 0, CentsOf(row.principal), CentsOf(row.interest),
                       CentsOf(row.balance)};
  // What falls due at the period: the equal payment, or the final one, and a balloon with the
  // last.
  for (const PaymentRun& run : loan.payments.runs) {
    if (number >= run.firstPeriod && number < run.firstPeriod + run.count) {
      exported.payment += CentsOf(run.amount);
    }
  }
  if (number == loan.paymentCount) {
    exported.principal = exported.payment - exported.interest;
    exported.balance = 0;
  }
  return exported;
}

}  // namespace qm

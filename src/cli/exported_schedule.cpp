#include "cli/exported_schedule.h"

namespace qm {

ExportedRow ExportedRowOf(const SolvedLoan& loan, int number) {
  const AmortizationRow& row = loan.schedule.rows[static_cast<size_t>(number)];
  ExportedRow exported{number, 0, CentsOf(row.principal), CentsOf(row.interest),
                       CentsOf(row.balance)};
  // What falls due at the period: the equal payment, or the final one, and a balloon with the
  // last. Paid in advance, payment k falls at period k - 1, and the last row carries the balloon
  // a period after it, with that period's interest.
  const int period = number - (loan.inAdvance ? 1 : 0);
  const bool last = number == loan.paymentCount;
  for (const PaymentRun& run : loan.payments.runs) {
    if ((period >= run.firstPeriod && period < run.firstPeriod + run.count) ||
        (last && run.firstPeriod > period)) {
      exported.payment += CentsOf(run.amount);
    }
  }
  if (last && loan.inAdvance && loan.summary.balloon) {
    exported.interest += CentsOf(loan.summary.lastPayment) - CentsOf(row.balance);
  }
  if (last) {
    exported.principal = exported.payment - exported.interest;
    exported.balance = 0;
  }
  return exported;
}

}  // namespace qm

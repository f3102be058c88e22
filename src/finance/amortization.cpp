#include "finance/amortization.h"

#include <algorithm>
#include <cmath>

#include "format/cents.h"

namespace qm {

AmortizationSchedule BuildAmortizationSchedule(double amountFinanced, double periodicRate,
                                               double payment, int paymentCount,
                                               const ScheduleProgress& progress) {
  const int count = std::max(0, paymentCount);
  AmortizationSchedule schedule;
  schedule.rows.assign(static_cast<size_t>(count) + 1, AmortizationRow{});
  schedule.rows[0].balance = amountFinanced;
  // Only an amount owed is repaid; the rows of a negative amount mirror a loan's unchanged.
  const bool owed = amountFinanced > 0;
  for (int r = 1; r <= count; ++r) {
    if (progress) progress(r, count);
    const double previous = schedule.rows[static_cast<size_t>(r - 1)].balance;
    const double interest = RoundToCents(previous * periodicRate);
    double principal = RoundToCents(payment - interest);
    double balance = RoundToCents(previous - principal);
    const bool last = owed && balance <= 0;
    if (last) {
      principal = previous;
      balance = 0;
    }
    schedule.rows[static_cast<size_t>(r)] = {principal, interest, balance};
    schedule.financeCharges += interest;
    if (last) {
      schedule.rows.resize(static_cast<size_t>(r) + 1);
      break;
    }
  }
  return schedule;
}

LoanSchedule BuildLoanSchedule(double amountFinanced, double periodicRate, double payment,
                               int16_t paymentCount, double balloon, bool paymentComputed,
                               const ScheduleProgress& progress) {
  LoanSchedule loan;
  loan.payment = RoundToCents(payment);
  const int count = std::max<int>(0, paymentCount);
  // What one cent more in every payment takes off the last balance.
  const double growth = std::pow(1.0 + periodicRate, count);
  const double accumulation =
      periodicRate != 0 && growth != 1.0 ? (growth - 1.0) / periodicRate : count;
  for (int attempt = 0;; ++attempt) {
    loan.schedule =
        BuildAmortizationSchedule(amountFinanced, periodicRate, loan.payment, count, progress);
    const double owing = loan.schedule.rows.back().balance - balloon;
    const bool repaid = static_cast<int>(loan.schedule.rows.size()) - 1 < count || count == 0 ||
                        !(owing > loan.payment);
    if (!paymentComputed || repaid || attempt == 100) break;
    const double cents = std::max(1.0, std::ceil(owing / accumulation * 100.0));
    loan.payment = RoundToCents(loan.payment + cents / 100.0);
  }
  loan.paymentCount = static_cast<int16_t>(loan.schedule.rows.size() - 1);
  return loan;
}

double SettledPayment(double amountFinanced, double periodicRate, double payment,
                      int16_t paymentCount, double balloon) {
  return BuildLoanSchedule(amountFinanced, periodicRate, payment, paymentCount, balloon, true)
      .payment;
}

}  // namespace qm

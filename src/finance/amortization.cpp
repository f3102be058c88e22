#include "finance/amortization.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "finance/formulas.h"
#include "format/cents.h"

namespace qm {

namespace {

constexpr double kExactLimit = 3e8;

// The whole cents of an amount that is whole cents as a double (what RoundToCents gives),
// small enough that the sums and differences of a row stay far below 10^9.
bool ExactCents(double amount, int64_t& cents) {
  return std::fabs(amount) < kExactLimit && WholeCentsOf(amount, cents) &&
         static_cast<double>(cents) / 100 == amount;
}

// The payment after a balance of previous: its interest at periodicRate, the principal the
// payment leaves, and the balance after it, each rounded to the cent.
AmortizationRow AmortizationRowAfter(double previous, double periodicRate, double payment) {
  const double interest = RoundToCents(previous * periodicRate);
  const double principal = RoundToCents(payment - interest);
  return {principal, interest, RoundToCents(previous - principal)};
}

}  // namespace

// Once the balance and the payment are whole cents, the principal (the payment less the interest)
// and the balance after it are whole-cent differences that the doubles hold to far better than a
// thousandth of a cent: rounding them gives exactly these cents, so they are worked out as
// integers, bit for bit what AmortizationRowAfter gives.
AmortizationWalk::AmortizationWalk(double amountFinanced, double periodicRate, double payment)
    : rate_(periodicRate), payment_(payment), balance_(amountFinanced) {
  paymentExact_ = ExactCents(payment, paymentCents_);
  balanceExact_ = paymentExact_ && ExactCents(amountFinanced, balanceCents_);
}

bool AmortizationWalk::WholeCentStep(int64_t& interestCents) {
  if (!balanceExact_) return false;
  const double product = balance_ * rate_;
  // (A zero interest is left to the rounding, which keeps the sign of -0.00.)
  if (!(std::fabs(product) < kExactLimit) || !WholeCentsOf(product, interestCents) ||
      interestCents == 0) {
    return false;
  }
  balanceCents_ -= paymentCents_ - interestCents;
  balance_ = static_cast<double>(balanceCents_) / 100;
  balanceExact_ = std::fabs(balance_) < kExactLimit;
  return true;
}

AmortizationRow AmortizationWalk::RoundedStep() {
  const AmortizationRow row = AmortizationRowAfter(balance_, rate_, payment_);
  balanceExact_ = paymentExact_ && ExactCents(row.balance, balanceCents_);
  balance_ = row.balance;
  return row;
}

AmortizationRow AmortizationWalk::Next() {
  int64_t interestCents = 0;
  if (WholeCentStep(interestCents)) {
    return {static_cast<double>(paymentCents_ - interestCents) / 100,
            static_cast<double>(interestCents) / 100, balance_};
  }
  return RoundedStep();
}

double AmortizationWalk::NextBalance() {
  int64_t interestCents = 0;
  if (!WholeCentStep(interestCents)) RoundedStep();
  return balance_;
}

AmortizationSchedule BuildAmortizationSchedule(double amountFinanced, double periodicRate,
                                               double payment, int paymentCount,
                                               const ScheduleProgress& progress) {
  const int count = std::max(0, paymentCount);
  AmortizationSchedule schedule;
  schedule.rows.assign(static_cast<size_t>(count) + 1, AmortizationRow{});
  schedule.rows[0].balance = amountFinanced;
  AmortizationWalk walk(amountFinanced, periodicRate, payment);
  // Only an amount owed is repaid; the rows of a negative amount mirror a loan's unchanged.
  const bool owed = amountFinanced > 0;
  for (int r = 1; r <= count; ++r) {
    if (progress) progress(r, count);
    const double previous = walk.Balance();
    AmortizationRow row = walk.Next();
    // The payment that would take an owed balance to nothing or below repays just what is left
    // and is the last.
    const bool last = owed && row.balance <= 0;
    if (last) {
      row.principal = previous;
      row.balance = 0;
    }
    schedule.rows[static_cast<size_t>(r)] = row;
    schedule.financeCharges += row.interest;
    if (last) {
      schedule.rows.resize(static_cast<size_t>(r) + 1);
      break;
    }
  }
  return schedule;
}

namespace {

// Whether the cent-rounded schedule surely leaves at most one payment owing beyond the balloon.
// With the payment in whole cents, only the first row's balance and each row's interest are
// rounded, by at most half a cent each, and each such difference from the exact schedule grows
// with the balance up to the last; a double's error in the exact last balance is far below the
// slack allowed for it.
bool SurelySettled(double amountFinanced, double periodicRate, double payment, double balloon,
                   double growth, double accumulation) {
  if (!(periodicRate > 0) || !(growth > 1.0)) return false;
  const double exactLast = amountFinanced * growth - payment * accumulation;
  const double slack = 0.005 * (accumulation + growth) +
                       1e-12 * (std::fabs(amountFinanced) * growth + payment * accumulation) + 1e-6;
  return std::isfinite(exactLast) && std::isfinite(slack) && exactLast + slack - balloon <= payment;
}

// Where BuildAmortizationSchedule's rows end: whether a payment before the last repaid the loan,
// and the balance after the last row.
struct ScheduleEnding {
  bool early = false;
  double balance = 0;
};
ScheduleEnding EndingOf(double amountFinanced, double periodicRate, double payment, int count) {
  AmortizationWalk walk(amountFinanced, periodicRate, payment);
  const bool owed = amountFinanced > 0;
  for (int r = 1; r <= count; ++r) {
    if (owed && walk.NextBalance() <= 0) return {r < count, 0.0};
  }
  return {false, count > 0 ? walk.Balance() : amountFinanced};
}

// A computed payment: rounded to the nearest cent, then raised by whole cents as long as the
// schedule would leave more than one payment owing beyond the balloon.
double SettledPayment(double amountFinanced, double periodicRate, double payment, int count,
                      double balloon) {
  double settled = RoundToCents(payment);
  if (count == 0) return settled;
  // What one cent more in every payment takes off the last balance.
  const double growth = std::pow(1.0 + periodicRate, count);
  const double accumulation =
      periodicRate != 0 && growth != 1.0 ? (growth - 1.0) / periodicRate : count;
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (SurelySettled(amountFinanced, periodicRate, settled, balloon, growth, accumulation)) break;
    const ScheduleEnding ending = EndingOf(amountFinanced, periodicRate, settled, count);
    const double owing = ending.balance - balloon;
    if (ending.early || !(owing > settled)) break;
    const double cents = std::max(1.0, std::ceil(owing / accumulation * 100.0));
    settled = RoundToCents(settled + cents / 100.0);
  }
  return settled;
}

}  // namespace

LoanSchedule BuildLoanSchedule(double amountFinanced, double periodicRate, double payment,
                               int16_t paymentCount, double balloon, bool paymentComputed,
                               const ScheduleProgress& progress) {
  LoanSchedule loan;
  const int count = std::max<int>(0, paymentCount);
  loan.payment = paymentComputed
                     ? SettledPayment(amountFinanced, periodicRate, payment, count, balloon)
                     : RoundToCents(payment);
  loan.schedule =
      BuildAmortizationSchedule(amountFinanced, periodicRate, loan.payment, count, progress);
  loan.paymentCount = static_cast<int16_t>(loan.schedule.rows.size() - 1);
  return loan;
}

double ComputedLoanPayment(double amountFinanced, double periodicRate, int16_t paymentCount,
                           double balloon) {
  const double payment = SolvePayment(amountFinanced, periodicRate, paymentCount, balloon);
  return SettledPayment(amountFinanced, periodicRate, payment, std::max<int>(0, paymentCount),
                        balloon);
}

}  // namespace qm

#include "finance/amortization.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "format/cents.h"

namespace qm {

namespace {

constexpr double kExactLimit = 3e8;
constexpr int64_t kExactCentsLimit = 30000000000;
// An interest in cents well below kExactLimit dollars, at least a hundredth of a cent from a half
// cent, is rounded to whole cents by adding and taking away 1.5 x 2^52.
constexpr double kExactInterestCents = 2.9e10;
constexpr double kFarFromHalf = 0.49;
constexpr double kRoundingShift = 6755399441055744.0;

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

AmortizationSchedule BuildAmortizationSchedule(double amountFinanced, double periodicRate,
                                               double payment, int paymentCount,
                                               const ScheduleProgress& progress) {
  const int count = std::max(0, paymentCount);
  AmortizationSchedule schedule;
  schedule.rows.assign(static_cast<size_t>(count) + 1, AmortizationRow{});
  schedule.rows[0].balance = amountFinanced;
  // Once the balance and the payment are whole cents, the principal (the payment less the
  // interest) and the balance after it are whole-cent differences that the doubles hold to far
  // better than a thousandth of a cent: rounding them gives exactly these cents, so they are
  // worked out as integers, bit for bit what AmortizationRowAfter gives.
  int64_t paymentCents = 0;
  int64_t balanceCents = 0;
  const bool paymentExact = ExactCents(payment, paymentCents);
  bool balanceExact = paymentExact && ExactCents(amountFinanced, balanceCents);
  // Only an amount owed is repaid; the rows of a negative amount mirror a loan's unchanged.
  const bool owed = amountFinanced > 0;
  // The balance in cents again as a double, exact below 2^53, so that a row waits only on the
  // multiplication by the rate, its rounding and one addition; the integers and the rows'
  // doubles are worked out beside them.
  double owedCents = static_cast<double>(balanceCents);
  const auto paidCents = static_cast<double>(paymentCents);
  for (int r = 1; r <= count; ++r) {
    if (progress) progress(r, count);
    AmortizationRow row;
    // The interest in cents is the balance in cents times the rate, rounded: away from a half
    // cent this product rounds to the cents of the previous balance's double times the rate
    // (they differ by far less than a thousandth of a cent).
    const double interest = owedCents * periodicRate;
    const double rounded = (interest + kRoundingShift) - kRoundingShift;
    const double previous = schedule.rows[static_cast<size_t>(r - 1)].balance;
    if (balanceExact && std::fabs(interest) < kExactInterestCents &&
        std::fabs(interest - rounded) < kFarFromHalf && rounded != 0) {
      const double left = owedCents - paidCents;
      owedCents = left + rounded;
      const auto interestCents = static_cast<int64_t>(rounded);
      const int64_t principalCents = paymentCents - interestCents;
      balanceCents -= principalCents;
      row = {static_cast<double>(principalCents) / 100, static_cast<double>(interestCents) / 100,
             static_cast<double>(balanceCents) / 100};
      balanceExact = balanceCents < kExactCentsLimit && balanceCents > -kExactCentsLimit;
    } else {
      const double product = previous * periodicRate;
      int64_t interestCents = 0;
      if (balanceExact && std::fabs(product) < kExactLimit &&
          WholeCentsOf(product, interestCents) && interestCents != 0) {
        // (A zero interest is left to the rounding, which keeps the sign of -0.00.)
        const int64_t principalCents = paymentCents - interestCents;
        balanceCents -= principalCents;
        row = {static_cast<double>(principalCents) / 100, static_cast<double>(interestCents) / 100,
               static_cast<double>(balanceCents) / 100};
        balanceExact = std::fabs(row.balance) < kExactLimit;
      } else {
        row = AmortizationRowAfter(previous, periodicRate, payment);
        balanceExact = paymentExact && ExactCents(row.balance, balanceCents);
      }
      owedCents = static_cast<double>(balanceCents);
    }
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

}  // namespace qm

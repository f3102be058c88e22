#include "finance/in_advance.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "format/cents.h"

namespace qm {

namespace {

double Discount(double i, int16_t n) {
  return std::pow(1.0 + i, static_cast<double>(-n));
}

// Where the rows after the first end for a payment: whether one repaid the loan before the
// last, and the balance after the last.
struct InAdvanceEnding {
  bool early = false;
  double balance = 0;
};
InAdvanceEnding EndingOf(double amountFinanced, double periodicRate, double payment, int count) {
  const double afterFirst = RoundToCents(amountFinanced - payment);
  if (afterFirst <= 0) return {count > 1, 0.0};
  AmortizationWalk walk(afterFirst, periodicRate, payment);
  for (int r = 2; r <= count; ++r) {
    if (walk.NextBalance() <= 0) return {r < count, 0.0};
  }
  return {false, walk.Balance()};
}

// A computed payment: rounded to the nearest cent, then raised by whole cents as long as the
// schedule would leave more than one payment owing beyond what the balloon repays.
double SettledInAdvancePayment(double amountFinanced, double periodicRate, double payment,
                               int count, double balloon) {
  double settled = RoundToCents(payment);
  if (count <= 1) return RoundToCents(amountFinanced - balloon / (1 + periodicRate));
  // The balance the balloon repays, its last period's interest taken off.
  const double repaidByBalloon = balloon / (1 + periodicRate);
  // What a cent more in every payment takes off the last balance: the first payment's cent and
  // each later one's, grown to the end.
  const double growth = std::pow(1.0 + periodicRate, count - 1);
  const double accumulation =
      periodicRate != 0 && growth != 1.0 ? (growth - 1.0) / periodicRate : count - 1;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const InAdvanceEnding ending = EndingOf(amountFinanced, periodicRate, settled, count);
    const double owing = ending.balance - repaidByBalloon;
    if (ending.early || !(owing > settled)) break;
    const double cents = std::max(1.0, std::ceil(owing / (accumulation + growth) * 100.0));
    settled = RoundToCents(settled + cents / 100.0);
  }
  return settled;
}

}  // namespace

double InAdvancePayment(double amount, double i, int16_t n, double balloon) {
  const double v = Discount(i, n);
  if (v == 1.0) return (amount - balloon) / n;
  return (amount - balloon * v) / (1.0 - v) * i / (1.0 + i);
}

double InAdvanceAmount(double payment, double i, int16_t n) {
  const double v = Discount(i, n);
  if (v == 1.0) return payment * n;
  return (1.0 - v) * payment / i * (1.0 + i);
}

double InAdvanceBalloonDue(double balance, double periodicRate) {
  return RoundToCents(balance + RoundToCents(balance * periodicRate));
}

LoanSchedule BuildInAdvanceSchedule(double amountFinanced, double periodicRate, double payment,
                                    int16_t paymentCount, double balloon, bool paymentComputed) {
  LoanSchedule loan;
  const int count = std::max<int>(0, paymentCount);
  loan.payment = paymentComputed ? SettledInAdvancePayment(amountFinanced, periodicRate, payment,
                                                           count, balloon)
                                 : RoundToCents(payment);
  AmortizationSchedule& schedule = loan.schedule;
  schedule.rows.push_back({0, 0, amountFinanced});
  if (count > 0) {
    // The first payment, on the day the loan is made: principal alone.
    const double afterFirst = RoundToCents(amountFinanced - loan.payment);
    if (amountFinanced > 0 && afterFirst <= 0) {
      schedule.rows.push_back({amountFinanced, 0, 0});
    } else {
      schedule.rows.push_back({loan.payment, 0, afterFirst});
      // The rest fall a period apart, each with the interest of the period before it.
      const AmortizationSchedule rest =
          BuildAmortizationSchedule(afterFirst, periodicRate, loan.payment, count - 1);
      schedule.rows.insert(schedule.rows.end(), rest.rows.begin() + 1, rest.rows.end());
      schedule.financeCharges = rest.financeCharges;
    }
  }
  loan.paymentCount = static_cast<int16_t>(schedule.rows.size() - 1);
  return loan;
}

Status CheckInAdvanceDates(const CalendarDate& loanDate, const CalendarDate& firstPayment) {
  if (loanDate == firstPayment) return Succeeded();
  return Failure{std::string(kInAdvanceDatesRule)};
}

}  // namespace qm

#include "finance/odd_first_period.h"

#include <algorithm>
#include <cmath>

#include "finance/calendar.h"
#include "format/cents.h"

namespace qm {

namespace {

// The loan's dates as flows: the advance at the loan date, a payment at each due date.
std::vector<DatedFlow> DatesOfLoan(Frequency frequency, const CalendarDate& loanDate,
                                   const CalendarDate& firstDue, int paymentCount) {
  const PaymentFrequency& f = FrequencyInfo(frequency);
  std::vector<DatedFlow> flows;
  flows.reserve(static_cast<size_t>(std::max(paymentCount, 1)) + 1);
  flows.push_back({loanDate, -1.0});
  for (int k = 1; k <= std::max(paymentCount, 1); ++k) {
    flows.push_back({DueDateOfPayment(f, firstDue, k), 1.0});
  }
  return flows;
}

}  // namespace

OddFirstPeriod OddFirstPeriodOf(const RegularLoan& loan, const CalendarDate& loanDate,
                                const CalendarDate& firstDue, OddDays oddDays) {
  const PaymentFrequency& f = FrequencyInfo(loan.frequency);
  OddFirstPeriod period;
  period.loanDate = loanDate;
  period.firstDue = firstDue;
  period.oddDays = oddDays;
  period.firstInterest = loan.firstInterest;
  period.firstPayment = loan.payment;
  // Measured as the loan's APR measures its flows, so that at the note rate they are worth the
  // amount financed.
  const std::vector<DatedFlow> flows =
      DatesOfLoan(loan.frequency, loanDate, firstDue, loan.paymentCount);
  const UnitPeriod unit = FindUnitPeriod(flows);
  period.length = TimesOfFlows(flows, unit)[1];
  period.oddDayCount = DaysBetween(loanDate, DueDateOfPayment(f, firstDue, 0));
  const double annualRate = loan.periodicRate * f.periodsPerYear;
  if (oddDays == OddDays::Prepaid) {
    period.prepaidInterest =
        RoundToCents(loan.amountFinanced * annualRate / 365 * period.oddDayCount);
    return period;
  }
  // The rate per unit-period: the payment period's own, unless a single payment is measured over
  // its term.
  const double i = annualRate / unit.periodsPerYear;
  const double growth = std::exp(period.length.periods * std::log1p(i));
  const double factorLessOne =
      period.length.fraction * i * growth + std::expm1(period.length.periods * std::log1p(i));
  period.firstInterest = RoundToCents(loan.amountFinanced * factorLessOne);
  period.firstPayment = RoundToCents(loan.payment + period.firstInterest - loan.firstInterest);
  return period;
}

std::vector<DatedFlow> DatedLoanFlows(const OddFirstPeriod& period, Frequency frequency,
                                      double advance, const ScheduledPayments& payments) {
  const PaymentFrequency& f = FrequencyInfo(frequency);
  std::vector<DatedFlow> flows;
  flows.push_back({period.loanDate, -advance});
  for (const PaymentRun& run : payments.runs) {
    for (int k = run.firstPeriod; k < run.firstPeriod + run.count; ++k) {
      // Paid in advance, the payment at period k is payment k + 1 (the balloon, at the last
      // period's end, a period after the last payment).
      const int number = period.inAdvance ? k + 1 : k;
      flows.push_back({DueDateOfPayment(f, period.firstDue, number), run.amount});
    }
  }
  return flows;
}

}  // namespace qm

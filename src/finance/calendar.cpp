#include "finance/calendar.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "finance/frequency.h"

namespace qm {

namespace {

// Division rounding towards minus infinity, so months before the start fall in earlier years.
int FloorDivide(int a, int b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// The date payment number `payment` (1 for the first) of a monthly loan is due: the month after
// month from the first payment's, on the first payment's day lowered to the month's end.
CalendarDate DueDateOf(const CalendarDate& firstPayment, int payment) {
  const CalendarMonth due = MonthOfPayment(firstPayment.month, firstPayment.year, payment);
  return CalendarDate{due.year, due.month,
                      std::min(firstPayment.day, LastDayOfMonth(due.month, due.year))};
}

}  // namespace

CalendarMonth MonthOfPayment(int startMonth, int startYear, int payment) {
  const int monthsFromJanuary = startMonth - 1 + payment - 1;
  const int years = FloorDivide(monthsFromJanuary, 12);
  return CalendarMonth{monthsFromJanuary - years * 12 + 1, startYear + years};
}

bool DueDatesFit(int startMonth, int startYear, int paymentCount) {
  return MonthOfPayment(startMonth, startYear, std::max(paymentCount, 1)).year <= kLastDueYear;
}

int CalendarYearOfPayment(const CalendarDate& today, int periodsPerYear, int payment) {
  namespace chr = std::chrono;
  const auto stepDays = [&](long days) {
    const chr::sys_days date =
        chr::sys_days(chr::year{today.year} / chr::month{static_cast<unsigned>(today.month)} /
                      chr::day{static_cast<unsigned>(today.day)}) +
        chr::days{days};
    return static_cast<int>(chr::year_month_day(date).year());
  };
  const auto floorDivide = [](int a, int b) { return a / b - (a % b != 0 && a < 0 ? 1 : 0); };
  const PaymentFrequency& f = FrequencyOfPeriods(periodsPerYear);
  if (f.periodsPerYear != periodsPerYear) {
    // A count no frequency has: its periods' average length.
    if (periodsPerYear <= 0) return today.year;
    return stepDays(std::lround(365.25 * payment / periodsPerYear));
  }
  switch (f.frequency) {
    case Frequency::Yearly:
      return today.year + payment;
    case Frequency::Quarterly:
    case Frequency::SemiAnnual:
      return today.year + floorDivide(today.month - 1 + f.monthsApart * payment, 12);
    case Frequency::Monthly:
      return today.year + floorDivide(today.month - 1 + payment, 12);
    case Frequency::SemiMonthly: {
      const int half = (today.month - 1) * 2 + (today.day > 15 ? 1 : 0);
      return today.year + floorDivide(half + payment, 24);
    }
    case Frequency::BiWeekly:
      return stepDays(14L * payment);
    case Frequency::Weekly:
      return stepDays(7L * payment);
  }
  return today.year;
}

PaymentDate DateOfPayment(const LoanCalendar& calendar, int payment) {
  PaymentDate date;
  if (FrequencyOfPeriods(calendar.periodsPerYear).hasDueDates) {
    date.due = DueDateOf(calendar.firstPayment, payment);
    date.calendarYear = date.due->year;
  } else {
    date.calendarYear = CalendarYearOfPayment(calendar.made, calendar.periodsPerYear,
                                              payment - (calendar.inAdvance ? 1 : 0));
  }
  return date;
}

}  // namespace qm

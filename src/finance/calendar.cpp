/*
 * Works out when a loan's payments fall. DateOfPayment chooses between exact due dates stepped
 * from the first payment's date and a bare calendar year counted from the day the loan is made.
 * Month steps go through MonthOfPayment; day steps of due dates go through a running day number
 * and back. Each result is worked out directly from the payment number, not from the payment
 * before it, and nothing is kept between calls.
 */
#include "finance/calendar.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "finance/frequency.h"

namespace qm {

namespace {

// Division rounding towards minus infinity, so months before the start fall in earlier years.
int FloorDivide(int a, int b) {
  // C++ division drops the fraction towards zero, so an inexact quotient of mixed signs is lowered
  // by one: -1 / 12 is 0 there and -1 here. The divisor must not be 0.
  return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// The date payment number `payment` (1 for the first) is due `months` months after the one
// before it, on the first payment's day lowered to the month's end.
CalendarDate MonthsSteppedDue(const CalendarDate& firstPayment, int months, int payment) {
  const CalendarMonth due =
      MonthOfPayment(firstPayment.month, firstPayment.year, (payment - 1) * months + 1);
  // The day is taken from the first payment each time, so a short month does not shift later ones:
  // monthly from January 31, payment 2 falls on the last day of February and payment 3 on March 31
  // again.
  return CalendarDate{due.year, due.month,
                      std::min(firstPayment.day, LastDayOfMonth(due.month, due.year))};
}

// Twice a month: on the earlier day of the pair (at most 16, in every month) and 15 days later,
// lowered to the month's end.
CalendarDate SemiMonthlyDue(const CalendarDate& firstPayment, int payment) {
  const bool firstIsEarlier = firstPayment.day <= 15;
  const int earlier = firstIsEarlier ? firstPayment.day : firstPayment.day - 15;
  // Half-months are counted from the start of the first payment's month. A first payment on the
  // 20th gives earlier = 5 and half = 1, the 20th itself; payment 2 has half = 2, the 5th of the
  // next month, and payment 0 has half = 0, the 5th of the same month.
  const int half = (firstIsEarlier ? 0 : 1) + payment - 1;
  const CalendarMonth due =
      MonthOfPayment(firstPayment.month, firstPayment.year, FloorDivide(half, 2) + 1);
  const bool later = half - FloorDivide(half, 2) * 2 == 1;
  return CalendarDate{
      due.year, due.month,
      later ? std::min(earlier + 15, LastDayOfMonth(due.month, due.year)) : earlier};
}

// Days are counted in the calendar's own leap years (calendar/dates.h), as the loan's flows are
// measured.
int DayNumberOf(const CalendarDate& date) {
  const int before = date.year - 1;
  // Every fourth year adds a day, centuries included, so LastDayOfMonth must keep the same leap
  // years or day numbers would skip or repeat. January 1 of year 1 is day 1.
  int days = 365 * before + FloorDivide(before, 4);
  for (int month = 1; month < date.month; ++month) days += LastDayOfMonth(month, date.year);
  return days + date.day;
}

CalendarDate DateOfDayNumber(int number) {
  // Four years hold 1461 days, which gives a first estimate that the two loops correct. Day 366
  // gives 1460 / 1461 = 0 and so year 1, but it is January 1 of year 2, and the second loop moves
  // on to it.
  CalendarDate date{FloorDivide(4 * (number - 1), 1461) + 1, 1, 1};
  while (DayNumberOf(date) > number) --date.year;
  while (DayNumberOf(CalendarDate{date.year + 1, 1, 1}) <= number) ++date.year;
  int left = number - DayNumberOf(date);
  while (left >= LastDayOfMonth(date.month, date.year)) {
    left -= LastDayOfMonth(date.month, date.year);
    ++date.month;
  }
  date.day += left;
  return date;
}

CalendarDate DaysSteppedDue(const CalendarDate& firstPayment, int days, int payment) {
  return DateOfDayNumber(DayNumberOf(firstPayment) + days * (payment - 1));
}

}  // namespace

CalendarMonth MonthOfPayment(int startMonth, int startYear, int payment) {
  // November 2024 and payment 4 give 10 + 3 = 13 months from January: one year on and month 2,
  // February 2025.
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
    // The whole span is rounded once, so rounding does not build up from payment to payment: at 5
    // a year, payment 2 is 146.1 and so 146 days on.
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
      // Half-months since January 1, 24 to a year. June 20 is half 11, so payment 12 reaches 23,
      // still this year, and payment 13 reaches 24, the next.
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

CalendarDate DueDateOfPayment(const PaymentFrequency& frequency, const CalendarDate& firstPayment,
                              int payment) {
  if (frequency.monthsApart > 0)
    return MonthsSteppedDue(firstPayment, frequency.monthsApart, payment);
  if (frequency.frequency == Frequency::SemiMonthly) return SemiMonthlyDue(firstPayment, payment);
  // 364 divides evenly into weeks: 52 payments give 7 days and 26 give 14, so the weekday stays
  // the same. The lower bound of 1 prevents a division by 0.
  return DaysSteppedDue(firstPayment, 364 / std::max<int>(1, frequency.periodsPerYear), payment);
}

PaymentDate DateOfPayment(const LoanCalendar& calendar, int payment) {
  PaymentDate date;
  const PaymentFrequency& frequency = FrequencyOfPeriods(calendar.periodsPerYear);
  if (calendar.dated || frequency.hasDueDates) {
    date.due = DueDateOfPayment(frequency, calendar.firstPayment, payment);
    date.calendarYear = date.due->year;
  } else {
    // In advance, payment 1 becomes payment 0, which falls in the year the loan is made. The due
    // date stays empty on this path.
    date.calendarYear = CalendarYearOfPayment(calendar.made, calendar.periodsPerYear,
                                              payment - (calendar.inAdvance ? 1 : 0));
  }
  return date;
}

}  // namespace qm

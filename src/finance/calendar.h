// A loan's calendar: the due dates and calendar years of its payments, over the calendar's days
// and months (calendar/dates.h).
#pragma once

#include <optional>

#include "calendar/dates.h"
#include "finance/frequency.h"

namespace qm {

// The calendar month of payment number `payment` (1 for the first) when the first is due in
// startMonth of startYear.
struct CalendarMonth {
  int month = 1;
  int year = 0;
};
CalendarMonth MonthOfPayment(int startMonth, int startYear, int payment);

// The last year a due date can fall in: the last a date can have.
inline constexpr int kLastDueYear = kLastYear;
// Whether the last of paymentCount monthly payments, the first due in startMonth of startYear,
// falls within kLastDueYear.
bool DueDatesFit(int startMonth, int startYear, int paymentCount);

// The calendar year in which payment number `payment` of a loan falls when the loan is made on
// `today` and its payments come one period apart, the first one period after today: 7 days
// apart for 52 payments a year, 14 days for 26, half a month for 24 (the 1st to the 15th of a
// month being its first half), a month for 12 and a year for 1. Any other frequency steps
// 365.25 / periodsPerYear days.
int CalendarYearOfPayment(const CalendarDate& today, int periodsPerYear, int payment);

// The due date of payment number `payment` of a loan whose first payment (number 1) is due on
// firstPayment; 0 and below are the dates a period, two, ... before it. Month-stepped frequencies
// fall monthsApart months apart on the first payment's day, lowered to each month's end;
// semi-monthly ones on two days of each month 15 days apart (the first payment's day d and
// d + 15 when d is 15 or less, else d - 15 and d, the later lowered to the month's end); the
// others every 364 / periodsPerYear days.
CalendarDate DueDateOfPayment(const PaymentFrequency& frequency, const CalendarDate& firstPayment,
                              int payment);

// When a loan's payments fall: a monthly loan's on due dates from its first payment's, any
// other loan's one period apart from the day it is made; a loan made on a date of its own has
// due dates from its first payment's whatever its frequency.
struct LoanCalendar {
  int periodsPerYear = 12;
  CalendarDate firstPayment;  // a monthly loan's, or a dated one's
  CalendarDate made;          // the day any other loan is made
  bool inAdvance = false;     // its first payment on that day, each a period sooner
  bool dated = false;         // made on a loan date: every frequency has due dates
};
// Payment number `payment`: its due date (a monthly or a dated loan's only) and the calendar year
// it falls in, which the schedule's calendar-year lines total.
struct PaymentDate {
  std::optional<CalendarDate> due;
  int calendarYear = 0;
};
PaymentDate DateOfPayment(const LoanCalendar& calendar, int payment);

}  // namespace qm

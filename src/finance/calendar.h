// The calendar: days, month lengths, the due dates and calendar years of a loan's payments, and
// dates read and written.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "format/result.h"

namespace qm {

// A day of the calendar.
struct CalendarDate {
  int year = 2000, month = 1, day = 1;
  bool operator==(const CalendarDate&) const = default;
};

// The months' short names at 1 to 12 ("Jan" to "Dec"); index 0 is empty.
std::array<std::string, 13> MonthNames();

// The last day of a month: February has 29 days when the year's last two digits divide by 4
// (1900 and 2000 alike), 28 otherwise; April, June, September and November have 30; a month
// outside 1-12 has 31.
int LastDayOfMonth(int month, int year);

// The calendar month of payment number `payment` (1 for the first) when the first is due in
// startMonth of startYear.
struct CalendarMonth {
  int month = 1;
  int year = 0;
};
CalendarMonth MonthOfPayment(int startMonth, int startYear, int payment);

// The last year a due date can fall in: dates are entered, shown and printed with four-digit
// years.
inline constexpr int kLastDueYear = 9999;
// Whether the last of paymentCount monthly payments, the first due in startMonth of startYear,
// falls within kLastDueYear.
bool DueDatesFit(int startMonth, int startYear, int paymentCount);

// The calendar year in which payment number `payment` of a loan falls when the loan is made on
// `today` and its payments come one period apart, the first one period after today: 7 days
// apart for 52 payments a year, 14 days for 26, half a month for 24 (the 1st to the 15th of a
// month being its first half), a month for 12 and a year for 1. Any other frequency steps
// 365.25 / periodsPerYear days.
int CalendarYearOfPayment(const CalendarDate& today, int periodsPerYear, int payment);

// When a loan's payments fall: a monthly loan's on due dates from its first payment's, any
// other loan's one period apart from the day it is made.
struct LoanCalendar {
  int periodsPerYear = 12;
  CalendarDate firstPayment;  // a monthly loan's
  CalendarDate made;          // the day any other loan is made
};
// Payment number `payment`: its due date (a monthly loan's only) and the calendar year it falls
// in, which the schedule's calendar-year lines total.
struct PaymentDate {
  std::optional<CalendarDate> due;
  int calendarYear = 0;
};
PaymentDate DateOfPayment(const LoanCalendar& calendar, int payment);

// A date written mm-dd-yyyy, as the screens and the printed report show it.
std::string DateText(const CalendarDate& date);

// The month, day and year of a date written mm-dd-yyyy, each the nearest whole number of its
// digits (0 for one that does not fit 16 bits); nothing for a text shorter than ten characters.
std::optional<CalendarDate> ReadDisplayDate(std::string_view shown);

// A date as people and spreadsheets write it: the month first, as MM-DD-YYYY, M/D/YYYY or
// MM/DD/YYYY, or the year first, as YYYY-MM-DD or YYYY/MM/DD. It must be a real day of the
// calendar the screen's date field keeps (February has 29 days in a year whose last two digits
// divide by 4), in a year from 1 to 9999. The failure says whether the text is in none of these
// forms ("not a date in a known form") or is one that names no day ("not a real day").
Result<CalendarDate> ReadDate(std::string_view text);

}  // namespace qm

// The calendar both sides use: the days of the months and leap years, and dates read and
// written as the screens, the report and the command line take them. The engine's due dates
// (finance/calendar.h) and the screens' date field build on it.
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

// Whether February of the year has 29 days: the year's last two digits divide by 4 (1900 and
// 2000 alike).
bool IsLeapYear(int year);

// The last day of a month: February has 29 days in a leap year, 28 otherwise; April, June,
// September and November have 30; a month outside 1-12 has 31.
int LastDayOfMonth(int month, int year);

// A date written mm-dd-yyyy, as the screens and the printed report show it.
std::string DateText(const CalendarDate& date);

// The month, day and year of a date written mm-dd-yyyy, each the nearest whole number of its
// digits (0 for one that does not fit 16 bits); nothing for a text shorter than ten characters.
std::optional<CalendarDate> ReadDisplayDate(std::string_view shown);

// The last year a date can have: dates are entered, shown and printed with four-digit years.
inline constexpr int kLastYear = 9999;

// A date as people and spreadsheets write it: the month first, as MM-DD-YYYY, M/D/YYYY or
// MM/DD/YYYY, or the year first, as YYYY-MM-DD or YYYY/MM/DD. It must be a real day of the
// calendar the screen's date field keeps (February has 29 days in a year whose last two digits
// divide by 4), in a year from 1 to kLastYear. The failure says whether the text is in none of
// these forms ("not a date in a known form") or is one that names no day ("not a real day").
Result<CalendarDate> ReadDate(std::string_view text);

}  // namespace qm

#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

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

// A due date: the month of the payment and the first payment's day lowered to that month's end.
struct DueDate {
  int month = 1;
  int day = 1;
  int year = 0;
};
DueDate DueDateOfPayment(int startMonth, int startYear, int firstDay, int payment);

// The month, day and year of a date written mm-dd-yyyy, each the nearest whole number of its
// digits (0 for one that does not fit 16 bits); nothing for a text shorter than ten characters.
std::optional<DueDate> ReadDisplayDate(std::string_view shown);

}  // namespace qm

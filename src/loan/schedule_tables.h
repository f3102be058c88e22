#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qm {

struct App;

// Builds the amortization table of the loan in the worksheet behind the progress bar: the
// payment is rounded to the cent for good, and every row's interest, principal and balance is
// rounded to the cent. Resets financeCharges, totalOfPayments and aprPercent.
void BuildAmortizationTable(App& app);

// Builds the sum-of-digits table of the item behind the progress bar, with the straight-line
// amount per period; paymentCount becomes the item's life.
void BuildDepreciationTable(App& app);

// A month's name and a day lowered to the month's last day. February has 29 days when the
// year's last two digits divide by 4 (1900 and 2000 alike), 28 otherwise; April, June,
// September and November have 30. A month outside 1-12 has no name and keeps the day.
struct MonthAndDay {
  std::string name;
  int day = 0;
};
MonthAndDay MonthOfRow(const std::array<std::string, 13>& monthNames, int month, int year, int day);

// The calendar month of payment number `payment` (1 for the first) when the first is due in
// startMonth of startYear.
struct CalendarMonth {
  int month = 1;
  int year = 0;
};
CalendarMonth MonthOfPayment(int startMonth, int startYear, int payment);

// The last year a due date can fall in: dates are entered, shown and printed with four-digit
// years.
constexpr int kLastDueYear = 9999;
// Whether the last of paymentCount monthly payments, the first due in startMonth of startYear,
// falls within kLastDueYear.
bool DueDatesFit(int startMonth, int startYear, int paymentCount);

// The due date of a monthly payment as the schedule shows it, e.g. "Jan 15, 1992".
std::string DueDateText(const App& app, int payment);

}  // namespace qm

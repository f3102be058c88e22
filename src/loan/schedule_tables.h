#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "finance/calendar.h"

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

// The due date of a monthly payment as the schedule shows it, e.g. "Jan 15, 1992".
std::string DueDateText(const App& app, int payment);

}  // namespace qm

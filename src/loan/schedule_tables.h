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

// The due date of a monthly payment as the schedule shows it, e.g. "Jan 15, 1992".
std::string DueDateText(const App& app, int payment);

}  // namespace qm

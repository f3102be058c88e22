#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "finance/calendar.h"

namespace qm {

struct App;

// The progress bar of the loan's schedule, which the engine built with the loan, drawn whole.
void ShowLoanTableBuilt(App& app);

// Builds the sum-of-digits table of the item behind the progress bar, with the straight-line
// amount per period.
void BuildDepreciationTable(App& app);

// The due date of a monthly payment as the schedule shows it, e.g. "Jan 15, 1992".
std::string DueDateText(const App& app, int payment);

}  // namespace qm

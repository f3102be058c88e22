// The tables' progress bar, the depreciation table's build and the schedule's due dates.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/depreciation_figures.h"
#include "finance/calendar.h"
#include "finance/loan_solution.h"

namespace qm {

struct Display;

// The progress bar of the loan's schedule, which the engine built with the loan, drawn whole.
void ShowLoanTableBuilt(Display& display, const SolvedLoan& loan);

// Builds the sum-of-digits table of the item d into d.schedule behind the progress bar, with the
// straight-line amount per period.
void BuildDepreciationTable(Display& display, DepreciationFigures& d);

// The due date of a monthly payment as the schedule shows it, e.g. "Jan 15, 1992", from the
// first payment's date; monthNames[1] is January's.
std::string DueDateText(const std::array<std::string, 13>& monthNames,
                        const CalendarDate& firstPayment, int payment);

}  // namespace qm

// The loan summary screen: totals and APR from the solved loan.
#pragma once

#include "app/next.h"
#include "app/screen_states.h"
#include "finance/loan_solution.h"

namespace qm {

struct Display;

// The loan's totals and its annual percentage rate, searched again on the net amount. Enter
// goes on to the schedule from its first row, Esc back to the report menu.
Next ShowLoanSummary(Display& display, const SolvedLoan& loan, ScheduleView& scheduleView);

}  // namespace qm

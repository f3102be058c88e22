// The payoff table screen: daily payoff amounts for one payment period.
#pragma once

#include <string>

#include "app/next.h"
#include "app/screen_states.h"
#include "app/worksheet.h"
#include "finance/loan_solution.h"

namespace qm {

struct Display;

// The payoff amount for each day of one payment period of the loan, from the balance owed at the
// start of a payment number the operator types; payoff keeps the number, the days and the
// amounts. Esc, the number 0, and Enter after the table all lead back to the report menu
// (AfterTables); after the table the calculation's heading is put back on row 2.
Next ShowPayoffTable(Display& display, const LoanWorksheet& ws, const SolvedLoan& loan,
                     PayoffView& payoff, const std::string& heading);

}  // namespace qm

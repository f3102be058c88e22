// The specific loan's figures entry: the fields from the amount to the confirmation.
#pragma once

#include "app/next.h"
#include "app/screen_states.h"
#include "app/worksheet.h"
#include "finance/calendar.h"
#include "finance/loan_solution.h"

namespace qm {

struct Display;

// Resets w's figures and the loan, and runs the entry of w's fields at the rows of layout from
// the amount field to the settled figures (Next::BuildTables), the loan solved and, for a monthly
// loan, its first payment date taken; or to Esc (Next::StartSpecificLoan).
Next EnterLoanFigures(Display& display, LoanWorksheet& w, const EntryLayout& layout,
                      SolvedLoan& loan, CalendarDate& firstPayment);

}  // namespace qm

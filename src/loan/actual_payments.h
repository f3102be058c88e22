// The specific loan's actual payment step and the confirmation of its figures.
#pragma once

#include "app/screen_states.h"
#include "app/worksheet.h"
#include "finance/calendar.h"
#include "finance/loan_solution.h"
#include "loan/entry_steps.h"

namespace qm {

struct Display;

// The payment of a loan whose amount, rate and term were all given in w, solved into loan and
// shown at its field in layout (or, raised to repay the loan, on row 24).
EntryStep ComputeActualPayment(Display& display, const LoanWorksheet& w, const EntryLayout& layout,
                               SolvedLoan& loan);
// The first payment date (monthly loans), taken into firstPayment when the loan's last payment
// can fall due from it, and the confirmation line.
EntryStep ConfirmFigures(Display& display, LoanWorksheet& w, const EntryLayout& layout,
                         const SolvedLoan& loan, CalendarDate& firstPayment);

}  // namespace qm

// Solving the specific loan's unknown figure from the typed payment, and its messages.
#pragma once

#include "app/screen_states.h"
#include "app/worksheet.h"
#include "console/console.h"
#include "finance/loan_solution.h"
#include "loan/entry_steps.h"

namespace qm {

struct Display;

// Solves the figure w left unknown from the typed payment into loan, or the number of payments
// when none is, and shows it in its field at the rows of layout; a rate found becomes the rate
// field's text. A payment refused is edited again; none, with the amount or the term unknown,
// sends the operator back to that field.
EntryStep SolveUnknownFigure(Display& display, LoanWorksheet& w, const EntryLayout& layout,
                             SolvedLoan& loan);
// "TOO MANY UNKNOWNS!" on row 25 for a second and a half; keys typed meanwhile are dropped.
// Quit when the program is asked to end meanwhile.
Flow ShowTooManyUnknowns(Display& display);
// The minimum payment message on row 24, the amount blinking.
void ShowMinimumPayment(Display& display, double amount, bool beepFirst);
// The message, in the same place and manner, that refuses a first payment date from which the
// last payment would fall past the last year a date can hold.
void ShowLastDueDateTooLate(Display& display);
// The message, in the same place and manner, that refuses fees leaving nothing financed, with
// the amount financed they would leave.
void ShowNothingFinanced(Display& display, double amountFinanced);

}  // namespace qm

#pragma once

#include "loan/entry_steps.h"

namespace qm {

struct App;

// Solves the figure left unknown from the typed payment and shows it in its field.
EntryStep SolveUnknownFigure(App& app);
// "TOO MANY UNKNOWNS!" on row 25 for a second and a half; keys typed meanwhile are dropped.
void ShowTooManyUnknowns(App& app);
// The minimum payment message on row 24, the amount blinking.
void ShowMinimumPayment(App& app, double amount, bool beepFirst);
// The message, in the same place and manner, that refuses a first payment date from which the
// last payment would fall past the last year a date can hold.
void ShowLastDueDateTooLate(App& app);
// The message, in the same place and manner, that refuses fees leaving nothing financed, with
// the amount financed they would leave.
void ShowNothingFinanced(App& app, double amountFinanced);

}  // namespace qm

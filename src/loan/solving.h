#pragma once

#include "loan/entry_steps.h"

namespace qm {

struct App;
struct Display;

// Solves the figure left unknown from the typed payment and shows it in its field.
EntryStep SolveUnknownFigure(App& app);
// "TOO MANY UNKNOWNS!" on row 25 for a second and a half; keys typed meanwhile are dropped.
void ShowTooManyUnknowns(Display& display);
// The minimum payment message on row 24, the amount blinking.
void ShowMinimumPayment(Display& display, double amount, bool beepFirst);
// The message, in the same place and manner, that refuses a first payment date from which the
// last payment would fall past the last year a date can hold.
void ShowLastDueDateTooLate(Display& display);

}  // namespace qm

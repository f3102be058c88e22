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

}  // namespace qm

// The "Calculate a specific loan" calculation: frequency choice, entry screen and figures.
#pragma once

#include "app/next.h"

namespace qm {

struct App;

// "Calculate a specific loan": the frequency choice, the entry screen and the figures entry.
Next StartSpecificLoan(App& app);
// The entry screen again with the frequency kept, from the amount field.
Next ReenterFigures(App& app);

}  // namespace qm

#pragma once

#include "app/next.h"

namespace qm {

struct App;

// The payoff amount for each day of one payment period, from the balance owed at the start of
// a payment number the operator types. Esc, the number 0, and Enter after the table all lead
// back to the report menu (AfterTables).
Next ShowPayoffTable(App& app);

}  // namespace qm

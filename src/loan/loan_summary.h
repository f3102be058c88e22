#pragma once

#include "app/next.h"

namespace qm {

struct App;

// The loan's totals and its annual percentage rate, searched again on the net amount. Enter
// goes on to the schedule from its first row, Esc back to the report menu.
Next ShowLoanSummary(App& app);

}  // namespace qm

// The scrollable schedule screen of a loan or a depreciation.
#pragma once

#include "app/next.h"

namespace qm {

struct App;

// The scrollable twelve-row display of the current schedule: the amortization table of a loan,
// or the straight-line and sum-of-digits figures of a depreciation. A loan
// is entered with scheduleView.top set by its caller; a depreciation starts at its first period.
// Esc leaves a loan for the report menu (AfterTables) and a depreciation for the fresh main
// menu.
Next ShowSchedule(App& app);

}  // namespace qm

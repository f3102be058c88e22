#pragma once

#include "app/next.h"

namespace qm {

struct App;

// "BUILDING THE TABLES" and the build of the current calculation's table (the depreciation
// table for a depreciation, the amortization table otherwise).
Next BuildTables(App& app);

// Clears the work area; a depreciation goes on to its schedule from the first period, a loan
// to the report menu. The screens after the tables come back here when they end.
Next AfterTables(App& app);

// The menu after a loan's tables are built, always starting on its first line: the summary,
// printing, the figures again, the main menu (also Esc), the payoff table or the exit.
Next ShowReportMenu(App& app);

}  // namespace qm

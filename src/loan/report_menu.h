// Building the tables and the report menu that follows them.
#pragma once

#include <span>
#include <string>

#include "app/depreciation_figures.h"
#include "app/next.h"
#include "app/worksheet.h"
#include "finance/loan_solution.h"

namespace qm {

struct App;
struct Display;

// "BUILDING THE TABLES" and the build of the calculation's table: the depreciation table of the
// item for a depreciation, the loan's amortization table otherwise.
Next BuildTables(Display& display, CalculationKind kind, const SolvedLoan& loan,
                 DepreciationFigures& depreciation);

// Clears the work area; a depreciation goes on to its schedule from the first period, a loan
// to the report menu. The screens after the tables come back here when they end.
Next AfterTables(App& app);

// The menu of items after a loan's tables are built, under the calculation's heading and the
// title line, always starting on its first line: the summary, printing, the figures again, the
// main menu (also Esc), the payoff table or the exit.
Next ShowReportMenu(Display& display, const std::string& heading, const std::string& titleLine,
                    std::span<const std::string> items);

}  // namespace qm

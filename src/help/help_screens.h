// The help screens of the calculations and their fields, opened by "?" or "/".
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/worksheet.h"
#include "console/console.h"

namespace qm {

struct Display;

// Covers the screen with the help of a calculation (the loan comparison, the depreciation, or
// else the specific loan, whose texts name the payment frequency), waits for one key
// and puts the screen, the colours and the cursor back as they were; Quit, leaving the help up,
// when the program is asked to end. The colours are already mapped through colorMap; both are
// drawn on colorMap(1).
Flow ShowHelp(Display& display, CalculationKind calculationKind, const std::string& frequencyName,
              int headingColour, int textColour);

// The help a figure or date field of the calculation w opens on "?" or "/"; it reads w when it
// opens, so both must outlive it.
std::function<Flow()> HelpOfCalculation(Display& display, const LoanWorksheet& w);

}  // namespace qm

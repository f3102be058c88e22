// The comparison's grid screen: payments for 16 rates by 7 amounts, drawn from the engine's grid.
#pragma once

#include <string>

#include "app/next.h"
#include "finance/comparison.h"

namespace qm {

struct Display;

// Draws the grid of payments for 16 rates down and 7 amounts across, under headings that name
// the payment frequency, the entered loan in the highlighted cell, and waits for Enter; then the
// fresh main menu. Where the grid stops at a payment too large to show, the message replaces the
// rest of it.
Next ShowComparisonGrid(Display& display, const std::string& frequencyName,
                        const ComparisonGrid& grid);

}  // namespace qm

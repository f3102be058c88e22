#pragma once

#include "app/next.h"
#include "finance/comparison.h"

namespace qm {

struct App;

// Draws the grid of payments for 16 rates down and 7 amounts across, the entered loan in the
// highlighted cell, and waits for Enter; then the fresh main menu. Where the grid stops at a
// payment too large to show, the message replaces the rest of it. The worksheet is left with
// the figures of the last cell worked out.
Next ShowComparisonGrid(App& app, const ComparisonGrid& grid);

}  // namespace qm

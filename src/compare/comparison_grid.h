#pragma once

#include <string>

#include "app/next.h"
#include "finance/comparison.h"

namespace qm {

struct App;

// The comparison's own figures, beside the worksheet's.
struct ComparisonFigures {
  float comparisonStep = 0;   // between neighbouring columns: 5 percent of the net amount
  double comparisonBase = 0;  // the entered loan's amount financed; the first column's in the grid
  std::string paymentCountText;  // the payment count as text, for the grid's title
};

// Draws the grid of payments for 16 rates down and 7 amounts across, the entered loan in the
// highlighted cell, and waits for Enter; then the fresh main menu. A payment of 100000 or more
// (either sign) cannot be shown: the message replaces the rest of the grid.
Next ShowComparisonGrid(App& app, ComparisonFigures& figures);

}  // namespace qm

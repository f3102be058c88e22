// The "Compare different loan values" calculation: frequency, figures entry and grid.
#pragma once

#include "app/next.h"

namespace qm {

struct App;

// "Compare different loan values": the frequency choice, the entry of one loan's figures, all
// of them required, and the grid of payments for neighbouring rates and amounts. Esc on the
// frequency choice leaves for the returning main menu, Esc in a field starts over, Enter after
// the grid opens the fresh main menu.
Next RunLoanComparison(App& app);

}  // namespace qm

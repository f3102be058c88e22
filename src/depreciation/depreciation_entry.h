// The "Determine depreciation values" calculation: frequency and the item's figures.
#pragma once

#include "app/next.h"

namespace qm {

struct App;

// "Determine depreciation values": the frequency that measures the item's life, then the price,
// life and end value of the item. Ends in the depreciation table (Next::BuildTables) with the
// figures set, or in the returning main menu when the frequency choice is left with Esc. Esc in
// a field starts the calculation again (Next::Depreciation).
Next RunDepreciation(App& app);

}  // namespace qm

#pragma once

#include <cstdint>

#include "finance/frequency.h"

namespace qm {

struct App;

// Sets the worksheet's frequency name, periods per year and period words from row index.
void ApplyFrequency(App& app, int16_t index);
// The frequency choice screen; false when it was left with Esc.
bool ChooseFrequency(App& app);

}  // namespace qm

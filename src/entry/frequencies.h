#pragma once

#include <cstdint>

#include "finance/frequency.h"
#include "ui/selection_list.h"

namespace qm {

struct App;

// Sets the worksheet's frequency name, periods per year and period words from row index.
void ApplyFrequency(App& app, int16_t index);
// The frequency list of the running calculation: its layout, the word after each line and the
// status line under it. Sets frequencySuffix.
ListLayout FrequencyList(App& app);
// The frequency choice screen; false when it was left with Esc.
bool ChooseFrequency(App& app);

}  // namespace qm

#pragma once

#include "app/next.h"
#include "loan/entry_steps.h"

namespace qm {

struct App;

// Resets the worksheet figures and runs the entry from the amount field to the settled figures
// (Next::BuildTables) or to Esc (Next::StartSpecificLoan).
Next EnterLoanFigures(App& app);
// Runs the entry from step on.
Next RunEntrySteps(App& app, EntryStep step);

}  // namespace qm

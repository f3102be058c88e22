#pragma once

#include "app/next.h"

namespace qm {

struct App;

// The three entry points of the main menu.
Next RunFreshMainMenu(App& app);
Next RunReturningMainMenu(App& app);
Next RunDispatch(App& app);

}  // namespace qm

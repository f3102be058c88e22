// The program loop: runs the screens one after another until the exit.
#pragma once

namespace qm {

struct App;

// Starts the program and runs its screens until the exit; returns the exit status.
int RunApp(App& app);

}  // namespace qm

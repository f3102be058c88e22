// Start-up and exit of the screens: tables, lock keys, display kind, configuration, scheme.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

namespace qm {

struct Session;

// Whether the command tail asks for the monochrome scheme: "/M" or "/B" anywhere in it.
bool WantsMonochrome(std::string_view commandTail);
// Prepares the tables, the lock keys, the display kind, the configuration file and the scheme,
// leaving the set-up screen for the title. The configuration file is read (and made) only once
// the terminal holds the screen; Quit when the program is asked to end while it is too small.
Flow StartUp(Session& app);
// The exit: light grey on black, a cleared screen, the lock keys as they were found.
void ExitProgram(Session& app);

}  // namespace qm

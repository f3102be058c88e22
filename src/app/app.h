// The App: the session, the calculation under way and the screens' own states joined in one
// object, which the program loop owns and hands to the screens.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/calculation.h"
#include "app/screen_states.h"
#include "app/session.h"

namespace qm {

// Everything the screens share: the session, the calculation under way and what the screens
// keep of themselves. The screens take it by reference, or only the part they use; never
// copied.
struct App : Session, Calculation, ScreenStates {
  explicit App(Terminal& terminal, std::vector<std::string> arguments = {})
      : Session(terminal, std::move(arguments)) {}
};

}  // namespace qm

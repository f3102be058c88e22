#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/calculation.h"
#include "app/session.h"

namespace qm {

// Everything the screens share: the session and the calculation under way. The screens take
// it by reference, or only the part they use; never copied.
struct App : Session, Calculation {
  explicit App(Terminal& terminal, std::vector<std::string> arguments = {})
      : Session(terminal, std::move(arguments)) {}
};

}  // namespace qm

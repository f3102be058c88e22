// How a field or list was left, and what a text field is.
#pragma once

#include <functional>

#include "console/console.h"

namespace qm {

// How a field or a list was left.
enum class FieldExit {
  Accepted,  // Enter, Down, a choice, or the insert that filled the field
  Up,        // back to the field before
  Escape,    // the calculation is abandoned
  Quit,      // the program has been asked to end: leave for the exit, changing nothing
};

// What a text field is: its width in cells, whether only figures are typed, and the help that
// "?" or "/" opens in a figure field (none: the characters are refused like any other).
struct FieldOptions {
  int width = 0;
  bool numericOnly = false;
  std::function<Flow()> help;
};

}  // namespace qm

// Selection lists: numbered lines with a highlight bar, moved by arrows or chosen by number.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "ui/field_exit.h"

namespace qm {

struct Display;

// Where a list stands and what it says: line k is drawn at (firstRow + 2k, column) as
// " k+1. item" followed by suffix; the highlight bar pads the text to textWidth. With setupKey,
// Alt+S leaves with current = 4. showStatus, when given, is called with the highlighted line
// after the bar is drawn or moves away.
struct ListLayout {
  int firstRow = 8;
  int column = 28;
  int textWidth = 22;
  std::string suffix;
  bool setupKey = false;
  std::function<void(int16_t line)> showStatus;
};

// A numbered list with a highlight bar. current is the highlighted line on entry and the
// chosen line on return: Enter, a line's digit, or Alt+S where the layout allows it. Esc
// leaves it with FieldExit::Escape, a request to end the program with FieldExit::Quit.
FieldExit SelectFromList(Display& display, const ListLayout& layout,
                         std::span<const std::string> items, int16_t& current);

}  // namespace qm

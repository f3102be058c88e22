// Display: the console, the colour scheme and the clock that every screen draws with.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"

namespace qm {

// What every screen draws with: the console, the colour scheme in force and the clock on row 2.
// One per program run; never copied.
struct Display {
  explicit Display(Terminal& terminal, std::vector<std::string> arguments = {})
      : console(terminal, std::move(arguments)) {}
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  Console console;

  // The colour scheme: logical colour i is drawn as colorMap[i].
  std::array<int, 16> colorMap{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  bool monochrome = false;
  int displayKind = 0;  // 0x30 in the monochrome scheme, 0 in the colour scheme

  // The clock: the hour plus minute last drawn (it redraws when they differ), today's date as
  // it shows beside it, and whether a field editor wants its cursor back after a redraw.
  int16_t clockKey = 0;
  std::string todayShort;
  bool editorActive = false;

  // Logical colour i as a foreground on black, and background b with foreground f.
  int Color(int i) const { return colorMap[static_cast<size_t>(i & 15)]; }
  int Color(int b, int f) const { return Color(b) * 16 + Color(f); }
};

}  // namespace qm

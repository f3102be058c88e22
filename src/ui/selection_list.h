#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace qm {

struct App;

enum ListStyle : int16_t {
  kMainMenuStyle = 1,
  kFrequencyStyle = 2,
  kReportMenuStyle = 3,
};

// A numbered list with a highlight bar. current is the highlighted line on entry and the
// chosen line on return; fieldExit is 0 for a choice and 2 for Esc. In the main-menu style,
// Alt+S returns current = 4.
void SelectFromList(App& app, int16_t style, std::span<const std::string> items, int16_t& current);

}  // namespace qm

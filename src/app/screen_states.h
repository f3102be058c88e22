// What each screen keeps of itself between visits (layout, scroll position, payoff), apart from
// the figures.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qm {

// What the screens keep of themselves between one visit and the next, apart from the figures.

// The entry screen as the running calculation laid it out: its fields' prompt lines (emptied by
// the main menu's dispatch) and the screen rows of the eight loan fields.
struct EntryLayout {
  std::array<std::string, 8> prompts;
  int16_t amountRow = 0, pointsRow = 0, feesRow = 0, rateRow = 0, termRow = 0, balloonRow = 0,
          paymentRow = 0, dueDateRow = 0;
};

// Where the scrollable schedule stands: the payment (or period) on its first row, the interest
// of the rows drawn and how many were drawn.
struct ScheduleView {
  int16_t top = 1;
  float periodInterest = 0;
  int16_t rowsShown = 0;
};

// The payoff table: the starting number as typed and as taken, the days of its period and the
// payoff amount after each day (amounts[0] the starting balance).
struct PayoffView {
  std::string startText;
  int16_t start = 0;
  int16_t days = 0;
  float dailyRate = 0;
  std::vector<float> amounts;
};

struct ScreenStates {
  EntryLayout entry;
  ScheduleView scheduleView;
  PayoffView payoff;
};

}  // namespace qm

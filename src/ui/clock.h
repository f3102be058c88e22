// The clock on row 2: its text, drawing, and when a wait must wake for it.
#pragma once

#include <string>

#include "console/terminal.h"

namespace qm {

struct Display;

// The clock's 8-character text for a time of day: "12:05 am", " 9:05 am", "01:45 pm".
std::string ClockText(int hour, int minute);
// Draws the date and the time on row 2 when the hour plus minute differs from clockKey.
void ShowClock(Display& app);
// When a key wait must wake to redraw the clock: just after the next minute begins, at most a
// second away.
MonoTime NextClockDeadline(Display& app);

}  // namespace qm

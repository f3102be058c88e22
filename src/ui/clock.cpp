/*
 * Turns the time of day into eight-character am/pm text and redraws it once the minute has moved
 * on. A wait loop calls ShowClock, sleeps until NextClockDeadline and calls ShowClock again;
 * clockKey in Display carries the last drawn state between calls.
 */
#include "ui/clock.h"

#include <algorithm>

#include "ui/display.h"

namespace qm {

std::string ClockText(int hour, int minute) {
  std::string hourText;
  std::string suffix;
  if (hour == 0) {
    hourText = "12";
    suffix = " am";
  } else if (hour <= 9) {
    hourText = " " + std::to_string(hour);
    suffix = " am";
  } else if (hour <= 11) {
    hourText = std::to_string(hour);
    suffix = " am";
  } else if (hour == 12) {
    hourText = "12";
    suffix = " pm";
  } else {
    // Afternoon hours get no leading blank, so the padding below fills them with a zero: 13:45
    // gives "1:45 pm", then "01:45 pm".
    hourText = std::to_string(hour - 12);
    suffix = " pm";
  }
  std::string minuteText = std::to_string(minute);
  if (minuteText.size() < 2) minuteText = "0" + minuteText;
  std::string text = hourText + ":" + minuteText + suffix;
  while (text.size() < 8) text = "0" + text;
  return text;
}

namespace {

// Hour and minute of a time text "hh:mm:ss".
int HourOf(const std::string& time) {
  return std::stoi(time.substr(0, 2));
}
int MinuteOf(const std::string& time) {
  return std::stoi(time.substr(3, 2));
}

}  // namespace

void ShowClock(Display& app) {
  std::string time = app.console.TimeText();
  const int key = HourOf(time) + MinuteOf(time);
  // A step of one minute changes the sum even across the hour: 9:59 gives 68 and 10:00 gives 10.
  if (key == app.clockKey) return;
  app.console.HideCursor();
  app.console.PrintAt(app.todayShort, 2, 4, 15);
  const std::string again = app.console.TimeText();
  app.clockKey = static_cast<int16_t>(HourOf(again) + MinuteOf(again));
  app.console.PrintAt(ClockText(HourOf(time), MinuteOf(time)), 2, 70, 15);
  if (app.editorActive) app.console.ShowCursor();
}

MonoTime NextClockDeadline(Display& app) {
  const LocalTime t = app.console.LocalNow();
  const MonoTime now = app.console.Now();
  const int64_t intoMinute = t.second * 1'000'000'000LL + t.nanosecond;
  // The extra millisecond lands the wake-up inside the new minute. At 59.5 s the wait is 501 ms;
  // at 20 s the 40.001 s is cut to one second.
  const int64_t toNextMinute = 60'000'000'000LL - intoMinute + 1'000'000;
  return now + std::clamp<int64_t>(toNextMinute, 1'000'000, 1'000'000'000);
}

}  // namespace qm

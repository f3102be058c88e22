/*
 * Checks the clock in row 2: its text, when ShowClock redraws it, what it does to the cursor and
 * when a key wait has to wake for it. The tests set clockKey by hand to say what was drawn last,
 * and let time pass through the scripted terminal.
 */
#include "ui/clock.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"

namespace qm {
namespace {

TEST(Clock, TwelveHourTextsAreAlwaysEightCharacters) {
  struct Case {
    int hour, minute;
    std::string text;
  };
  // Hours below ten are padded with a blank in the morning but with a zero in the afternoon: 9:05
  // gives a leading blank, 21:09 gives 09:09 pm.
  const Case cases[] = {{0, 5, "12:05 am"},   {9, 5, " 9:05 am"},   {10, 0, "10:00 am"},
                        {11, 30, "11:30 am"}, {12, 0, "12:00 pm"},  {13, 45, "01:45 pm"},
                        {21, 9, "09:09 pm"},  {22, 10, "10:10 pm"}, {23, 59, "11:59 pm"}};
  for (const auto& c : cases) EXPECT_EQ(ClockText(c.hour, c.minute), c.text) << c.hour;
}

struct ClockFixture {
  explicit ClockFixture(LocalTime start) : terminal(start), app(terminal) {
    app.todayShort = "03-07-91";
  }
  // The terminal is declared before the App because the App is built on it and must be destroyed
  // first.
  ScriptedTerminal terminal;
  App app;
  std::string Shown() { return test::RowText(app.console.Screen(), 2); }
};

TEST(Clock, DrawsDateAndTimeOnceAMinuteInWhite) {
  ClockFixture f(LocalTime{1991, 3, 7, 10, 59, 58, 0});
  f.app.clockKey = 0;
  ShowClock(f.app);
  EXPECT_EQ(test::Cells(f.app.console.Screen(), 2, 4, 11), "03-07-91");
  EXPECT_EQ(test::Cells(f.app.console.Screen(), 2, 70, 77), "10:59 am");
  EXPECT_EQ(f.app.console.Screen().At(2, 70).attribute, 15);
  EXPECT_EQ(f.app.console.Screen().At(2, 4).attribute, 15);
  // The key is the hour plus the minute, 10 + 59.
  EXPECT_EQ(f.app.clockKey, 69);

  // Within the minute nothing is drawn again.
  f.app.console.PrintAt("xxxxxxxx", 2, 70, 7);
  ShowClock(f.app);
  EXPECT_EQ(test::Cells(f.app.console.Screen(), 2, 70, 77), "xxxxxxxx");

  // 10:59 to 11:00: the key goes from 69 to 11 and the clock redraws.
  f.terminal.Pause(3'000'000'000);
  f.terminal.TypeKey("k");
  f.app.console.WaitForKey(std::nullopt);
  ShowClock(f.app);
  EXPECT_EQ(test::Cells(f.app.console.Screen(), 2, 70, 77), "11:00 am");
  EXPECT_EQ(f.app.clockKey, 11);
}

// At 00:00 the key is 0 + 0, the same as the 0 set here, so ShowClock takes the time as drawn
// already and leaves the cells blank.
TEST(Clock, MidnightAfterAClearedScreenWaitsForTheNextMinute) {
  ClockFixture f(LocalTime{1991, 3, 7, 0, 0, 10, 0});
  f.app.clockKey = 0;
  ShowClock(f.app);
  EXPECT_EQ(test::Cells(f.app.console.Screen(), 2, 70, 77), "        ");
}

TEST(Clock, ShowsTheCursorAgainOnlyWhileAnEditorWaits) {
  ClockFixture f(LocalTime{1991, 3, 7, 14, 0, 0, 0});
  f.app.console.ShowCursor();
  // No hour and minute add up to -1, so this forces a redraw.
  f.app.clockKey = -1;
  ShowClock(f.app);
  EXPECT_FALSE(f.app.console.Screen().cursor.visible);
  f.app.clockKey = -1;
  f.app.editorActive = true;
  ShowClock(f.app);
  EXPECT_TRUE(f.app.console.Screen().cursor.visible);
}

TEST(Clock, KeyWaitsWakeJustAfterTheMinuteAndAtLeastEverySecond) {
  ClockFixture f(LocalTime{1991, 3, 7, 14, 0, 59, 400'000'000});
  const MonoTime now = f.terminal.Now();
  const MonoTime deadline = NextClockDeadline(f.app);
  // 0.6 s remain of the minute, and the deadline lies up to 10 ms past its end, so the new minute
  // has begun on waking.
  EXPECT_GT(deadline - now, 600'000'000);
  EXPECT_LT(deadline - now, 610'000'000);
  ClockFixture g(LocalTime{1991, 3, 7, 14, 0, 10, 0});
  // With 50 s left to the minute, the limit of one second decides.
  EXPECT_EQ(NextClockDeadline(g.app) - g.terminal.Now(), 1'000'000'000);
}

}  // namespace
}  // namespace qm

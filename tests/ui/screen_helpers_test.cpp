/*
 * Tests the helpers for centred text, clearing, waiting for a key and the progress frame on an
 * in-memory screen. The drawing tests fill cells with a marker character first, so that the edges
 * of a cleared area show exactly. The WaitKey tests rely on the scripted terminal's clock and on
 * its rule that a key passed over by a sleep counts as typed ahead.
 */
#include "ui/screen_helpers.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"

namespace qm {
namespace {

using test::Cells;

// The terminal comes first because app is built from it.
struct Screen {
  ScriptedTerminal terminal;
  App app{terminal};
  CellScreen& cells() { return app.console.Screen(); }
};

TEST(Centring, FortyOneMinusHalfTheLengthRoundedDown) {
  struct Case {
    std::size_t length;
    int column;
  };
  // The rounding applies to the difference, not to the half: 29 gives 41 - 14.5 = 26.5 and so 26,
  // the same column as 30.
  const Case cases[] = {{30, 26}, {29, 26}, {80, 1}, {0, 41}, {1, 40}, {44, 19}};
  for (const auto& c : cases) {
    EXPECT_EQ(CenteredColumn(std::string(c.length, 'x')), c.column) << c.length;
  }
}

TEST(ShowCentered, ClearingRowTwoKeepsTheDateAndTime) {
  Screen s;
  s.cells().PrintAt(std::string(80, '#'), 2, 1, 7);
  // Four characters start at column 41 - 2 = 39. Columns 1 to 11 and 70 to 80 keep their marks,
  // and the blanks take the text's attribute.
  ShowCentered(s.app, true, 2, "ACME", 14);
  EXPECT_EQ(Cells(s.cells(), 2, 1, 11), "###########");
  EXPECT_EQ(Cells(s.cells(), 2, 12, 38), std::string(27, ' '));
  EXPECT_EQ(Cells(s.cells(), 2, 39, 42), "ACME");
  EXPECT_EQ(Cells(s.cells(), 2, 70, 80), "###########");
  EXPECT_EQ(s.cells().At(2, 12).attribute, 14);
  EXPECT_FALSE(s.cells().cursor.visible);
}

TEST(ShowCentered, OtherRowsClearColumnsFourTo77OrNothing) {
  Screen s;
  s.cells().PrintAt(std::string(80, '#'), 10, 1, 7);
  s.cells().PrintAt(std::string(80, '#'), 11, 1, 7);
  ShowCentered(s.app, true, 10, "", 12);
  EXPECT_EQ(Cells(s.cells(), 10, 1, 4), "### ");
  EXPECT_EQ(Cells(s.cells(), 10, 77, 80), " ###");
  // Without clearing, only the two cells of the text change, from column 41 - 1 = 40.
  ShowCentered(s.app, false, 11, "ab", 12);
  EXPECT_EQ(Cells(s.cells(), 11, 38, 42), "##ab#");
  EXPECT_EQ(s.cells().At(11, 37).attribute, 7);
}

TEST(ClearWorkArea, BlanksRowsSixTo22And24To25InsideTheFrame) {
  Screen s;
  s.cells().FillWindow(1, 1, 25, 80, 0x1F, 'x');
  ClearWorkArea(s.app);
  for (int r = 1; r <= 25; ++r) {
    // Row 23 is left alone between the two cleared blocks, and in the cleared rows columns 2 and
    // 79 keep their contents.
    const bool cleared = (r >= 6 && r <= 22) || r >= 24;
    EXPECT_EQ(Cells(s.cells(), r, 2, 3), cleared ? "x " : "xx") << r;
    EXPECT_EQ(Cells(s.cells(), r, 78, 79), cleared ? " x" : "xx") << r;
    EXPECT_EQ(s.cells().At(r, 40).attribute, cleared ? 0 : 0x1F) << r;
  }
}

TEST(WaitKey, ThrowsAwayKeysTypedBeforeTheCall) {
  Screen s;
  s.terminal.TypeKey("a");
  ASSERT_EQ(s.app.console.WaitTicks(1), Flow::Continue);  // "a" is typed during the wait
  // This key is queued after the wait, so a poll that discards old keys cannot see it and it is
  // left for the real wait.
  s.terminal.TypeKey("b");
  std::string key = "?";
  EXPECT_EQ(WaitKey(s.app, key), Flow::Continue);
  EXPECT_EQ(key, "b");
}

TEST(WaitKey, KeepsTheClockRunningWhileItWaits) {
  Screen s;
  s.app.todayShort = "03-07-91";
  std::string shown;
  // The script starts at 10:05:00, so the minute changes during the pause. A single wait without a
  // deadline would play the whole pause without redrawing, and the frame would lack the new time.
  s.terminal.Pause(60'900'000'000);  // until 10:06:00.9 without a key
  s.terminal.Then([&] { shown = Cells(s.terminal.Frame(), 2, 70, 77); });
  s.terminal.TypeKey("\r");
  std::string key;
  EXPECT_EQ(WaitKey(s.app, key), Flow::Continue);
  EXPECT_EQ(shown, "10:06 am");
  EXPECT_EQ(key, "\r");
}

TEST(ProgressFrame, FrameAndScale) {
  Screen s;
  ShowProgressFrame(s.app);
  const std::string line = "──────────";
  // The frame encloses columns 15 to 66, 52 cells or 13 for each quarter, which is why the labels
  // start 13 columns apart at 27, 40 and 53.
  EXPECT_EQ(Cells(s.cells(), 19, 14, 67),
            "┌────────────" + std::string("25%") + line + "50%" + line + "75%" + "───────────┐");
  EXPECT_EQ(Cells(s.cells(), 19, 27, 29), "25%");
  EXPECT_EQ(Cells(s.cells(), 19, 40, 42), "50%");
  EXPECT_EQ(Cells(s.cells(), 19, 53, 55), "75%");
  EXPECT_EQ(Cells(s.cells(), 20, 14, 15), "│ ");
  EXPECT_EQ(Cells(s.cells(), 21, 67, 67), "┘");
  EXPECT_EQ(s.cells().At(20, 67).attribute, 15);
}

}  // namespace
}  // namespace qm

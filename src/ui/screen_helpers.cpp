/*
 * Draws the fixed parts of the screen and waits for keys, through the console held by Display.
 * SetUpScreen draws the frames that the other functions write inside. WaitKey alternates between
 * redrawing the clock and waiting until the clock's next deadline, so time goes on showing while
 * no key comes.
 */
#include "ui/screen_helpers.h"

#include <cmath>

#include "console/keys.h"
#include "ui/clock.h"
#include "ui/display.h"

namespace qm {

void SetUpScreen(Display& app) {
  app.console.SetColors(app.Color(9), app.Color(0), app.Color(0));
  app.console.ClearScreen();
  app.clockKey = 0;
  app.console.DrawFrame(1, 2, 3, 79, 2, app.Color(9));
  app.console.DrawFrame(5, 2, 23, 79, 2, app.Color(9));
}

void ClearWorkArea(Display& app) {
  app.console.FillWindow(6, 3, 22, 78, 0, ' ');
  app.console.FillWindow(24, 3, 25, 78, 0, ' ');
}

int CenteredColumn(std::string_view text) {
  const float half = static_cast<float>(text.size()) / 2.0f;
  // Five characters give 41 - 2.5 = 38.5, so column 38; four give 39.
  return static_cast<int>(std::floor(41.0f - half));
}

void ShowCentered(Display& app, bool clear, int row, std::string_view text, int attribute) {
  app.console.HideCursor();
  if (clear) {
    if (row == 2) {
      app.console.PrintAt(std::string(58, ' '), row, 12, attribute);
    } else {
      app.console.PrintAt(std::string(74, ' '), row, 4, attribute);
    }
  }
  app.console.PrintAt(text, row, CenteredColumn(text), attribute);
}

Flow WaitKey(Display& app, std::string& key) {
  key.clear();
  // The quit is also stored in key, because the text field editor ignores the returned Flow and
  // looks only at the key.
  if (app.console.DiscardTypedKeys() == Flow::Quit) {
    key = keys::kQuit;
    return Flow::Quit;
  }
  while (key.empty()) {
    ShowClock(app);
    key = app.console.WaitForKey(NextClockDeadline(app));
  }
  if (key == keys::kQuit) return Flow::Quit;
  ShowClock(app);
  return Flow::Continue;
}

void ShowProgressFrame(Display& app) {
  const int attribute = app.Color(15);
  app.console.DrawFrame(19, 14, 21, 67, 1, attribute);
  const std::string line(10, '\xC4');
  app.console.PrintAt("25%" + line + "50%" + line + "75%", 19, 27, attribute);
}

}  // namespace qm

/*
 * Draws the title and animates a ring of arrows until a key decides what follows. RunTitleScreen
 * owns the loop: it draws with ShowTitleScreen, waits in TitleWait and acts on the returned key,
 * while keys without a meaning here just start another wait.
 */
#include "shell/title_screen.h"

#include "app/session.h"
#include "console/keys.h"
#include "shell/color_scheme.h"
#include "ui/clock.h"
#include "ui/screen_helpers.h"

namespace qm {

namespace {

constexpr char kUpArrow = '\x18';
constexpr char kDownArrow = '\x19';
constexpr char kRightArrow = '\x1A';
constexpr char kLeftArrow = '\x1B';
constexpr int kProblemRow = 20;
constexpr std::size_t kProblemWidth = 66;

}  // namespace

void ShowTitleScreen(Session& app) {
  ShowCentered(app, true, 4, app.titleLine, app.Color(15));
  ShowCentered(app, true, 2, app.companyName, app.Color(14));
  app.console.DrawFrame(7, 6, 21, 75, 2, app.Color(9));
  ShowCentered(app, true, 25, "[ENTER]=Continue    <Esc>=Quit", app.Color(12));
  ShowCentered(app, false, 24, "Press Alt+F10 to toggle COLOR / MONOCHROME", app.Color(15));
  if (!app.configProblem.empty()) {
    ShowCentered(app, false, kProblemRow, app.configProblem.substr(0, kProblemWidth),
                 app.Color(4, 15));
  }
}

std::string TitleWait(Session& app) {
  Console& console = app.console;
  // Keys typed before the title appeared must not dismiss it.
  if (console.DiscardTypedKeys() == Flow::Quit) return keys::kQuit;
  // An arrow every five cells makes the pattern repeat after five shifts, so the rows run on
  // smoothly when f wraps from 5 to 1. 100 cells leave room for the largest offset, 7, plus the 74
  // shown.
  std::string leftwards(100, ' ');
  std::string rightwards(100, ' ');
  for (std::size_t i = 0; i < 100; i += 5) {
    leftwards[i] = kLeftArrow;
    rightwards[i] = kRightArrow;
  }
  const int attribute = app.Color(12);
  std::string key;
  while (key.empty()) {
    ShowClock(app);
    for (int f = 1; f <= 5; ++f) {
      if (console.WaitTicks(1) == Flow::Quit) return keys::kQuit;
      console.PrintAt(std::string_view(leftwards).substr(static_cast<size_t>(f - 1), 74), 6, 4,
                      attribute);
      // The offset falls from 7 to 3 as f grows, which moves the arrows right; on row 6 it rises
      // from 0 to 4 and moves them left.
      console.PrintAt(std::string_view(rightwards).substr(static_cast<size_t>(9 - f - 1), 74), 22,
                      4, attribute);
      // With f = 1 the right column has arrows on rows 8, 12, 16 and 20, with f = 2 on 7, 11, 15
      // and 19, so they climb. 28 - r mirrors the rows, so the left column descends. The blanks
      // wipe the previous step.
      for (int r = 6; r <= 22; ++r) {
        const bool arrow = (r + f) % 4 == 1;
        console.PrintAt(std::string(1, arrow ? kUpArrow : ' '), r, 77, attribute);
        console.PrintAt(std::string(1, arrow ? kDownArrow : ' '), 28 - r, 4, attribute);
      }
    }
    key = console.ReadKey();
  }
  return key;
}

Next RunTitleScreen(Session& app) {
  ShowTitleScreen(app);
  for (;;) {
    const std::string key = TitleWait(app);
    if (key == keys::kEnter) return Next::FreshMainMenu;
    if (key == keys::kEsc || key == keys::kQuit) return Next::Exit;
    if (key == keys::kAltF10) {
      if (!app.monochrome) {
        ChooseMonochromeScheme(app);
      } else {
        ChooseColorScheme(app);
      }
      // The titles are drawn again because choosing a scheme sets up the screen anew and Color()
      // now gives other attributes.
      ShowTitleScreen(app);
    }
  }
}

}  // namespace qm

/*
 * Fills the session before the first screen and gives the terminal back at the end. StartUp works
 * in a fixed order: the lock keys are saved before they are changed, the names are set before the
 * configuration and the tables that use them, and the colour scheme comes last. ExitProgram relies
 * on the lock states saved there.
 */
#include "shell/startup.h"

#include "app/configuration_file.h"
#include "app/session.h"
#include "build_info/version.h"
#include "finance/calendar.h"
#include "finance/frequency.h"
#include "shell/color_scheme.h"
#include "shell/configuration.h"

namespace qm {

bool WantsMonochrome(std::string_view tail) {
  // Comparing i + 1 keeps the pair inside the tail and copes with an empty one, where size() - 1
  // would wrap round. Only capitals match, and "/BOLD" counts as "/B".
  for (std::size_t i = 0; i + 1 < tail.size(); ++i) {
    if (tail[i] == '/' && (tail[i + 1] == 'M' || tail[i + 1] == 'B')) return true;
  }
  return false;
}

namespace {

void FillTables(Session& app) {
  app.monthNames = MonthNames();
  app.mainMenuItems = {"Calculate a specific loan", "Compare different loan values",
                       "Determine depreciation values", "Exit " + app.productName + " (tm)"};
  // Ties the array to the loop's bound, so the loop fills every name and cannot run past the end.
  static_assert(std::tuple_size_v<decltype(app.frequencyNames)> == kScreenFrequencyCount);
  for (std::size_t i = 0; i < kScreenFrequencyCount; ++i) {
    app.frequencyNames[i] = std::string(kPaymentFrequencies[i].name);
  }
  app.reportMenuItems = {"Display the report",  "Print the report",     "Re-enter the figures",
                         "Return to Main Menu", "Calculate the payoff", app.mainMenuItems[3]};
}

}  // namespace

Flow StartUp(Session& app) {
  Console& console = app.console;
  const LockKeys locks = console.ReadLockKeys();
  app.savedNumLock = locks.numLock;
  app.savedCapsLock = locks.capsLock;
  // -1 switches a lock key on and 0 switches it off.
  console.SetCapsLock(-1);

  app.displayKind = console.ReadDisplayKind();
  // The command line overrides the display kind the console reported.
  if (WantsMonochrome(console.CommandTail())) app.displayKind = 0x30;
  console.SetTextMode();

  const std::string today = console.TodayText();
  // Drops the century: 03-09-2024 becomes 03-09-24.
  app.todayShort = today.substr(0, 6) + today.substr(8, 2);
  app.releaseText = kReleaseText;
  app.productName = kProductName;
  app.titleLine = app.productName + " (tm)   Release " + app.releaseText;
  app.configFileName = kConfigFileName;

  // Nothing is written until the screens can start: a terminal too small says so first and may
  // be left with Ctrl+C.
  if (console.WaitUntilLargeEnough() == Flow::Quit) return Flow::Quit;
  // Saves killed before their rename leave their temporaries behind.
  RemoveLeftoverTemporaries(".");
  ReadConfiguration(app);
  FillTables(app);

  if (app.displayKind == 0x30) {
    ChooseMonochromeScheme(app);
  } else {
    ChooseColorScheme(app);
  }
  return Flow::Continue;
}

void ExitProgram(Session& app) {
  app.console.SetColors(7, 0);
  app.console.ClearScreen();
  app.console.SetCapsLock(app.savedCapsLock ? -1 : 0);
  app.console.SetNumLock(app.savedNumLock ? -1 : 0);
  app.console.Present();
}

}  // namespace qm

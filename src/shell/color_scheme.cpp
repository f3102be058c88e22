/*
 * Switches the session between two sixteen-entry colour maps, setting all three scheme fields
 * before SetUpScreen runs.
 */
#include "shell/color_scheme.h"

#include <array>

#include "app/session.h"
#include "ui/screen_helpers.h"

namespace qm {

namespace {
// Indexed by colour number: 9, 12, 14 and 15 stay bright.
constexpr std::array<int, 16> kMonochromeMap = {0, 0, 7, 7, 7, 7, 7, 7, 7, 15, 7, 7, 15, 7, 15, 15};
}  // namespace

void ChooseColorScheme(Session& app) {
  app.monochrome = false;
  app.displayKind = 0;
  for (int i = 0; i < 16; ++i) app.colorMap[static_cast<size_t>(i)] = i;
  SetUpScreen(app);
}

void ChooseMonochromeScheme(Session& app) {
  app.monochrome = true;
  app.displayKind = 0x30;
  app.colorMap = kMonochromeMap;
  SetUpScreen(app);
}

}  // namespace qm

/*
 * Runs a numbered menu as a loop: draw the bar, wait for a key, then leave or take the bar away
 * and move it. The caller's current is the only position kept, so it follows the bar and holds the
 * choice on return. Leaving by Enter, Esc or Quit skips the redraw, and the bar stays on screen.
 */
#include "ui/selection_list.h"

#include <array>

#include "console/keys.h"
#include "ui/display.h"
#include "ui/screen_helpers.h"

namespace qm {

namespace {

std::string LineText(int index, const std::string& item, const std::string& suffix) {
  return " " + std::to_string(index + 1) + ". " + item + suffix;
}

}  // namespace

FieldExit SelectFromList(Display& app, const ListLayout& layout, std::span<const std::string> items,
                         int16_t& current) {
  app.clockKey = -1;
  const std::string& suffix = layout.suffix;
  const int count = static_cast<int>(items.size());
  if (current < 0 || current >= count) current = 0;
  auto rowOf = [&](int line) { return layout.firstRow + 2 * line; };
  auto drawLine = [&](int line, int attribute, bool padded) {
    if (line < 0 || line >= count) return;
    // The suffix is joined before padding, so textWidth covers item and suffix together but not
    // the number in front.
    std::string text = items[static_cast<size_t>(line)] + suffix;
    if (padded && static_cast<int>(text.size()) < layout.textWidth) {
      text.resize(static_cast<size_t>(layout.textWidth), ' ');
    }
    app.console.PrintAt(LineText(line, text, ""), rowOf(line), layout.column, attribute);
  };
  auto highlight = [&]() {
    drawLine(current, app.Color(3, 0), true);
    if (layout.showStatus) layout.showStatus(current);
  };

  for (int line = 0; line < count; ++line) drawLine(line, app.Color(11), false);
  for (;;) {
    highlight();
    std::string key;
    if (WaitKey(app, key) == Flow::Quit) return FieldExit::Quit;
    if (key == keys::kEnter) return FieldExit::Accepted;
    if (key == keys::kAltS && layout.setupKey) {
      current = 4;
      return FieldExit::Accepted;
    }
    if (key == keys::kEsc) return FieldExit::Escape;
    // Padded in the normal colour as well, so that the blanks at the bar's end lose the highlight.
    drawLine(current, app.Color(11), true);
    if (layout.showStatus) layout.showStatus(current);
    const int value = key[0] >= '0' && key[0] <= '9' ? key[0] - '0' : 0;
    if (value >= 1 && value <= count) {
      current = static_cast<int16_t>(value - 1);
      highlight();
      return FieldExit::Accepted;
    }
    if (key == keys::kSpace || key == keys::kDown) {
      current = static_cast<int16_t>(current + 1 >= count ? 0 : current + 1);
    } else if (key == keys::kUp) {
      current = static_cast<int16_t>(current - 1 < 0 ? count - 1 : current - 1);
    }
  }
}

}  // namespace qm

#include "ui/selection_list.h"

#include <array>

#include "app/app.h"
#include "console/keys.h"
#include "ui/screen_helpers.h"

namespace qm {

namespace {

struct Layout {
  int firstRow, column, textWidth;
};

Layout LayoutOf(const App& app, int16_t style) {
  switch (style) {
    case kMainMenuStyle:
      return {10, 24, 30};
    case kFrequencyStyle:
      return app.worksheet.calculationKind == 3 ? Layout{10, 26, 26} : Layout{10, 28, 22};
    default:
      return {8, 28, 22};
  }
}

std::string LineText(int index, const std::string& item, const std::string& suffix) {
  return " " + std::to_string(index + 1) + ". " + item + suffix;
}

void ShowStatusLine(App& app, int16_t line) {
  static constexpr std::array<const char*, 5> kCounts = {" 12 ", " 52 ", " 26 ", " 24 ", " 1 "};
  const std::string word =
      app.frequencySuffix == " depreciation" ? "DEPRECIATION CALCULATION" : "PAYMENT";
  const std::string plural = line == 4 ? "" : "S";
  const char* count = line >= 0 && line < 5 ? kCounts[static_cast<size_t>(line)] : "";
  ShowCentered(app, false, 21, std::string(count) + word + plural + " per year ", app.Color(15));
}

}  // namespace

void SelectFromList(App& app, int16_t style, std::span<const std::string> items, int16_t& current) {
  app.fieldExit = 0;
  app.clockKey = -1;
  const Layout layout = LayoutOf(app, style);
  std::string suffix;
  if (style == kFrequencyStyle) {
    app.frequencySuffix = app.worksheet.calculationKind == 3 ? " depreciation" : " payments";
    suffix = app.frequencySuffix;
  }
  const int count = static_cast<int>(items.size());
  if (current < 0 || current >= count) current = 0;
  auto rowOf = [&](int line) { return layout.firstRow + 2 * line; };
  auto drawLine = [&](int line, int attribute, bool padded) {
    if (line < 0 || line >= count) return;
    std::string text = items[static_cast<size_t>(line)] + suffix;
    if (padded && static_cast<int>(text.size()) < layout.textWidth) {
      text.resize(static_cast<size_t>(layout.textWidth), ' ');
    }
    app.console.PrintAt(LineText(line, text, ""), rowOf(line), layout.column, attribute);
  };
  auto highlight = [&]() {
    drawLine(current, app.Color(3, 0), true);
    if (style == kFrequencyStyle) ShowStatusLine(app, current);
  };

  for (int line = 0; line < count; ++line) drawLine(line, app.Color(11), false);
  for (;;) {
    highlight();
    std::string key;
    WaitKey(app, key);
    if (key == keys::kEnter) return;
    if (key == keys::kAltS && style == kMainMenuStyle) {
      current = 4;
      return;
    }
    if (key == keys::kEsc) {
      app.fieldExit = 2;
      return;
    }
    drawLine(current, app.Color(11), true);
    if (style == kFrequencyStyle) ShowStatusLine(app, current);
    const int value = key[0] >= '0' && key[0] <= '9' ? key[0] - '0' : 0;
    if (value >= 1 && value <= count) {
      current = static_cast<int16_t>(value - 1);
      highlight();
      return;
    }
    if (key == keys::kSpace || key == keys::kDown) {
      current = static_cast<int16_t>(current + 1 >= count ? 0 : current + 1);
    } else if (key == keys::kUp) {
      current = static_cast<int16_t>(current - 1 < 0 ? count - 1 : current - 1);
    }
  }
}

}  // namespace qm

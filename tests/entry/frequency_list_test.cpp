/*
 * Draws the payment or depreciation frequency list and checks its status line, suffix, position
 * and highlight bar for several calculation kinds. Each case sets up a new List, lets Select draw
 * until the script runs out of keys, then reads the screen left in the app's console.
 */
#include <gtest/gtest.h>

#include <array>

#include "app/app.h"
#include "entry/frequencies.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"
#include "ui/screen_helpers.h"
#include "ui/selection_list.h"

namespace qm {
namespace {

using test::Cells;

const std::array<std::string, 5> kFrequencies = {"MONTHLY", "WEEKLY", "BI-WEEKLY", "SEMI-MONTHLY",
                                                 "YEARLY"};

// The terminal is declared before app, which is built on it: members are constructed in this order
// and destroyed in reverse.
struct List {
  ScriptedTerminal terminal;
  App app{terminal};
  int16_t current = 0;
  bool Select(const ListLayout& layout, const std::array<std::string, 5>& items) {
    // With no key scripted, SelectFromList draws the list and then throws EndOfScript when it asks
    // for one. False therefore means drawn and still waiting.
    try {
      SelectFromList(app, layout, items, current);
      return true;
    } catch (const EndOfScript&) {
      return false;
    }
  }
  const CellScreen& cells() { return app.console.Screen(); }
};

TEST(FrequencyList, StatusLineAndLayoutByCalculation) {
  struct Case {
    int16_t kind, line;
    std::string status;
    int firstColumn;
  };
  const Case cases[] = {
      {1, 0, " 12 PAYMENTS per year ", 28},
      {1, 4, " 1 PAYMENT per year ", 28},
      {2, 1, " 52 PAYMENTS per year ", 28},
      {3, 4, " 1 DEPRECIATION CALCULATION per year ", 26},
      {3, 3, " 24 DEPRECIATION CALCULATIONS per year ", 26},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    List l;
    l.app.worksheet.calculationKind = static_cast<CalculationKind>(c.kind);
    l.current = c.line;
    EXPECT_FALSE(
        l.Select(FrequencyList(l.app, l.app.worksheet.calculationKind, l.app.frequencySuffix),
                 kFrequencies));
    const int column = CenteredColumn(c.status);
    EXPECT_EQ(Cells(l.cells(), 21, column, column + static_cast<int>(c.status.size()) - 1),
              c.status);
    EXPECT_EQ(l.cells().At(21, column).attribute, 15);
    const std::string suffix = c.kind == 3 ? " depreciation" : " payments";
    EXPECT_EQ(l.app.frequencySuffix, suffix);
    EXPECT_EQ(Cells(l.cells(), 10, c.firstColumn, c.firstColumn + 3), " 1. ");
    // The bar is the text width wide after the number.
    const int width = c.kind == 3 ? 26 : 22;
    const int bar = 10 + 2 * c.line;
    EXPECT_EQ(l.cells().At(bar, c.firstColumn + 4 + width - 1).attribute, 0x30);
    EXPECT_NE(l.cells().At(bar, c.firstColumn + 4 + width).attribute, 0x30);
    EXPECT_EQ(
        Cells(l.cells(), bar, c.firstColumn + 4,
              c.firstColumn + 3 + static_cast<int>(kFrequencies[c.line].size() + suffix.size())),
        kFrequencies[c.line] + suffix);
  }
}

}  // namespace
}  // namespace qm

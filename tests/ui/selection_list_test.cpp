#include "ui/selection_list.h"

#include <gtest/gtest.h>

#include <array>

#include "app/app.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"
#include "ui/screen_helpers.h"

namespace qm {
namespace {

using test::Cells;
using test::MarkedRow;

const std::array<std::string, 4> kMenu = {"Calculate a specific loan",
                                          "Compare different loan values",
                                          "Determine depreciation values", "Exit QUILLMASTER (tm)"};
const std::array<std::string, 5> kFrequencies = {"MONTHLY", "WEEKLY", "BI-WEEKLY", "SEMI-MONTHLY",
                                                 "YEARLY"};
const std::array<std::string, 6> kReportMenu = {"Display the report",   "Print the report",
                                                "Re-enter the figures", "Return to Main Menu",
                                                "Calculate the payoff", "Exit QUILLMASTER (tm)"};

struct List {
  ScriptedTerminal terminal;
  App app{terminal};
  int16_t current = 0;

  void Type(std::string_view names) {
    for (auto& k : test::KeysNamed(names)) terminal.TypeKey(k);
  }
  template <std::size_t N>
  bool Select(int16_t style, const std::array<std::string, N>& items) {
    try {
      SelectFromList(app, style, items, current);
      return true;
    } catch (const EndOfScript&) {
      return false;
    }
  }
  const CellScreen& cells() { return app.console.Screen(); }
};

TEST(SelectionList, MainMenuLayoutAndHighlightBar) {
  List l;
  l.current = 1;
  EXPECT_FALSE(l.Select(kMainMenuStyle, kMenu));
  EXPECT_EQ(Cells(l.cells(), 10, 24, 53), " 1. Calculate a specific loan ");
  EXPECT_EQ(l.cells().At(10, 24).attribute, 11);
  EXPECT_EQ(
      MarkedRow(l.cells(), 12, 7),
      "                       {48: 2. Compare different loan values }                       ");
  EXPECT_EQ(Cells(l.cells(), 16, 24, 48), " 4. Exit QUILLMASTER (tm)");
  EXPECT_EQ(l.app.fieldExit, 0);
  EXPECT_EQ(l.app.clockKey, 15);  // set to -1, then drawn by the clock at 10:05
}

TEST(SelectionList, MovingTheBarWrapsAround) {
  struct Case {
    int16_t start;
    std::string keys;
    int16_t chosen;
  };
  const Case cases[] = {
      {2, "Down Down Enter", 0}, {0, "Up Enter", 3},         {0, "Space Space Enter", 2},
      {1, "Left F1 x Enter", 1}, {3, "Down Up Up Enter", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    List l;
    l.current = c.start;
    l.Type(c.keys);
    ASSERT_TRUE(l.Select(kMainMenuStyle, kMenu));
    EXPECT_EQ(l.current, c.chosen);
    EXPECT_EQ(l.app.fieldExit, 0);
    // Only the chosen line is highlighted.
    for (int line = 0; line < 4; ++line) {
      EXPECT_EQ(l.cells().At(10 + 2 * line, 30).attribute, line == c.chosen ? 0x30 : 11) << line;
    }
  }
}

TEST(SelectionList, DigitsChooseAtOnceWhenTheLineExists) {
  List menu;
  menu.Type("3");
  ASSERT_TRUE(menu.Select(kMainMenuStyle, kMenu));
  EXPECT_EQ(menu.current, 2);
  EXPECT_EQ(menu.cells().At(14, 30).attribute, 0x30);

  List ignored;
  ignored.Type("6 0 Enter");
  ASSERT_TRUE(ignored.Select(kMainMenuStyle, kMenu));
  EXPECT_EQ(ignored.current, 0);

  List report;
  report.Type("6");
  ASSERT_TRUE(report.Select(kReportMenuStyle, kReportMenu));
  EXPECT_EQ(report.current, 5);
  EXPECT_EQ(Cells(report.cells(), 18, 28, 53), " 6. Exit QUILLMASTER (tm) ");
  EXPECT_EQ(report.cells().At(18, 53).attribute, 0x30);
  EXPECT_EQ(Cells(report.cells(), 8, 28, 53), " 1. Display the report    ");  // redrawn padded
}

TEST(SelectionList, EscAndAltS) {
  List esc;
  esc.current = 2;
  esc.Type("Down Esc");
  ASSERT_TRUE(esc.Select(kMainMenuStyle, kMenu));
  EXPECT_EQ(esc.app.fieldExit, 2);
  EXPECT_EQ(esc.current, 3);

  List setup;
  setup.current = 2;
  setup.Type("Alt+S");
  ASSERT_TRUE(setup.Select(kMainMenuStyle, kMenu));
  EXPECT_EQ(setup.current, 4);
  EXPECT_EQ(setup.app.fieldExit, 0);

  List frequency;
  frequency.app.worksheet.calculationKind = 1;
  frequency.Type("Alt+S Enter");
  ASSERT_TRUE(frequency.Select(kFrequencyStyle, kFrequencies));
  EXPECT_EQ(frequency.current, 0);
}

TEST(SelectionList, FrequencyStatusLine) {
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
    l.app.worksheet.calculationKind = c.kind;
    l.current = c.line;
    EXPECT_FALSE(l.Select(kFrequencyStyle, kFrequencies));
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

TEST(SelectionList, MonochromeBarIsBlackOnGrey) {
  List l;
  l.app.colorMap = {0, 0, 7, 7, 7, 7, 7, 7, 7, 15, 7, 7, 15, 7, 15, 15};
  EXPECT_FALSE(l.Select(kMainMenuStyle, kMenu));
  EXPECT_EQ(l.cells().At(10, 30).attribute, 0x70);
  EXPECT_EQ(l.cells().At(12, 30).attribute, 7);
}

}  // namespace
}  // namespace qm

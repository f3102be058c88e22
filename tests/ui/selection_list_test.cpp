/*
 * Drives the numbered menu list with scripted keys and checks what it draws, which line it chooses
 * and how it is left. A test sets the starting line, queues keys, runs the list and then reads the
 * chosen index, the exit and the cells. A script without a closing key leaves the list waiting,
 * which is how the drawing tests inspect it before a choice.
 */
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
const std::array<std::string, 6> kReportMenu = {"Display the report",   "Print the report",
                                                "Re-enter the figures", "Return to Main Menu",
                                                "Calculate the payoff", "Exit QUILLMASTER (tm)"};

// The first three numbers are the top row, the left column and the width the item text is padded
// to. Lines are two rows apart, and a four-cell number such as " 1. " precedes the text, so the
// bar here is 4 + 30 = 34 cells wide, columns 24 to 57. Of the two layouts only this one, with the
// flag true, accepts Alt+S.
const ListLayout kMainMenuStyle{10, 24, 30, {}, true, {}};
const ListLayout kReportMenuStyle{8, 28, 22, {}, false, {}};

struct List {
  ScriptedTerminal terminal;
  App app{terminal};
  int16_t current = 0;
  FieldExit exit = FieldExit::Up;  // as no list leaves

  void Type(std::string_view names) {
    for (auto& k : test::KeysNamed(names)) terminal.TypeKey(k);
  }
  template <std::size_t N>
  bool Select(const ListLayout& layout, const std::array<std::string, N>& items) {
    // When the keys run out the terminal throws out of the waiting list, so false means no choice
    // was made and the screen stays as last drawn.
    try {
      exit = SelectFromList(app, layout, items, current);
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
    EXPECT_EQ(l.exit, FieldExit::Accepted);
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
  // The menu has four lines, so 6 and 0 name none; both are ignored and Enter takes the line that
  // was current.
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
  EXPECT_EQ(esc.exit, FieldExit::Escape);
  EXPECT_EQ(esc.current, 3);

  List setup;
  setup.current = 2;
  setup.Type("Alt+S");
  ASSERT_TRUE(setup.Select(kMainMenuStyle, kMenu));
  // Alt+S reports the item count, one past the last index, with an accepted exit. A caller must
  // handle 4 before indexing the items.
  EXPECT_EQ(setup.current, 4);
  EXPECT_EQ(setup.exit, FieldExit::Accepted);

  List report;
  report.Type("Alt+S Enter");
  ASSERT_TRUE(report.Select(kReportMenuStyle, kReportMenu));
  EXPECT_EQ(report.current, 0);
}

TEST(SelectionList, MonochromeBarIsBlackOnGrey) {
  List l;
  // Entries 3 and 11 both become 7, so the bar's 0x30 turns into 0x70 and the plain lines' 11 into
  // 7.
  l.app.colorMap = {0, 0, 7, 7, 7, 7, 7, 7, 7, 15, 7, 7, 15, 7, 15, 15};
  EXPECT_FALSE(l.Select(kMainMenuStyle, kMenu));
  EXPECT_EQ(l.cells().At(10, 30).attribute, 0x70);
  EXPECT_EQ(l.cells().At(12, 30).attribute, 7);
}

}  // namespace
}  // namespace qm

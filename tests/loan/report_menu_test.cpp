/*
 * Checks the report menu and the steps that lead to it. Program settles a monthly loan after
 * start-up, and its Run calls a screen and returns where the program goes next, or nothing if the
 * screen still waited after the last scripted key. BuildTables leads on to AfterTables, which
 * opens the menu for a loan but goes straight to the schedule for a depreciation. Some tests first
 * leave other screens' texts on the console to see what each step clears.
 */
#include "loan/report_menu.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/app.h"
#include "finance/formulas.h"
#include "shell/startup.h"
#include "support/app_fixture.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"

namespace qm {
namespace {

using test::Cells;
using test::KeysNamed;

const std::string kBlankSpan(76, ' ');  // columns 3 to 78

// The screens as the program loop calls them.
Next ReportMenu(App& app) {
  // Gives the menu the one-argument form that Run calls. The first main menu item becomes the
  // heading, hence "Calculate a specific loan" on row 2 in the tests.
  return ShowReportMenu(app, app.mainMenuItems[0], app.titleLine, app.reportMenuItems);
}
Next BuildTheTables(App& app) {
  // Hands over both the loan and the depreciation; the worksheet's calculation kind decides which
  // table is built.
  return BuildTables(app, app.worksheet.calculationKind, app.loan, app.depreciation);
}

// A program after start-up, in the middle of a monthly loan of 10000 at 12 % over 60 payments.
struct Program {
  test::TempDirectory directory;
  ScriptedTerminal terminal;
  App app{terminal};

  Program() {
    EXPECT_EQ(StartUp(app), Flow::Continue);
    LoanWorksheet& w = app.worksheet;
    w.calculationKind = CalculationKind::SpecificLoan;
    w.frequencyName = "MONTHLY";
    w.periodsPerYear = 12;
    // Five years of monthly payments make 60, which the engine solves to 222.44 each.
    LoanTerms terms;
    terms.amount = 10000;
    terms.rate = 12;
    terms.years = 5;
    app.loan = SolveLoan(terms).value();
  }

  void Type(std::string_view names) {
    for (auto& key : KeysNamed(names)) terminal.TypeKey(key);
  }
  // Accepts whatever can be called with the app and gives a Next, so AfterTables and the wrappers
  // above are passed by name.
  template <typename Screen>
  std::optional<Next> Run(Screen screen) {
    try {
      return screen(app);
    } catch (const EndOfScript&) {
      return std::nullopt;
    }
  }
  const CellScreen& Screen() const { return app.console.Screen(); }
  // Leaves texts where other screens put theirs: the payoff table's question on row 4, a
  // schedule row and the key help.
  void LeaveOtherScreensTexts() {
    app.console.PrintAt("Payoff of the loan, payment by payment", 2, 20, 14);
    app.console.PrintAt("Starting number             ( 1 to  60)", 4, 20, 14);
    app.console.PrintAt("Jan 1991   12   180.00   100.00   9,820.00", 12, 10, 14);
    app.console.PrintAt("PgUp/PgDn Home/End=Scroll    <Esc>=Abort", 25, 10, 15);
  }
  bool NumLock() const { return app.console.ReadLockKeys().numLock; }
};

TEST(ReportMenu, DrawsItsHeadingsAndListOnTheFirstLine) {
  Program p;
  p.LeaveOtherScreensTexts();
  // Set before the run, so that the NumLock check below sees the menu's own setting.
  p.app.console.SetNumLock(-1);
  EXPECT_FALSE(p.Run(AfterTables));

  // The 25 characters leave 33 of the 58 cells blank; the odd blank goes to the right. The title
  // line below follows the same rule with 21 and 22.
  EXPECT_EQ(Cells(p.Screen(), 2, 12, 69),
            std::string(16, ' ') + "Calculate a specific loan" + std::string(17, ' '));
  EXPECT_EQ(p.Screen().At(2, 29).attribute, 14);
  EXPECT_EQ(Cells(p.Screen(), 4, 4, 77),
            std::string(21, ' ') + "QUILLMASTER (tm)   Release 6.00" + std::string(22, ' '));
  EXPECT_EQ(p.Screen().At(4, 25).attribute, 15);
  EXPECT_EQ(Cells(p.Screen(), 24, 4, 77),
            "       ↑↓=Scroll    [ENTER]=Select    Line #=Select    <Esc>=Abort        ");
  EXPECT_EQ(p.Screen().At(24, 11).attribute, 15);
  // Row 25 held the schedule's key help, which must be gone, as the menu's own help is on row 24.
  EXPECT_EQ(Cells(p.Screen(), 25, 3, 78), kBlankSpan);
  EXPECT_FALSE(p.NumLock());

  const char* lines[] = {" 1. Display the report    ", " 2. Print the report",
                         " 3. Re-enter the figures",   " 4. Return to Main Menu",
                         " 5. Calculate the payoff",   " 6. Exit QUILLMASTER (tm)"};
  // The items stand on every second row from 8 to 18, starting at column 28. The first one carries
  // the selection bar, attribute 48, and the others the plain 11.
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const std::string line = lines[i];
    EXPECT_EQ(Cells(p.Screen(), 8 + 2 * i, 28, 27 + static_cast<int>(line.size())), line);
    EXPECT_EQ(p.Screen().At(8 + 2 * i, 30).attribute, i == 0 ? 3 * 16 : 11);
  }
  // The work area holds nothing else.
  EXPECT_EQ(Cells(p.Screen(), 12, 3, 27), std::string(25, ' '));
  EXPECT_EQ(Cells(p.Screen(), 12, 52, 78), std::string(27, ' '));
}

TEST(ReportMenu, EachLineLeadsToItsScreen) {
  struct Case {
    std::string keys;
    Next next;
    // Expected on for the choices that lead to ClientDetails, ReenterFigures and PayoffTable, and
    // off for the others.
    bool numLock;
    bool workAreaCleared;
    std::string row2;  // the heading between the date and the time
  };
  const Case cases[] = {
      {"Enter", Next::LoanSummary, false, false, "Calculate a specific loan"},
      {"Down Enter", Next::ClientDetails, true, false, "Calculate a specific loan"},
      {"3", Next::ReenterFigures, true, true, "Calculate a specific loan"},
      {"4", Next::FreshMainMenu, false, false, "Calculate a specific loan"},
      {"Esc", Next::FreshMainMenu, false, false, "Calculate a specific loan"},
      {"Down Esc", Next::FreshMainMenu, false, false, "Calculate a specific loan"},
      {"Up Up Enter", Next::PayoffTable, true, true, "Calculate the payoff"},
      {"6", Next::Exit, false, false, "Calculate a specific loan"},
      {"Up Enter", Next::Exit, false, false, "Calculate a specific loan"},
      {"0 7 x F1 1", Next::LoanSummary, false, false, "Calculate a specific loan"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Program p;
    p.Type(c.keys);
    EXPECT_EQ(p.Run(ReportMenu), c.next);
    EXPECT_TRUE(p.terminal.ScriptEmpty());
    EXPECT_EQ(p.NumLock(), c.numLock);
    // The outer blanks of row 2 are ignored. One check matches the text from the first character,
    // the other the length, so remains of a longer heading would fail.
    const std::string row2 = Cells(p.Screen(), 2, 12, 69);
    EXPECT_EQ(row2.substr(row2.find_first_not_of(' '), c.row2.size()), c.row2);
    EXPECT_EQ(row2.find_last_not_of(' ') - row2.find_first_not_of(' ') + 1, c.row2.size());
    // Compares two truth values, so a case that expects the menu to stay fails if its rows were
    // cleared. Row 8 is the first item and row 24 the key help.
    EXPECT_EQ(Cells(p.Screen(), 8, 3, 78) == kBlankSpan, c.workAreaCleared);
    EXPECT_EQ(Cells(p.Screen(), 24, 3, 78) == kBlankSpan, c.workAreaCleared);
  }
}

TEST(ReportMenu, StartsOnTheFirstLineEveryTime) {
  Program p;
  p.Type("5");
  EXPECT_EQ(p.Run(ReportMenu), Next::PayoffTable);
  p.Type("Enter");
  EXPECT_EQ(p.Run(ReportMenu), Next::LoanSummary);
}

TEST(ReportMenu, AfterTablesClearsTheWorkAreaBeforeTheMenu) {
  Program p;
  p.LeaveOtherScreensTexts();
  // One key is enough, because AfterTables runs the menu itself once the area is cleared, and the
  // menu reads the Enter.
  p.Type("Enter");
  EXPECT_EQ(p.Run(AfterTables), Next::LoanSummary);
  EXPECT_EQ(Cells(p.Screen(), 12, 3, 27), std::string(25, ' '));
  EXPECT_EQ(Cells(p.Screen(), 25, 3, 78), kBlankSpan);
}

TEST(ReportMenu, AfterTablesOfADepreciationOpensItsScheduleAtOnce) {
  Program p;
  p.LeaveOtherScreensTexts();
  p.app.worksheet.calculationKind = CalculationKind::Depreciation;
  p.app.depreciation.itemLife = 7;
  p.app.scheduleView.top = 5;
  // The script is empty, so a screen that waited would come back without a value and fail this
  // comparison.
  EXPECT_EQ(p.Run(AfterTables), Next::Schedule);  // no key is read
  EXPECT_EQ(p.app.scheduleView.top, 1);
  for (int row = 6; row <= 25; ++row) {
    if (row == 23) continue;  // the frame
    SCOPED_TRACE(row);
    EXPECT_EQ(Cells(p.Screen(), row, 3, 78), kBlankSpan);
  }
}

TEST(ReportMenu, BuildTablesBuildsTheTableOfTheCalculation) {
  Program p;
  p.LeaveOtherScreensTexts();
  EXPECT_EQ(p.Run(BuildTheTables), Next::AfterTables);
  EXPECT_EQ(Cells(p.Screen(), 12, 3, 78),
            std::string(28, ' ') + "BUILDING THE TABLES" + std::string(29, ' '));
  EXPECT_EQ(p.Screen().At(12, 31).attribute, 14);
  EXPECT_EQ(Cells(p.Screen(), 4, 20, 40), "Starting number      ");  // outside the work area
  EXPECT_EQ(Cells(p.Screen(), 25, 3, 78), kBlankSpan);
  // The engine built the loan's table with the loan; the bar shows it whole.
  EXPECT_EQ(Cells(p.Screen(), 20, 16, 16), "\u2592");
  // Columns 16 and 65 are the two ends of the bar, 50 cells apart counting both.
  EXPECT_EQ(Cells(p.Screen(), 20, 65, 65), "\u2592");
  // Row 0 is the opening balance and 60 payments follow. The assertion ends the test on a wrong
  // size, before row 1 is indexed.
  ASSERT_EQ(p.app.loan.schedule.rows.size(), 61u);
  EXPECT_DOUBLE_EQ(p.app.loan.payment, 222.44);
  EXPECT_DOUBLE_EQ(p.app.loan.schedule.rows[1].interest, 100.00);
  // A running sum of 60 cent amounts held in binary can miss the decimal total by a trace, hence
  // the tolerance.
  EXPECT_NEAR(p.app.loan.schedule.financeCharges, 3346.76, 1e-9);

  Program d;
  d.app.worksheet.calculationKind = CalculationKind::Depreciation;
  d.app.depreciation.purchasePrice = 1200;
  d.app.depreciation.scrapValue = 300;
  // Set by hand as 1200 less 300, since no entry screen runs here to work it out.
  d.app.depreciation.depreciableAmount = 900;
  d.app.depreciation.itemLife = 5;
  EXPECT_EQ(d.Run(BuildTheTables), Next::AfterTables);
  EXPECT_EQ(Cells(d.Screen(), 12, 31, 49), "BUILDING THE TABLES");
  // Entry 0 is the purchase price and entries 1 to 5 cover the item's life. The digits 5 + 4 + 3 +
  // 2 + 1 make the 15 that the first share is divided by.
  ASSERT_EQ(d.app.depreciation.schedule.sumOfDigitsTable.size(), 6u);
  EXPECT_DOUBLE_EQ(d.app.depreciation.schedule.sumOfDigitsTable[0], 1200);
  EXPECT_DOUBLE_EQ(d.app.depreciation.schedule.sumOfDigitsTable[1], 300);  // 5 / 15 of 900
  EXPECT_EQ(d.app.loan.paymentCount, 60);  // the loan before stays as it was
}

}  // namespace
}  // namespace qm

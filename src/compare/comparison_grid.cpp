#include "compare/comparison_grid.h"

#include <string>

#include "app/app.h"
#include "finance/comparison.h"
#include "format/number_text.h"
#include "ui/picture_cells.h"
#include "ui/screen_helpers.h"

namespace qm {

namespace {

constexpr int kFirstRow = 7;          // screen row of grid row 0
constexpr int kRateColumn = 6;        // the row headings
constexpr int kFirstCellColumn = 15;  // screen column of grid column 0
constexpr int kCellSpacing = 9;

int CellColumn(size_t c) {
  return kFirstCellColumn + kCellSpacing * static_cast<int>(c);
}

// The cells row by row, up to the one too large to show.
void DrawCells(Display& display, const ComparisonGrid& grid) {
  for (size_t a = 0; a < grid.rates.size(); ++a) {
    for (size_t c = 0; c < grid.amounts.size(); ++c) {
      const auto row = static_cast<int>(a);
      const auto column = static_cast<int>(c);
      if (grid.tooLarge && grid.tooLarge->row == row && grid.tooLarge->column == column) {
        ShowCentered(display, true, 24, "PAYMENTS TOO LARGE TO DISPLAY", display.Color(4, 15));
        return;
      }
      const bool entered = row == kComparisonEnteredRow && column == kComparisonEnteredColumn;
      PrintPictureAt(display.console.Screen(), NumberText(grid.payments[a][c]), "#####.##", 255,
                     display.Color(entered ? 15 : 3), -1, kFirstRow + row, CellColumn(c));
    }
  }
}

}  // namespace

Next ShowComparisonGrid(App& app, const ComparisonGrid& grid) {
  LoanWorksheet& w = app.worksheet;
  ClearWorkArea(app);
  ShowCentered(app, true, 2, w.frequencyName + " Loan payment comparisons", app.Color(11));
  ShowCentered(
      app, false, 4,
      NumberText(static_cast<int>(grid.paymentCount)) + " " + w.frequencyName + " Loan Payment(s)",
      app.Color(14));
  app.console.PrintAt("RATES", 6, 7, app.Color(15));
  const int heading = app.displayKind == 0x30 ? 112 : 31;

  for (size_t c = 0; c < grid.headings.size(); ++c) {
    app.console.PrintAt(std::string(8, ' '), 6, CellColumn(c), heading);
    PrintPictureAt(app.console.Screen(), NumberText(grid.headings[c]), "########", 255, heading, -1,
                   6, CellColumn(c));
  }
  for (size_t a = 0; a < grid.rates.size(); ++a) {
    const int row = kFirstRow + static_cast<int>(a);
    app.console.PrintAt(std::string(7, ' '), row, kRateColumn, heading);
    PrintPictureAt(app.console.Screen(), NumberText(grid.rates[a]), "##.##", heading, heading, -1,
                   row, kRateColumn + 1);
  }
  DrawCells(app, grid);

  ShowCentered(app, true, 25, "[ENTER]=Continue", app.Color(15));
  std::string key;
  do {
    WaitKey(app, key);
  } while (key != "\r");
  return Next::FreshMainMenu;
}

}  // namespace qm

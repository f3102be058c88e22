/*
 * Lays the payment grid over fixed screen rows and columns, then holds it until Enter or a quit.
 * ShowComparisonGrid clears the work area, writes the titles and the amount and rate headings, and
 * hands the payments to DrawCells. Both take positions from the same constants, so headings and
 * payments stay aligned.
 */
#include "compare/comparison_grid.h"

#include <string>

#include "finance/comparison.h"
#include "format/number_text.h"
#include "ui/display.h"
#include "ui/picture_cells.h"
#include "ui/screen_helpers.h"

namespace qm {

namespace {

constexpr int kFirstRow = 7;          // screen row of grid row 0
constexpr int kRateColumn = 6;        // the row headings
constexpr int kFirstCellColumn = 15;  // screen column of grid column 0
// Seven amounts start at columns 15, 24 and so on to 69; an eight-character cell there ends at
// column 76, with one column free between neighbours.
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
      // Tested before the payment is read, so the one too large is not formatted. The return ends
      // both loops.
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

Next ShowComparisonGrid(Display& display, const std::string& frequencyName,
                        const ComparisonGrid& grid) {
  ClearWorkArea(display);
  ShowCentered(display, true, 2, frequencyName + " Loan payment comparisons", display.Color(11));
  ShowCentered(
      display, false, 4,
      NumberText(static_cast<int>(grid.paymentCount)) + " " + frequencyName + " Loan Payment(s)",
      display.Color(14));
  display.console.PrintAt("RATES", 6, 7, display.Color(15));
  // As background * 16 + foreground, 112 is 0 on 7 and 31 is 15 on 1.
  const int heading = display.displayKind == 0x30 ? 112 : 31;

  for (size_t c = 0; c < grid.headings.size(); ++c) {
    display.console.PrintAt(std::string(8, ' '), 6, CellColumn(c), heading);
    PrintPictureAt(display.console.Screen(), NumberText(grid.headings[c]), "########", 255, heading,
                   -1, 6, CellColumn(c));
  }
  for (size_t a = 0; a < grid.rates.size(); ++a) {
    const int row = kFirstRow + static_cast<int>(a);
    // The blanks colour columns 6 to 12; the five-character rate fills 7 to 11, leaving a margin
    // each side.
    display.console.PrintAt(std::string(7, ' '), row, kRateColumn, heading);
    PrintPictureAt(display.console.Screen(), NumberText(grid.rates[a]), "##.##", heading, heading,
                   -1, row, kRateColumn + 1);
  }
  DrawCells(display, grid);

  ShowCentered(display, true, 25, "[ENTER]=Continue", display.Color(15));
  std::string key;
  do {
    if (WaitKey(display, key) == Flow::Quit) return Next::Exit;
  } while (key != "\r");
  return Next::FreshMainMenu;
}

}  // namespace qm

#include "compare/comparison_grid.h"

#include <cmath>
#include <string>

#include "app/app.h"
#include "finance/comparison.h"
#include "format/number_text.h"
#include "format/picture.h"
#include "ui/picture_cells.h"
#include "ui/screen_helpers.h"

namespace qm {

namespace {

constexpr int kRows = kComparisonRates;
constexpr int kColumns = kComparisonAmounts;
constexpr int kEnteredRow = 7;
constexpr int kEnteredColumn = 3;
constexpr int kFirstRow = 7;          // screen row of grid row 0
constexpr int kRateColumn = 6;        // the row headings
constexpr int kFirstCellColumn = 15;  // screen column of grid column 0
constexpr int kCellSpacing = 9;
constexpr double kLargestPayment = 100000.0;  // the cells hold "#####.##"

int CellColumn(int c) {
  return kFirstCellColumn + kCellSpacing * c;
}

// The cells row by row; false when a payment was too large and the grid stopped.
bool DrawCells(App& app, const ComparisonFigures& figures) {
  LoanWorksheet& w = app.worksheet;
  const double step = static_cast<double>(figures.comparisonStep);
  for (int a = 0; a < kRows; ++a) {
    const double rate = static_cast<double>(ComparisonRowRate(w.annualRate, a));
    for (int c = 0; c < kColumns; ++c) {
      // The worksheet holds the last cell's figures, as each cell is worked out in it.
      w.periodicRate = PeriodicRateOf(rate, w.periodsPerYear);
      w.amountFinanced = figures.comparisonBase + c * step;
      w.payment =
          ComparisonPayment(w.amountFinanced, w.periodicRate, w.paymentCount, w.balloonPayment);
      if (std::fabs(w.payment) >= kLargestPayment) {
        ShowCentered(app, true, 24, "PAYMENTS TOO LARGE TO DISPLAY", app.Color(4, 15));
        return false;
      }
      const bool entered = a == kEnteredRow && c == kEnteredColumn;
      PrintPictureAt(app.console.Screen(), NumberText(w.payment), "#####.##", 255,
                     app.Color(entered ? 15 : 3), -1, kFirstRow + a, CellColumn(c));
    }
  }
  return true;
}

}  // namespace

Next ShowComparisonGrid(App& app, ComparisonFigures& figures) {
  LoanWorksheet& w = app.worksheet;
  ClearWorkArea(app);
  ShowCentered(app, true, 2, w.frequencyName + " Loan payment comparisons", app.Color(11));
  ShowCentered(app, false, 4, figures.paymentCountText + " " + w.frequencyName + " Loan Payment(s)",
               app.Color(14));
  app.console.PrintAt("RATES", 6, 7, app.Color(15));
  const int heading = app.displayKind == 0x30 ? 112 : 31;

  const double step = static_cast<double>(figures.comparisonStep);
  figures.comparisonBase -= 3 * step;
  for (int c = 0; c < kColumns; ++c) {
    app.console.PrintAt(std::string(8, ' '), 6, CellColumn(c), heading);
    const double amount =
        NumberValue(FormatPicture(NumberText(figures.comparisonBase + c * step), "########"));
    PrintPictureAt(app.console.Screen(), NumberText(amount), "########", 255, heading, -1, 6,
                   CellColumn(c));
  }
  for (int a = 0; a < kRows; ++a) {
    app.console.PrintAt(std::string(7, ' '), kFirstRow + a, kRateColumn, heading);
    PrintPictureAt(app.console.Screen(), NumberText(ComparisonRowRate(w.annualRate, a)), "##.##",
                   heading, heading, -1, kFirstRow + a, kRateColumn + 1);
  }
  DrawCells(app, figures);

  ShowCentered(app, true, 25, "[ENTER]=Continue", app.Color(15));
  std::string key;
  do {
    WaitKey(app, key);
  } while (key != "\r");
  return Next::FreshMainMenu;
}

}  // namespace qm

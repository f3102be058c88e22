#include "loan/schedule_display.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/app.h"
#include "console/keys.h"
#include "format/number_text.h"
#include "loan/schedule_tables.h"
#include "ui/picture_cells.h"
#include "ui/screen_helpers.h"

namespace qm {

namespace {

constexpr int kFirstRow = 8;
constexpr int kWindowRows = 12;
constexpr int kLoanLowestTop = -10;  // payment 1 on the last window row
constexpr int kDateColumn = 6;
constexpr size_t kDateCells = 16;  // up to the principal at column 22

bool IsDepreciation(const App& app) {
  return app.worksheet.calculationKind == CalculationKind::Depreciation;
}

// The rows of the schedule shown: the loan's payments, or the item's periods.
int ScheduleLength(const App& app) {
  return IsDepreciation(app) ? app.depreciation.itemLife : app.loan.paymentCount;
}

void BlankRow(App& app, int row) {
  app.console.PrintAt(std::string(72, ' '), row, 4, app.Color(14));
}

void DrawLoanRows(App& app) {
  const LoanWorksheet& ws = app.worksheet;
  const std::vector<AmortizationRow>& table = app.loan.schedule.rows;
  CellScreen& screen = app.console.Screen();
  const int number = app.Color(14);
  // Rows the table holds, in case the count and the table ever disagree.
  const int last = std::min<int>(app.loan.paymentCount, static_cast<int>(table.size()) - 1);

  app.console.PrintAt("Payment           Principal            Interest             Balance", 6, 8,
                      app.Color(11));
  app.scheduleView.periodInterest = 0;
  app.scheduleView.rowsShown = 0;
  for (int k = 0; k < kWindowRows; ++k) {
    const int row = kFirstRow + k;
    const int r = app.scheduleView.top + k;
    if (r < 1 || r > last) {
      BlankRow(app, row);
      continue;
    }
    if (ws.periodsPerYear == 12) {
      // Blanks up to the principal's column: a shorter date (a year of fewer digits) leaves
      // nothing of a longer one drawn there before.
      std::string date = DueDateText(app, r);
      if (date.size() < kDateCells) date.resize(kDateCells, ' ');
      app.console.PrintAt(date, row, kDateColumn, number);
    } else {
      PrintPictureAt(screen, NumberText(r), "####", kKeepAttribute, number, -1, row, 8);
    }
    const AmortizationRow& values = table[static_cast<size_t>(r)];
    PrintPictureAt(screen, NumberText(values.principal), "##########.##", kKeepAttribute, number,
                   -1, row, 22);
    PrintPictureAt(screen, NumberText(values.interest), "##########.##", kKeepAttribute, number, -1,
                   row, 42);
    PrintPictureAt(screen, NumberText(values.balance), "##########.##", kKeepAttribute, number, -1,
                   row, 62);
    app.scheduleView.periodInterest =
        static_cast<float>(static_cast<double>(app.scheduleView.periodInterest) + values.interest);
    ++app.scheduleView.rowsShown;
  }
  const std::string line = "The interest for this" + NumberText(int{app.scheduleView.rowsShown}) +
                           " " + ws.periodSingular + " period is ##########,.##   ";
  PrintPictureAt(screen, NumberText(app.scheduleView.periodInterest), line, app.Color(7),
                 app.Color(13), -1, 21, 12);
}

void DrawDepreciationRows(App& app) {
  const LoanWorksheet& ws = app.worksheet;
  const DepreciationSchedule& s = app.depreciation.schedule;
  CellScreen& screen = app.console.Screen();
  const int number = app.Color(14);
  const int last =
      std::min<int>(app.depreciation.itemLife, static_cast<int>(s.sumOfDigitsTable.size()) - 1);

  // The header's column keeps the titles over their columns whatever the period word's length.
  int column = 8;
  std::string titles = " #                 Straight line                Sum of digits";
  if (ws.periodsPerYear == 24 || ws.periodsPerYear == 26) {
    column = ws.periodsPerYear == 24 ? 4 : 6;
    titles = " #                Straight line                Sum of digits";
  }
  app.console.PrintAt(ws.periodSingular + titles, 6, column, app.Color(11));

  for (int k = 0; k < kWindowRows; ++k) {
    const int row = kFirstRow + k;
    const int r = app.scheduleView.top + k;
    if (r < 1 || r > last) {
      BlankRow(app, row);
      continue;
    }
    PrintPictureAt(screen, NumberText(r), "####", kKeepAttribute, number, -1, row, 7);
    PrintPictureAt(screen, NumberText(s.straightLineTable[static_cast<size_t>(r)]),
                   "############,.##", kKeepAttribute, number, -1, row, 28);
    PrintPictureAt(screen, NumberText(s.sumOfDigitsTable[static_cast<size_t>(r)]),
                   "############,.##", kKeepAttribute, number, -1, row, 57);
  }
}

// Keeps the first window row within what the display allows: a loan may scroll until its first
// payment stands on the last row, a depreciation keeps its first period at the top at least.
void ClampTop(App& app, int top) {
  const int lowest = IsDepreciation(app) ? 1 : kLoanLowestTop;
  top = std::max(top, lowest);
  top = std::min(top, ScheduleLength(app));
  app.scheduleView.top = static_cast<int16_t>(top);
}

// The first window row after a scroll key, or nothing for any other key.
bool ScrolledTop(const App& app, const std::string& key, int& top) {
  if (!keys::IsExtended(key)) return false;
  const int current = app.scheduleView.top;
  switch (static_cast<uint8_t>(key[1])) {
    case keys::kScanDown:
      top = current + 1;
      return true;
    case keys::kScanUp:
      top = current - 1;
      return true;
    case keys::kScanPageDown:
      top = current + kWindowRows;
      return true;
    case keys::kScanPageUp:
      top = current - kWindowRows;
      return true;
    case keys::kScanHome:
      top = 1;
      return true;
    case keys::kScanEnd:
      top = ScheduleLength(app) - (kWindowRows - 1);
      return true;
    default:
      return false;
  }
}

}  // namespace

Next ShowSchedule(App& app) {
  const bool depreciation = IsDepreciation(app);
  if (depreciation) app.scheduleView.top = 1;
  ClampTop(app, app.scheduleView.top);

  app.console.SetNumLock(0);
  ShowCentered(app, true, 25,
               depreciation ? "\x18\x19 PgUp/PgDn Home/End=Scroll    P=Print    <Esc>=Abort"
                            : "\x18\x19 PgUp/PgDn Home/End=Scroll    <Esc>=Abort",
               app.Color(15));
  ShowCentered(app, true, 4,
               NumberText(ScheduleLength(app)) + " " + app.worksheet.frequencyName +
                   (depreciation ? " Depreciation Figures" : " Payments"),
               app.Color(15));

  std::string key;
  for (;;) {
    if (depreciation) {
      DrawDepreciationRows(app);
    } else {
      DrawLoanRows(app);
    }
    for (;;) {
      WaitKey(app, key);
      int top = 0;
      if (ScrolledTop(app, key, top)) {
        ClampTop(app, top);
        break;
      }
      if (key == keys::kEsc) {
        if (depreciation) return Next::FreshMainMenu;
        SetUpScreen(app);
        ShowCentered(app, true, 2, app.mainMenuItems[0], app.Color(14));
        return Next::AfterTables;
      }
      if (depreciation && (key == "P" || key == "p")) return Next::ClientDetails;
    }
  }
}

}  // namespace qm

#include "loan/schedule_display.h"

#include <algorithm>
#include <array>
#include <optional>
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

void BlankRow(Display& display, int row) {
  display.console.PrintAt(std::string(72, ' '), row, 4, display.Color(14));
}

// The window from view.top on; view takes the interest of the payments drawn and their count.
void DrawLoanRows(Display& display, const LoanWorksheet& ws, const SolvedLoan& loan,
                  const std::array<std::string, 13>& monthNames, const CalendarDate& firstPayment,
                  ScheduleView& view) {
  const std::vector<AmortizationRow>& table = loan.schedule.rows;
  CellScreen& screen = display.console.Screen();
  const int number = display.Color(14);
  // Rows the table holds, in case the count and the table ever disagree.
  const int last = std::min<int>(loan.paymentCount, static_cast<int>(table.size()) - 1);

  display.console.PrintAt("Payment           Principal            Interest             Balance", 6,
                          8, display.Color(11));
  view.periodInterest = 0;
  view.rowsShown = 0;
  for (int k = 0; k < kWindowRows; ++k) {
    const int row = kFirstRow + k;
    const int r = view.top + k;
    if (r < 1 || r > last) {
      BlankRow(display, row);
      continue;
    }
    if (FrequencyOfPeriods(ws.periodsPerYear).hasDueDates) {
      // Blanks up to the principal's column: a shorter date (a year of fewer digits) leaves
      // nothing of a longer one drawn there before.
      std::string date = DueDateText(monthNames, firstPayment, r);
      if (date.size() < kDateCells) date.resize(kDateCells, ' ');
      display.console.PrintAt(date, row, kDateColumn, number);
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
    view.periodInterest =
        static_cast<float>(static_cast<double>(view.periodInterest) + values.interest);
    ++view.rowsShown;
  }
  const std::string line = "The interest for this" + NumberText(int{view.rowsShown}) + " " +
                           ws.periodSingular + " period is ##########,.##   ";
  PrintPictureAt(screen, NumberText(view.periodInterest), line, display.Color(7), display.Color(13),
                 -1, 21, 12);
}

// The window from top on.
void DrawDepreciationRows(Display& display, const LoanWorksheet& ws, const DepreciationFigures& d,
                          int top) {
  const DepreciationSchedule& s = d.schedule;
  CellScreen& screen = display.console.Screen();
  const int number = display.Color(14);
  const int last = std::min<int>(d.itemLife, static_cast<int>(s.sumOfDigitsTable.size()) - 1);

  // The header's column keeps the titles over their columns whatever the period word's length.
  int column = 8;
  std::string titles = " #                 Straight line                Sum of digits";
  const Frequency frequency = FrequencyOfPeriods(ws.periodsPerYear).frequency;
  if (frequency == Frequency::SemiMonthly || frequency == Frequency::BiWeekly) {
    column = frequency == Frequency::SemiMonthly ? 4 : 6;
    titles = " #                Straight line                Sum of digits";
  }
  display.console.PrintAt(ws.periodSingular + titles, 6, column, display.Color(11));

  for (int k = 0; k < kWindowRows; ++k) {
    const int row = kFirstRow + k;
    const int r = top + k;
    if (r < 1 || r > last) {
      BlankRow(display, row);
      continue;
    }
    PrintPictureAt(screen, NumberText(r), "####", kKeepAttribute, number, -1, row, 7);
    PrintPictureAt(screen, NumberText(s.straightLineTable[static_cast<size_t>(r)]),
                   "############,.##", kKeepAttribute, number, -1, row, 28);
    PrintPictureAt(screen, NumberText(s.sumOfDigitsTable[static_cast<size_t>(r)]),
                   "############,.##", kKeepAttribute, number, -1, row, 57);
  }
}

// The first window row within what the display allows: a loan may scroll until its first
// payment stands on the last row, a depreciation keeps its first period at the top at least.
int16_t ClampedTop(int top, bool depreciation, int length) {
  const int lowest = depreciation ? 1 : kLoanLowestTop;
  top = std::max(top, lowest);
  top = std::min(top, length);
  return static_cast<int16_t>(top);
}

// The first window row after a scroll key from current in a schedule of length rows, or nothing
// for any other key.
std::optional<int> ScrolledTop(const std::string& key, int current, int length) {
  if (!keys::IsExtended(key)) return std::nullopt;
  switch (static_cast<uint8_t>(key[1])) {
    case keys::kScanDown:
      return current + 1;
    case keys::kScanUp:
      return current - 1;
    case keys::kScanPageDown:
      return current + kWindowRows;
    case keys::kScanPageUp:
      return current - kWindowRows;
    case keys::kScanHome:
      return 1;
    case keys::kScanEnd:
      return length - (kWindowRows - 1);
    default:
      return std::nullopt;
  }
}

}  // namespace

Next ShowSchedule(App& app) {
  const bool depreciation = app.worksheet.calculationKind == CalculationKind::Depreciation;
  // The rows of the schedule shown: the loan's payments, or the item's periods.
  const int length = depreciation ? app.depreciation.itemLife : app.loan.paymentCount;
  ScheduleView& view = app.scheduleView;
  if (depreciation) view.top = 1;
  view.top = ClampedTop(view.top, depreciation, length);

  app.console.SetNumLock(0);
  ShowCentered(app, true, 25,
               depreciation ? "\x18\x19 PgUp/PgDn Home/End=Scroll    P=Print    <Esc>=Abort"
                            : "\x18\x19 PgUp/PgDn Home/End=Scroll    <Esc>=Abort",
               app.Color(15));
  ShowCentered(app, true, 4,
               NumberText(length) + " " + app.worksheet.frequencyName +
                   (depreciation ? " Depreciation Figures" : " Payments"),
               app.Color(15));

  std::string key;
  for (;;) {
    if (depreciation) {
      DrawDepreciationRows(app, app.worksheet, app.depreciation, view.top);
    } else {
      DrawLoanRows(app, app.worksheet, app.loan, app.monthNames, app.firstPayment, view);
    }
    for (;;) {
      if (WaitKey(app, key) == Flow::Quit) return Next::Exit;
      if (const std::optional<int> top = ScrolledTop(key, view.top, length)) {
        view.top = ClampedTop(*top, depreciation, length);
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

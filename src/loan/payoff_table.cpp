#include "loan/payoff_table.h"

#include <cmath>
#include <string>

#include "app/app.h"
#include "console/keys.h"
#include "format/number_text.h"
#include "ui/picture_cells.h"
#include "ui/screen_helpers.h"
#include "ui/text_field_editor.h"

namespace qm {

namespace {

constexpr int kFieldRow = 4;
constexpr int kFieldColumn = 40;
constexpr int kFieldWidth = 4;

// Lets the operator type the starting payment number, 1 to paymentCount. False when the
// screen is to be left without a table: Esc, or the number 0.
bool ChoosePeriod(App& app) {
  const LoanWorksheet& ws = app.worksheet;
  Schedules& s = app.schedules;
  const std::string count = NumberText(int{ws.paymentCount});
  app.console.PrintAt("Enter the starting " + ws.periodSingular + " # from 1 to " + count, 24, 18,
                      app.Color(15));
  app.console.PrintAt("Starting number             ( 1 to " + count + ")", kFieldRow, 20,
                      app.Color(14));
  for (;;) {
    app.fieldWidth = kFieldWidth;
    app.console.MoveCursor(kFieldRow, kFieldColumn);
    app.numericOnly = -1;
    EditTextField(app, s.payoffStartText);
    const double value = std::nearbyint(NumberValue(s.payoffStartText));
    std::string shown = s.payoffStartText;
    shown.resize(kFieldWidth, ' ');
    app.console.PrintAt(shown, kFieldRow, kFieldColumn, app.Color(15));

    if (app.fieldExit == 2) return false;
    // There is no earlier field to go back to: Up edits the number again.
    if (app.fieldExit == 1) continue;
    if (value > ws.paymentCount || value < 0) {
      app.console.Beep();
      continue;
    }
    s.payoffStart = static_cast<int16_t>(value);
    return s.payoffStart != 0;
  }
}

// The days of one period by the payment frequency; 0 for yearly payments, which get no table.
int16_t PayoffDays(int16_t periodsPerYear) {
  switch (periodsPerYear) {
    case 52:
      return 7;
    case 26:
      return 14;
    case 24:
      return 16;
    case 12:
      return 31;
    default:
      return 0;
  }
}

// The balance of the amortization table after a payment; 0 for a row the table does not hold.
double BalanceAfter(const App& app, int payment) {
  const auto& table = app.schedules.amortizationTable;
  if (payment < 0 || payment >= static_cast<int>(table.size())) return 0;
  return table[static_cast<size_t>(payment)][3];
}

void ComputePayoffAmounts(App& app) {
  const LoanWorksheet& ws = app.worksheet;
  Schedules& s = app.schedules;
  s.payoffAmounts.assign(static_cast<size_t>(s.payoffDays) + 1, 0.0f);
  // Weekly payoffs start after the chosen payment, the others from the balance owed during it.
  const int payment = ws.periodsPerYear == 52 ? s.payoffStart : s.payoffStart - 1;
  s.payoffAmounts[0] = static_cast<float>(BalanceAfter(app, payment));
  s.dailyRate = static_cast<float>(static_cast<double>(ws.annualRate) / 36425.0);
  for (size_t d = 1; d <= static_cast<size_t>(s.payoffDays); ++d) {
    const double previous = s.payoffAmounts[d - 1];
    const double interest =
        std::floor(previous * static_cast<double>(s.dailyRate) * 100 + static_cast<double>(0.5f)) /
        100;
    s.payoffAmounts[d] = static_cast<float>(previous + interest);
  }
}

void DrawSingleColumn(App& app) {
  const Schedules& s = app.schedules;
  CellScreen& screen = app.console.Screen();
  const int number = app.Color(14);
  app.console.PrintAt("DAY #                      PAYOFF AMOUNT", 8, 20, app.Color(11));
  for (int d = 1; d <= s.payoffDays; ++d) {
    PrintPictureAt(screen, NumberText(d), "#", kKeepAttribute, number, -1, d + 9, 22);
    PrintPictureAt(screen, NumberText(s.payoffAmounts[static_cast<size_t>(d - 1)]), "########.##",
                   kKeepAttribute, number, -1, d + 9, 46);
  }
}

void DrawThreeColumns(App& app) {
  const Schedules& s = app.schedules;
  CellScreen& screen = app.console.Screen();
  const int number = app.Color(14);
  app.console.PrintAt("DAY# - PAYOFF AMOUNT    DAY# - PAYOFF AMOUNT    DAY# - PAYOFF AMOUNT", 6, 7,
                      app.Color(11));
  for (int d = 1; d <= s.payoffDays; ++d) {
    int row = 19;
    int column = 32;  // day 31 stands alone under the middle column
    if (d <= 10) {
      row = d + 7;
      column = 8;
    } else if (d <= 20) {
      row = d - 3;
      column = 32;
    } else if (d <= 30) {
      row = d - 13;
      column = 56;
    }
    PrintPictureAt(screen, NumberText(d), "##", kKeepAttribute, number, -1, row, column);
    PrintPictureAt(screen, NumberText(s.payoffAmounts[static_cast<size_t>(d - 1)]),
                   "    ########.##", kKeepAttribute, number, -1, row, column + 3);
  }
}

}  // namespace

Next ShowPayoffTable(App& app) {
  if (!ChoosePeriod(app)) {
    ShowCentered(app, true, kFieldRow, "", 0);
    return Next::AfterTables;
  }

  Schedules& s = app.schedules;
  s.payoffDays = PayoffDays(app.worksheet.periodsPerYear);
  if (s.payoffDays == 0) {
    s.payoffDays = 364;
    s.payoffAmounts.clear();
    app.console.PrintAt("The Yearly Payoff computations have not been configured yet!", 13, 11,
                        app.Color(13));
  } else {
    ComputePayoffAmounts(app);
    if (s.payoffDays == 7) {
      DrawSingleColumn(app);
    } else {
      DrawThreeColumns(app);
    }
  }

  app.console.HideCursor();
  ShowCentered(app, true, 24, "", 0);
  ShowCentered(app, true, 25, "[ENTER] to continue", app.Color(15));
  std::string key;
  do {
    WaitKey(app, key);
  } while (key != keys::kEnter);
  ShowCentered(app, true, 2, app.mainMenuItems[0], app.Color(14));
  ClearWorkArea(app);
  ShowCentered(app, true, kFieldRow, "", 0);
  return Next::AfterTables;
}

}  // namespace qm

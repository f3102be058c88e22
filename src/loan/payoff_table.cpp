#include "loan/payoff_table.h"

#include <cmath>
#include <string>
#include <utility>

#include "app/app.h"
#include "console/keys.h"
#include "finance/payoff.h"
#include "format/number_text.h"
#include "help/help_screens.h"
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
  const int paymentCount = app.loan.paymentCount;
  const std::string count = NumberText(paymentCount);
  app.console.PrintAt("Enter the starting " + ws.periodSingular + " # from 1 to " + count, 24, 18,
                      app.Color(15));
  app.console.PrintAt("Starting number             ( 1 to " + count + ")", kFieldRow, 20,
                      app.Color(14));
  for (;;) {
    app.console.MoveCursor(kFieldRow, kFieldColumn);
    const FieldExit exit = EditTextField(
        app, app.payoff.startText, {kFieldWidth, true, HelpOfCalculation(app, app.worksheet)});
    const double value = std::nearbyint(NumberValue(app.payoff.startText));
    std::string shown = app.payoff.startText;
    shown.resize(kFieldWidth, ' ');
    app.console.PrintAt(shown, kFieldRow, kFieldColumn, app.Color(15));

    if (exit == FieldExit::Escape) return false;
    // There is no earlier field to go back to: Up edits the number again.
    if (exit == FieldExit::Up) continue;
    if (value > paymentCount || value < 0) {
      app.console.Beep();
      continue;
    }
    app.payoff.start = static_cast<int16_t>(value);
    return app.payoff.start != 0;
  }
}

void ComputePayoffAmounts(App& app) {
  const SolvedLoan& loan = app.loan;
  const int row = PayoffBalanceRow(loan.periodsPerYear, app.payoff.start);
  PayoffTable table =
      BuildPayoffTable(BalanceAfter(loan.schedule.rows, row), loan.annualRate, app.payoff.days);
  app.payoff.dailyRate = table.dailyRate;
  app.payoff.amounts = std::move(table.amounts);
}

void DrawSingleColumn(App& app) {
  CellScreen& screen = app.console.Screen();
  const int number = app.Color(14);
  app.console.PrintAt("DAY #                      PAYOFF AMOUNT", 8, 20, app.Color(11));
  for (int d = 1; d <= app.payoff.days; ++d) {
    PrintPictureAt(screen, NumberText(d), "#", kKeepAttribute, number, -1, d + 9, 22);
    PrintPictureAt(screen, NumberText(app.payoff.amounts[static_cast<size_t>(d - 1)]),
                   "########.##", kKeepAttribute, number, -1, d + 9, 46);
  }
}

void DrawThreeColumns(App& app) {
  CellScreen& screen = app.console.Screen();
  const int number = app.Color(14);
  app.console.PrintAt("DAY# - PAYOFF AMOUNT    DAY# - PAYOFF AMOUNT    DAY# - PAYOFF AMOUNT", 6, 7,
                      app.Color(11));
  for (int d = 1; d <= app.payoff.days; ++d) {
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
    PrintPictureAt(screen, NumberText(app.payoff.amounts[static_cast<size_t>(d - 1)]),
                   "    ########.##", kKeepAttribute, number, -1, row, column + 3);
  }
}

}  // namespace

Next ShowPayoffTable(App& app) {
  if (!ChoosePeriod(app)) {
    ShowCentered(app, true, kFieldRow, "", 0);
    return Next::AfterTables;
  }

  app.payoff.days = PayoffDays(app.worksheet.periodsPerYear);
  if (app.payoff.days == 0) {
    app.payoff.days = 364;
    app.payoff.amounts.clear();
    app.console.PrintAt("The Yearly Payoff computations have not been configured yet!", 13, 11,
                        app.Color(13));
  } else {
    ComputePayoffAmounts(app);
    if (app.payoff.days == 7) {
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

/*
 * Asks for a starting payment number, works out the payoff amounts for a run of days and shows
 * them until Enter is pressed. ShowPayoffTable keeps the order the parts depend on: ChoosePeriod
 * sets payoff.start, then payoff.days is set, and only then can ComputePayoffAmounts fill the
 * amounts that one of the two drawing functions lays out. The results stay in the caller's
 * PayoffView.
 */
#include "loan/payoff_table.h"

#include <cmath>
#include <string>
#include <utility>

#include "console/keys.h"
#include "finance/payoff.h"
#include "format/number_text.h"
#include "help/help_screens.h"
#include "ui/display.h"
#include "ui/picture_cells.h"
#include "ui/screen_helpers.h"
#include "ui/text_field_editor.h"

namespace qm {

namespace {

constexpr int kFieldRow = 4;
constexpr int kFieldColumn = 40;
constexpr int kFieldWidth = 4;

// Lets the operator type the starting payment number, 1 to paymentCount, into payoff's start.
// Escape when the screen is to be left without a table: Esc, or the number 0; Quit when the
// program is asked to end.
FieldExit ChoosePeriod(Display& display, const LoanWorksheet& ws, int paymentCount,
                       PayoffView& payoff) {
  const std::string count = NumberText(paymentCount);
  display.console.PrintAt("Enter the starting " + ws.periodSingular + " # from 1 to " + count, 24,
                          18, display.Color(15));
  // The blanks after "Starting number" leave room for the four cells of the field at column 40.
  display.console.PrintAt("Starting number             ( 1 to " + count + ")", kFieldRow, 20,
                          display.Color(14));
  for (;;) {
    display.console.MoveCursor(kFieldRow, kFieldColumn);
    const FieldExit exit = EditTextField(display, payoff.startText,
                                         {kFieldWidth, true, HelpOfCalculation(display, ws)});
    if (exit == FieldExit::Quit) return exit;
    // Rounds to a whole number before the range check, with ties going to even under the default
    // rounding mode: 2.5 would become 2.
    const double value = std::nearbyint(NumberValue(payoff.startText));
    // A copy is padded for the screen, so that payoff.startText keeps the text without trailing
    // blanks.
    std::string shown = payoff.startText;
    shown.resize(kFieldWidth, ' ');
    display.console.PrintAt(shown, kFieldRow, kFieldColumn, display.Color(15));

    if (exit == FieldExit::Escape) return exit;
    // There is no earlier field to go back to: Up edits the number again.
    if (exit == FieldExit::Up) continue;
    // Zero passes this check on purpose: it is a way out, turned into Escape below. With 360
    // payments, 361 beeps and 360 is taken.
    if (value > paymentCount || value < 0) {
      display.console.Beep();
      continue;
    }
    // The range check has to come first, as it bounds the value before it is narrowed to 16 bits.
    payoff.start = static_cast<int16_t>(value);
    return payoff.start != 0 ? FieldExit::Accepted : FieldExit::Escape;
  }
}

void ComputePayoffAmounts(const SolvedLoan& loan, PayoffView& payoff) {
  // The balance is looked up in the loan's schedule rows, so the schedule must have been built
  // before this runs.
  const int row = PayoffBalanceRow(loan.periodsPerYear, payoff.start);
  PayoffTable table =
      BuildPayoffTable(BalanceAfter(loan.schedule.rows, row), loan.annualRatePercent, payoff.days);
  payoff.dailyRate = table.dailyRate;
  payoff.amounts = std::move(table.amounts);
}

void DrawSingleColumn(Display& display, const PayoffView& payoff) {
  CellScreen& screen = display.console.Screen();
  const int number = display.Color(14);
  display.console.PrintAt("DAY #                      PAYOFF AMOUNT", 8, 20, display.Color(11));
  // Day 1 goes on row 10 and day 7 on row 16. The amounts are indexed from zero, so they must hold
  // at least payoff.days entries.
  for (int d = 1; d <= payoff.days; ++d) {
    PrintPictureAt(screen, NumberText(d), "#", kKeepAttribute, number, -1, d + 9, 22);
    PrintPictureAt(screen, NumberText(payoff.amounts[static_cast<size_t>(d - 1)]), "########.##",
                   kKeepAttribute, number, -1, d + 9, 46);
  }
}

void DrawThreeColumns(Display& display, const PayoffView& payoff) {
  CellScreen& screen = display.console.Screen();
  const int number = display.Color(14);
  display.console.PrintAt("DAY# - PAYOFF AMOUNT    DAY# - PAYOFF AMOUNT    DAY# - PAYOFF AMOUNT", 6,
                          7, display.Color(11));
  for (int d = 1; d <= payoff.days; ++d) {
    int row = 19;
    int column = 32;  // day 31 stands alone under the middle column
    // Each block of ten days fills rows 8 to 17: day 11 is 11 - 3 = row 8, and day 30 is 30 - 13 =
    // row 17. Day 31 keeps the defaults, row 19 and column 32. A later day would print over it, so
    // the layout holds 31 days at the most.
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
    // The picture starts three cells after the day number and opens with four blanks, so in the
    // first column the amount's field begins at column 15.
    PrintPictureAt(screen, NumberText(payoff.amounts[static_cast<size_t>(d - 1)]),
                   "    ########.##", kKeepAttribute, number, -1, row, column + 3);
  }
}

}  // namespace

Next ShowPayoffTable(Display& display, const LoanWorksheet& ws, const SolvedLoan& loan,
                     PayoffView& payoff, const std::string& heading) {
  const FieldExit exit = ChoosePeriod(display, ws, loan.paymentCount, payoff);
  if (exit == FieldExit::Quit) return Next::Exit;
  // ChoosePeriod handles Up itself, so what arrives here is Escape, from the key or from the
  // number 0.
  if (exit != FieldExit::Accepted) {
    ShowCentered(display, true, kFieldRow, "", 0);
    return Next::AfterTables;
  }

  payoff.days = PayoffDays(ws.periodsPerYear);
  if (payoff.days == 0) {
    payoff.days = 364;
    payoff.amounts.clear();
    display.console.PrintAt("The Yearly Payoff computations have not been configured yet!", 13, 11,
                            display.Color(13));
  } else {
    ComputePayoffAmounts(loan, payoff);
    // The single column is meant for a run of seven days; other lengths go to the three columns.
    if (payoff.days == 7) {
      DrawSingleColumn(display, payoff);
    } else {
      DrawThreeColumns(display, payoff);
    }
  }

  display.console.HideCursor();
  ShowCentered(display, true, 24, "", 0);
  ShowCentered(display, true, 25, "[ENTER] to continue", display.Color(15));
  std::string key;
  do {
    // Keys other than Enter are ignored, Esc included; apart from that only a request to end the
    // program leaves the table.
    if (WaitKey(display, key) == Flow::Quit) return Next::Exit;
  } while (key != keys::kEnter);
  ShowCentered(display, true, 2, heading, display.Color(14));
  ClearWorkArea(display);
  ShowCentered(display, true, kFieldRow, "", 0);
  return Next::AfterTables;
}

}  // namespace qm

/*
 * Runs the payoff screen on scripted keys and checks the cells it draws, their attributes, the
 * screen it names next and the figures it leaves in app.payoff. A test settles a loan, queues keys
 * and Then checks in the order the screen will consume them, and calls Run last, since the screen
 * reads the script while it runs. Run gives std::nullopt when the script ends with the screen
 * still waiting for a key, so the checks after it see the screen as it stood at that moment. A
 * Then check serves for what a later key wipes out.
 */
#include "loan/payoff_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/number_text.h"
#include "format/picture.h"
#include "loan/schedule_fixture.h"

namespace qm {
namespace {

using test::ScheduleFixture;

// The payoff screen as the report menu opens it: its title on row 2, the work area cleared.
Next OpenPayoff(App& app) {
  ShowCentered(app, true, 2, "Calculate the payoff", app.Color(14));
  ShowCentered(app, true, 4, "QUILLMASTER (tm)   Release 6.00", app.Color(15));
  ClearWorkArea(app);
  return ShowPayoffTable(app, app.worksheet, app.loan, app.payoff, app.mainMenuItems[0]);
}

// Takes a float so that the text passes through the same single precision as payoff.amounts. The
// picture is eleven cells wide and pads on the left: 10000 gives three blanks and then 10000.00.
std::string Amount(float value) {
  return FormatPicture(NumberText(value), "########.##");
}

TEST(PayoffTable, MonthlyTableInThreeColumns) {
  ScheduleFixture f;
  f.SettleLoan(10000, 12, 60);
  // Runs when the screen first asks for a key, before the 1 is read; the question on row 24 and
  // the edit colour are gone once the number is accepted.
  f.terminal.Then([&] {
    EXPECT_EQ(f.Text(24, 18, 57), "Enter the starting MONTH # from 1 to  60");
    EXPECT_EQ(f.Attribute(24, 18), 15);
    EXPECT_EQ(f.Attribute(4, 40), 112);  // the field being edited
  });
  f.Type("1 Enter");
  EXPECT_EQ(f.Run(OpenPayoff), std::nullopt);

  EXPECT_EQ(f.Text(4, 20, 58), "Starting number     1       ( 1 to  60)");
  EXPECT_EQ(f.Attribute(4, 20), 14);
  for (int c = 40; c <= 43; ++c) EXPECT_EQ(f.Attribute(4, c), 15);
  EXPECT_EQ(f.app.payoff.start, 1);
  EXPECT_EQ(f.app.payoff.days, 31);

  EXPECT_EQ(f.Text(6, 7, 74),
            "DAY# - PAYOFF AMOUNT    DAY# - PAYOFF AMOUNT    DAY# - PAYOFF AMOUNT");
  EXPECT_EQ(f.Attribute(6, 7), 11);
  // 10000 x 12 / 36425 = 3.294... rounds to 3.29; on 10003.29 the interest is 3.2955... or 3.30.
  EXPECT_EQ(f.Text(8, 8, 25), " 1        10000.00");
  // Days run down a column before moving right, ten to a column from row 8, so day 10 is on row 17
  // and day 11 back on row 8.
  EXPECT_EQ(f.Text(9, 8, 25), " 2        10003.29");
  EXPECT_EQ(f.Text(10, 8, 25), " 3        10006.59");
  EXPECT_EQ(f.Text(17, 8, 25), "10        10029.69");
  EXPECT_EQ(f.Text(8, 32, 49), "11        10032.99");
  EXPECT_EQ(f.Text(17, 32, 49), "20        10062.77");
  EXPECT_EQ(f.Text(8, 56, 73), "21        10066.09");
  EXPECT_EQ(f.Text(17, 56, 73), "30        10095.98");
  // Day 31 has no place in three columns of ten and stands alone under the middle one, with row 18
  // left blank above it.
  EXPECT_EQ(f.Text(19, 32, 49), "31        10099.31");
  EXPECT_EQ(f.Text(18, 4, 77), std::string(74, ' '));
  EXPECT_EQ(f.Text(19, 8, 25), std::string(18, ' '));
  EXPECT_EQ(f.Text(19, 56, 73), std::string(18, ' '));
  for (int c : {8, 9, 15, 25}) EXPECT_EQ(f.Attribute(8, c), 14);
  // The blanks before each amount keep the cleared cells' attribute.
  EXPECT_EQ(f.Attribute(8, 11), 0);

  const auto& amounts = f.app.payoff.amounts;
  // One figure more than the days: amounts[d - 1] is what day d shows, so amounts[0] is the
  // starting balance and amounts[31] lies a day past the last one drawn. 10099.31 x 12 / 36425
  // rounds to 3.33, which gives 10102.64.
  ASSERT_EQ(amounts.size(), 32u);
  EXPECT_EQ(NumberText(amounts[31]), " 10102.64");

  EXPECT_EQ(f.Text(24, 3, 78), std::string(76, ' '));
  EXPECT_EQ(f.Text(25, 31, 49), "[ENTER] to continue");
  EXPECT_EQ(f.Attribute(25, 31), 15);
  EXPECT_FALSE(f.Screen().cursor.visible);
}

TEST(PayoffTable, EnterAfterTheTableLeavesForTheReportMenu) {
  ScheduleFixture f;
  f.SettleLoan(10000, 12, 60);
  // After the first Enter the table is up, and x, Esc, Space and Down must leave it there; even
  // Esc does not end this wait, but the Enter queued after the check does.
  f.Type("1 Enter x Esc Space Down");
  f.terminal.Then([&] { EXPECT_EQ(f.Text(25, 31, 49), "[ENTER] to continue"); });
  f.Type("Enter");
  EXPECT_EQ(f.Run(OpenPayoff), Next::AfterTables);
  EXPECT_EQ(f.Text(2, 12, 69),
            std::string(16, ' ') + "Calculate a specific loan" + std::string(17, ' '));
  EXPECT_EQ(f.Attribute(2, 28), 14);
  for (int row : {4, 6, 8, 19, 24, 25}) EXPECT_EQ(f.Text(row, 3, 78), std::string(76, ' ')) << row;
}

TEST(PayoffTable, StartingBalanceOfTheChosenPeriod) {
  struct Case {
    ScheduleFixture::Frequency frequency;
    std::string keys;
    int16_t start;
    // Row 0 holds the balance before any payment and row n the balance after payment n. Period 2
    // of a monthly loan therefore starts from row 1, while weekly period 1 already starts from row
    // 1.
    int balanceRow;  // of the amortization table
  };
  const Case cases[] = {
      {ScheduleFixture::Monthly(), "1 Enter", 1, 0},
      {ScheduleFixture::Monthly(), "2 Enter", 2, 1},
      {ScheduleFixture::Monthly(), "6 0 Enter", 60, 59},
      // Halves round to even.
      {ScheduleFixture::Monthly(), "2 . 5 Enter", 2, 1},
      {ScheduleFixture::Monthly(), "1 . 5 Enter", 2, 1},
      {ScheduleFixture::Monthly(), "Space 7 Enter", 7, 6},
      // Weekly payoffs start after the chosen payment.
      {ScheduleFixture::Weekly(), "1 Enter", 1, 1},
      {ScheduleFixture::Weekly(), "6 0 Enter", 60, 60},
      {ScheduleFixture::BiWeekly(), "1 Enter", 1, 0},
      {ScheduleFixture::SemiMonthly(), "3 Enter", 3, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frequency.name + " " + c.keys);
    ScheduleFixture f;
    f.SettleLoan(10000, 12, 60, c.frequency);
    f.Type(c.keys);
    f.Run(OpenPayoff);
    EXPECT_EQ(f.app.payoff.start, c.start);
    const double balance = f.app.loan.schedule.rows[static_cast<size_t>(c.balanceRow)].balance;
    ASSERT_FALSE(f.app.payoff.amounts.empty());
    // The balance is read as a double and the payoff keeps floats, so it is narrowed first;
    // without the cast an exact comparison could fail on figures such as 9877.56.
    EXPECT_EQ(f.app.payoff.amounts[0], static_cast<float>(balance));
    const int row = c.frequency.periodsPerYear == 52 ? 10 : 8;
    const int column = c.frequency.periodsPerYear == 52 ? 46 : 15;
    EXPECT_EQ(f.Text(row, column, column + 10), Amount(static_cast<float>(balance)));
  }
}

TEST(PayoffTable, LayoutByFrequency) {
  // Weekly: one column of seven days.
  {
    ScheduleFixture f;
    f.SettleLoan(10000, 12, 260, ScheduleFixture::Weekly());
    f.Type("1 Enter");
    f.Run(OpenPayoff);
    EXPECT_EQ(f.Text(24, 18, 57), std::string(40, ' '));
    EXPECT_EQ(f.Text(8, 3, 78), std::string(17, ' ') + "DAY #                      PAYOFF AMOUNT" +
                                    std::string(19, ' '));
    EXPECT_EQ(f.Attribute(8, 20), 11);
    const auto& amounts = f.app.payoff.amounts;
    ASSERT_EQ(amounts.size(), 8u);
    for (int d = 1; d <= 7; ++d) {
      SCOPED_TRACE(d);
      EXPECT_EQ(f.Text(d + 9, 3, 78),
                std::string(19, ' ') + std::to_string(d) + std::string(23, ' ') +
                    Amount(amounts[static_cast<size_t>(d - 1)]) + std::string(22, ' '));
      EXPECT_EQ(f.Attribute(d + 9, 22), 14);
    }
    // amounts[7] exists but is not drawn: the row after day 7 stays blank.
    EXPECT_EQ(f.Text(17, 3, 78), std::string(76, ' '));
    EXPECT_EQ(f.Text(6, 3, 78), std::string(76, ' '));
  }
  // Semi-monthly: sixteen days, the second column holds days 11 to 16, the third is empty.
  {
    ScheduleFixture f;
    f.SettleLoan(10000, 12, 120, ScheduleFixture::SemiMonthly());
    // The field opens with the text kept here, so Enter alone accepts 4.
    f.app.payoff.startText = "4";
    f.terminal.Then([&] {
      EXPECT_EQ(f.Text(24, 18, 63), "Enter the starting SEMI-MONTH # from 1 to  120");
      EXPECT_EQ(f.Text(4, 20, 59), "Starting number     4       ( 1 to  120)");
    });
    f.Type("Enter");
    f.Run(OpenPayoff);
    EXPECT_EQ(f.app.payoff.start, 4);
    ASSERT_EQ(f.app.payoff.amounts.size(), 17u);
    for (int d = 1; d <= 10; ++d)
      EXPECT_EQ(f.Text(d + 7, 8, 9), FormatPicture(NumberText(d), "##"));
    for (int d = 11; d <= 16; ++d) {
      // Day 11 tops the second column on row 8, hence d - 3; two digits, five blanks and the
      // eleven-cell amount fill columns 32 to 49.
      EXPECT_EQ(
          f.Text(d - 3, 32, 49),
          std::to_string(d) + "     " + Amount(f.app.payoff.amounts[static_cast<size_t>(d - 1)]));
    }
    for (int row = 14; row <= 19; ++row) EXPECT_EQ(f.Text(row, 32, 49), std::string(18, ' '));
    for (int row = 8; row <= 19; ++row) EXPECT_EQ(f.Text(row, 56, 73), std::string(18, ' '));
  }
  // Bi-weekly: fourteen days.
  {
    ScheduleFixture f;
    f.SettleLoan(10000, 12, 130, ScheduleFixture::BiWeekly());
    f.Type("1 Enter");
    f.Run(OpenPayoff);
    EXPECT_EQ(f.app.payoff.days, 14);
    EXPECT_EQ(f.Text(11, 32, 33), "14");
    EXPECT_EQ(f.Text(12, 32, 49), std::string(18, ' '));
  }
}

TEST(PayoffTable, YearlyLoanShowsOnlyTheMessage) {
  ScheduleFixture f;
  f.SettleLoan(10000, 12, 5, ScheduleFixture::Yearly());
  f.Type("2 Enter");
  // Checked before the last Enter, which leaves the screen. The number is still asked for and days
  // is still set, but no table heading is drawn.
  f.terminal.Then([&] {
    EXPECT_EQ(f.app.payoff.days, 364);
    EXPECT_EQ(f.Text(13, 11, 70), "The Yearly Payoff computations have not been configured yet!");
    EXPECT_EQ(f.Attribute(13, 11), 13);
    for (int row : {6, 8, 10, 19, 24}) EXPECT_EQ(f.Text(row, 3, 78), std::string(76, ' ')) << row;
    EXPECT_EQ(f.Text(25, 31, 49), "[ENTER] to continue");
  });
  f.Type("Enter");
  EXPECT_EQ(f.Run(OpenPayoff), Next::AfterTables);
}

TEST(PayoffTable, StartingNumberField) {
  struct Case {
    std::string keys;
    std::optional<Next> result;
    int bells;
    std::string text;  // the field's text afterwards
  };
  // The number is rounded before it is judged: 0.4 becomes 0 and leaves as Esc does, while 61 and
  // -1 lie outside 1 to 60 and ring the bell. The refused text stays in the field, so Alt+C
  // empties it before the next digits.
  const Case cases[] = {
      {"Esc", Next::AfterTables, 0, ""},
      {"0 Enter", Next::AfterTables, 0, "0"},
      {"Enter", Next::AfterTables, 0, ""},
      {"0 . 4 Enter", Next::AfterTables, 0, "0.4"},
      // Out of range: the bell, and the same field again.
      {"6 1 Enter", std::nullopt, 1, "61"},
      {"- 1 Enter", std::nullopt, 1, "-1"},
      {"6 1 Enter Alt+C 9 9 9 9 Enter", std::nullopt, 2, "9999"},
      {"6 1 Enter Alt+C 0 Enter", Next::AfterTables, 1, "0"},
      {"6 1 Enter Esc", Next::AfterTables, 1, "61"},
      // Up has no earlier field to go to: the number is edited again, without the bell.
      {"7 Up", std::nullopt, 0, "7"},
      {"7 Up Esc", Next::AfterTables, 0, "7"},
      {"7 Up 0 Enter", Next::AfterTables, 0, "0"},
      // Only numeric characters are typed.
      {"A 0 Enter", Next::AfterTables, 0, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    ScheduleFixture f;
    f.SettleLoan(10000, 12, 60);
    f.Type(c.keys);
    EXPECT_EQ(f.Run(OpenPayoff), c.result);
    EXPECT_EQ(f.terminal.Bells(), c.bells);
    EXPECT_EQ(f.app.payoff.startText, c.text);
    EXPECT_TRUE(f.app.payoff.amounts.empty());
    if (c.result) {
      // Left without a table: the field's row is blanked for the report menu's title.
      EXPECT_EQ(f.Text(4, 3, 78), std::string(76, ' '));
    } else {
      std::string shown = c.text;
      shown.resize(4, ' ');
      EXPECT_EQ(f.Text(4, 40, 43), shown);
      EXPECT_EQ(f.Attribute(4, 40), 112);  // being edited again
    }
  }
}

TEST(PayoffTable, FieldReopensWithTheLastNumber) {
  ScheduleFixture f;
  f.SettleLoan(10000, 12, 60);
  // The first Enter accepts 12 and the second leaves the table. startText outlives the screen, so
  // in the second run a lone Enter accepts 12 again.
  f.Type("1 2 Enter Enter");
  EXPECT_EQ(f.Run(OpenPayoff), Next::AfterTables);
  f.Type("Enter");
  f.Run(OpenPayoff);
  EXPECT_EQ(f.app.payoff.start, 12);
  EXPECT_EQ(f.Text(4, 40, 43), "12  ");
}

}  // namespace
}  // namespace qm

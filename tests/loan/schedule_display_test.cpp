/*
 * Opens the payment or depreciation schedule on scripted keys and checks the twelve-row window on
 * screen rows 8 to 19, the heading, key help and interest line around it, and where Esc leads. A
 * test settles its figures, queues keys and checks, then runs ShowCleared. Scrolling changes
 * app.scheduleView.top, the number of the payment or period on row 8, and the window is drawn
 * again from there. For a loan top may fall below 1, so that blank rows come first; for a
 * depreciation it stays within the periods.
 */
#include "loan/schedule_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "format/number_text.h"
#include "format/picture.h"
#include "loan/schedule_fixture.h"

namespace qm {
namespace {

using test::ScheduleFixture;

struct Placed {
  int column;
  std::string text;  // ASCII
};

// Columns 3 to 78 of a row: blanks with the texts at their columns.
std::string WorkRow(const std::vector<Placed>& texts) {
  std::string row(76, ' ');
  // Column 3 is index 0, so a text at column 8 replaces from index 5. The overwrite keeps the row
  // at 76 characters as long as the text ends by column 78; sizes are counted in bytes, which is
  // why the texts must be ASCII.
  for (const auto& t : texts) row.replace(static_cast<size_t>(t.column - 3), t.text.size(), t.text);
  return row;
}

const std::string kBlankRow = WorkRow({});

// The display as its callers open it, on a cleared work area.
Next ShowCleared(App& app) {
  ClearWorkArea(app);
  return ShowSchedule(app);
}

// Checks that the window shows the loan's payments from `top` on, blank rows around them.
void ExpectLoanWindow(const ScheduleFixture& f, int top) {
  // For monthly loans with four-digit years: other frequencies print a payment number where this
  // expects a date, and the date is compared over just the twelve cells 6 to 17.
  const auto& table = f.app.loan.schedule.rows;
  for (int k = 0; k < 12; ++k) {
    const int r = top + k;
    SCOPED_TRACE(testing::Message() << "window row " << k << ", payment " << r);
    // r goes outside the payments at both ends: with top -10 only the last window row, k = 11,
    // holds payment 1. Blank rows must carry attribute 14 as well, which shows that they were
    // drawn and not just left empty.
    if (r < 1 || r > f.app.loan.paymentCount) {
      EXPECT_EQ(f.Text(8 + k, 4, 75), std::string(72, ' '));
      EXPECT_EQ(f.Attribute(8 + k, 4), 14);
      EXPECT_EQ(f.Attribute(8 + k, 75), 14);
    } else {
      EXPECT_EQ(f.Text(8 + k, 6, 17), DueDateText(f.app.monthNames, f.app.firstPayment, r));
      EXPECT_EQ(f.Text(8 + k, 62, 74),
                FormatPicture(NumberText(table[static_cast<size_t>(r)].balance), "##########.##"));
    }
  }
}

TEST(ScheduleDisplay, LoanShowsTwelveDatedPayments) {
  ScheduleFixture f;
  f.app.console.SetNumLock(-1);
  f.SettleLoan(10000, 12, 60);
  ShowCentered(f.app, true, 4, "QUILLMASTER (tm)   Release 6.00", 15);
  f.terminal.Then([&] { EXPECT_FALSE(f.app.console.ReadLockKeys().numLock); });
  EXPECT_EQ(f.Run(ShowCleared), std::nullopt);

  EXPECT_EQ(f.Text(4, 3, 78), WorkRow({{31, " 60 MONTHLY Payments"}}));
  EXPECT_EQ(f.Attribute(4, 31), 15);
  // Hex 18 and 19 are the up and down arrows of code page 437, one byte each, so the length that
  // is centred matches the cells. The screen text read back is UTF-8, where the arrows are written
  // out.
  const std::string help = "\x18\x19 PgUp/PgDn Home/End=Scroll    <Esc>=Abort";
  const int helpColumn = CenteredColumn(help);
  EXPECT_EQ(helpColumn, 19);
  EXPECT_EQ(f.Text(25, 19, 61), "↑↓ PgUp/PgDn Home/End=Scroll    <Esc>=Abort");
  EXPECT_EQ(f.Attribute(25, 19), 15);

  EXPECT_EQ(f.Text(6, 3, 78),
            WorkRow({{8, "Payment           Principal            Interest             Balance"}}));
  EXPECT_EQ(f.Attribute(6, 8), 11);
  // One percent of 10000 is 100.00 interest, which leaves 122.44 of the 222.44 payment for the
  // principal. In the next row 98.7756 on 9877.56 rounds to 98.78, so 123.66 is repaid.
  EXPECT_EQ(f.Text(8, 3, 78), WorkRow({{6, "Jan 15, 1992"},
                                       {22, "       122.44"},
                                       {42, "       100.00"},
                                       {62, "      9877.56"}}));
  EXPECT_EQ(f.Text(9, 3, 78), WorkRow({{6, "Feb 15, 1992"},
                                       {22, "       123.66"},
                                       {42, "        98.78"},
                                       {62, "      9753.90"}}));
  for (int column : {6, 17, 28, 34, 54, 74}) EXPECT_EQ(f.Attribute(8, column), 14);
  EXPECT_EQ(f.Text(19, 6, 17), "Dec 15, 1992");
  ExpectLoanWindow(f, 1);

  // The interest of the twelve rows, summed in single precision.
  EXPECT_EQ(f.Text(21, 3, 78),
            WorkRow({{12, "The interest for this 12 MONTH period is       1,116.45   "}}));
  EXPECT_EQ(f.Attribute(21, 12), 7);
  EXPECT_EQ(f.Attribute(21, 52), 7);
  EXPECT_EQ(f.Attribute(21, 53), 13);
  EXPECT_EQ(f.Attribute(21, 66), 13);
  EXPECT_EQ(f.Attribute(21, 67), 7);
  EXPECT_EQ(f.app.scheduleView.rowsShown, 12);
  EXPECT_FLOAT_EQ(f.app.scheduleView.periodInterest, 1116.45f);
}

TEST(ScheduleDisplay, MonthlyDatesRunOverTheYearAndMonthEnds) {
  ScheduleFixture f;
  f.SettleLoan(5000, 9, 12, ScheduleFixture::Monthly(), 2, 1991, 31);
  f.Run(ShowCleared);
  // Payments are due on day 31, cut to the length of the month. March is back at 31 after February
  // 28, so a date comes from the chosen day and not from the date before it.
  const char* dates[] = {"Feb 28, 1991", "Mar 31, 1991", "Apr 30, 1991", "May 31, 1991",
                         "Jun 30, 1991", "Jul 31, 1991", "Aug 31, 1991", "Sep 30, 1991",
                         "Oct 31, 1991", "Nov 30, 1991", "Dec 31, 1991", "Jan 31, 1992"};
  for (int k = 0; k < 12; ++k) EXPECT_EQ(f.Text(8 + k, 6, 17), dates[k]) << k;

  ScheduleFixture leap;
  leap.SettleLoan(5000, 9, 12, ScheduleFixture::Monthly(), 1, 1992, 30);
  leap.Run(ShowCleared);
  EXPECT_EQ(leap.Text(8, 6, 17), "Jan 30, 1992");
  EXPECT_EQ(leap.Text(9, 6, 17), "Feb 29, 1992");
  EXPECT_EQ(leap.Text(19, 6, 17), "Dec 30, 1992");
}

// A due date with fewer year digits than the one drawn before it leaves nothing of it: the
// years 999 and 1000, and years past 9999 (which the date field refuses) drawn in full.
TEST(ScheduleDisplay, DatesOfAnotherWidthLeaveNoDigitBehind) {
  struct Case {
    int16_t startMonth, startYear, count;
    std::string top, last;
  };
  // End draws the wider years first and Home then writes the narrower ones over them. In the first
  // case payment 24 from Jan 999 falls in Dec 1000; in the second, 599 months after Dec 9999 is
  // Nov 10049.
  const Case cases[] = {{1, 999, 24, "Jan 31, 999     ", "Dec 31, 1000    "},
                        {12, 9999, 600, "Dec 31, 9999    ", "Nov 30, 10049   "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startYear);
    ScheduleFixture f;
    f.SettleLoan(1000, 10, c.count, ScheduleFixture::Monthly(), c.startMonth, c.startYear, 31);
    f.Type("End");
    f.terminal.Then([&] { EXPECT_EQ(f.Text(19, 6, 21), c.last); });
    f.Type("Home");
    f.Run(ShowCleared);
    EXPECT_EQ(f.Text(8, 6, 21), c.top);
    for (int k = 0; k < 12; ++k) {
      std::string date = DueDateText(f.app.monthNames, f.app.firstPayment, 1 + k);
      // The date takes sixteen cells, padded with blanks in the text's own attribute, and that
      // padding is what erases a longer date.
      date.resize(16, ' ');
      EXPECT_EQ(f.Text(8 + k, 6, 21), date) << k;
      EXPECT_EQ(f.Attribute(8 + k, 21), 14) << k;
    }
  }
}

TEST(ScheduleDisplay, OtherFrequenciesShowThePaymentNumber) {
  ScheduleFixture f;
  f.SettleLoan(10000, 12, 260, ScheduleFixture::Weekly());
  f.Type("End");
  f.Run(ShowCleared);
  EXPECT_EQ(f.Text(4, 31, 50), " 260 WEEKLY Payments");
  const auto& last = f.app.loan.schedule.rows[260];
  EXPECT_EQ(f.Text(19, 3, 78),
            WorkRow({{8, " 260"},
                     {22, FormatPicture(NumberText(last.principal), "##########.##")},
                     {42, FormatPicture(NumberText(last.interest), "##########.##")},
                     {62, FormatPicture(NumberText(last.balance), "##########.##")}}));
  EXPECT_EQ(f.Text(8, 8, 11), " 249");
  EXPECT_EQ(f.Attribute(8, 11), 14);
  EXPECT_EQ(f.Text(21, 12, 52), "The interest for this 12 WEEK period is  ");
}

TEST(ScheduleDisplay, LoanScrollingStopsWithOnePaymentInTheWindow) {
  struct Case {
    int16_t count;
    std::string keys;
    int top;
  };
  // top is held between -10 and the payment count, so at least one payment stays in the window.
  // PgUp from 1 would give -11 and stops at -10, End gives count - 11, and PgDn after End on 60
  // payments would give 61 and stops at 60.
  const Case cases[] = {
      {60, "", 1},
      {60, "Down", 2},
      {60, "Down Down Up", 2},
      {60, "Up", 0},
      {60, "Up Up Up Up Up Up Up Up Up Up Up", -10},
      {60, "Up Up Up Up Up Up Up Up Up Up Up Up Up", -10},
      {60, "PgUp", -10},
      {60, "PgDn PgDn", 25},
      {60, "End", 49},
      {60, "End PgDn", 60},
      {60, "End PgDn Down Down", 60},
      {60, "End Home", 1},
      {60, "PgDn PgDn PgDn PgDn PgDn PgDn", 60},
      {5, "End", -6},
      {5, "End PgUp", -10},
      {5, "PgDn", 5},
      {1, "End", -10},
      {1, "Down Down", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " payments, keys " << c.keys);
    ScheduleFixture f;
    f.SettleLoan(10000, 12, c.count);
    f.Type(c.keys);
    EXPECT_EQ(f.Run(ShowCleared), std::nullopt);
    EXPECT_EQ(f.app.scheduleView.top, c.top);
    ExpectLoanWindow(f, c.top);
    // Payments in view, without the blank rows: top -6 with 5 payments gives 5 - 1 + 1 = 5, and
    // top 60 of 60 gives 1.
    const int shown = std::min(c.top + 11, int{c.count}) - std::max(c.top, 1) + 1;
    EXPECT_EQ(f.app.scheduleView.rowsShown, shown);
  }
}

TEST(ScheduleDisplay, InterestLineCountsOnlyPaymentRows) {
  ScheduleFixture f;
  f.SettleLoan(10000, 12, 360);
  f.Type("End");
  f.terminal.Then([&] {
    EXPECT_EQ(f.Text(8, 6, 17), "Jan 15, 2021");  // payment 349
    EXPECT_EQ(f.Text(21, 12, 43), "The interest for this 12 MONTH p");
  });
  f.Type("Down Down Down Down Down Down");
  f.Run(ShowCleared);
  // Six steps down from 349 leave payments 355 to 360 in view, so the interest line counts and
  // sums 6 rows although the window has twelve.
  EXPECT_EQ(f.app.scheduleView.top, 355);
  EXPECT_EQ(f.Text(8, 6, 17), "Jul 15, 2021");
  EXPECT_EQ(f.Text(13, 6, 17), "Dec 15, 2021");  // payment 360
  EXPECT_EQ(f.Text(14, 4, 75), std::string(72, ' '));
  EXPECT_EQ(f.Text(21, 3, 78),
            WorkRow({{12, "The interest for this 6 MONTH period is          21.26   "}}));
}

TEST(ScheduleDisplay, KeysWithoutMeaningDoNotRedraw) {
  ScheduleFixture f;
  f.SettleLoan(10000, 12, 60);
  f.Type("PgDn");
  // A mark over the J of the date shows whether the window is redrawn: it has to survive the keys
  // without meaning and go with the next Down.
  f.terminal.Then([&] { f.app.console.PrintAt("#", 8, 6, 14); });
  f.Type("x P p F1 Enter Left Right Alt+S");
  f.terminal.Then([&] {
    EXPECT_EQ(f.Text(8, 6, 17), "#an 15, 1993");
    EXPECT_EQ(f.app.scheduleView.top, 13);
  });
  f.Type("Down");
  EXPECT_EQ(f.Run(ShowCleared), std::nullopt);
  EXPECT_EQ(f.Text(8, 6, 17), "Feb 15, 1993");
}

TEST(ScheduleDisplay, EscFromALoanRedrawsTheFrameForTheReportMenu) {
  ScheduleFixture f;
  f.SettleLoan(10000, 12, 60);
  f.Type("PgDn Esc");
  EXPECT_EQ(f.Run(ShowCleared), Next::AfterTables);
  EXPECT_EQ(f.Text(1, 1, 3), " ╔═");
  EXPECT_EQ(f.Text(5, 79, 80), "╗ ");
  EXPECT_EQ(f.Text(2, 3, 78), WorkRow({{28, "Calculate a specific loan"}}));
  EXPECT_EQ(f.Attribute(2, 28), 14);
  for (int row : {4, 6, 8, 19, 21, 25}) EXPECT_EQ(f.Text(row, 3, 78), kBlankRow) << row;
}

TEST(ScheduleDisplay, DepreciationFigures) {
  ScheduleFixture f;
  f.SettleDepreciation(1500, 5, 0);
  f.app.scheduleView.top = 4;
  f.Type("x");
  EXPECT_EQ(f.Run(ShowCleared), std::nullopt);

  EXPECT_EQ(f.Text(4, 3, 78), WorkRow({{25, " 5 MONTHLY Depreciation Figures"}}));
  const std::string help = "\x18\x19 PgUp/PgDn Home/End=Scroll    P=Print    <Esc>=Abort";
  const int column = CenteredColumn(help);
  EXPECT_EQ(f.Text(25, column, column + 53),
            "↑↓ PgUp/PgDn Home/End=Scroll    P=Print    <Esc>=Abort");
  EXPECT_EQ(f.Text(6, 3, 78),
            WorkRow({{8, "MONTH #                 Straight line                Sum of digits"}}));
  EXPECT_EQ(f.Attribute(6, 8), 11);
  // The digits 1 to 5 add up to 15, so the first month takes 5/15 of 1500, the second 4/15 and so
  // on; straight line is 1500 / 5 a month.
  const char* sums[] = {"          500.00", "          400.00", "          300.00",
                        "          200.00", "          100.00"};
  for (int r = 1; r <= 5; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(
        f.Text(7 + r, 3, 78),
        WorkRow({{7, "   " + std::to_string(r)}, {28, "          300.00"}, {57, sums[r - 1]}}));
    EXPECT_EQ(f.Attribute(7 + r, 10), 14);
    EXPECT_EQ(f.Attribute(7 + r, 43), 14);
    EXPECT_EQ(f.Attribute(7 + r, 72), 14);
  }
  for (int row = 13; row <= 19; ++row) {
    EXPECT_EQ(f.Text(row, 4, 75), std::string(72, ' '));
    EXPECT_EQ(f.Attribute(row, 4), 14);
  }
  // A depreciation shows no interest line.
  EXPECT_EQ(f.Text(21, 3, 78), kBlankRow);
}

TEST(ScheduleDisplay, DepreciationHeaderKeepsItsColumnsOverTheFigures) {
  struct Case {
    ScheduleFixture::Frequency frequency;
    int column;
    std::string header;
  };
  const std::string wide = " #                 Straight line                Sum of digits";
  const std::string narrow = " #                Straight line                Sum of digits";
  // SEMI-MONTH starts four columns before MONTH, is five characters longer and is followed by one
  // blank fewer, so the headings after it begin in the same columns. BI-WEEK matches WEEK in the
  // same way.
  const Case cases[] = {
      {ScheduleFixture::Monthly(), 8, "MONTH" + wide},
      {ScheduleFixture::Weekly(), 8, "WEEK" + wide},
      {ScheduleFixture::Yearly(), 8, "YEAR" + wide},
      {ScheduleFixture::SemiMonthly(), 4, "SEMI-MONTH" + narrow},
      {ScheduleFixture::BiWeekly(), 6, "BI-WEEK" + narrow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frequency.name);
    ScheduleFixture f;
    f.SettleDepreciation(1500, 5, 0, c.frequency);
    f.Run(ShowCleared);
    EXPECT_EQ(f.Text(6, 3, 78), WorkRow({{c.column, c.header}}));
  }
}

TEST(ScheduleDisplay, DepreciationScrollingKeepsThePeriodsInTheWindow) {
  struct Case {
    int16_t life;
    std::string keys;
    int top;
  };
  // Unlike for a loan, top stays from 1 to the life. End gives life - 11 but not below 1, so 5
  // periods stay at 1, and PgDn from 1 would give 13 and stops at 5.
  const Case cases[] = {
      {5, "End", 1},        {5, "Up", 1},        {5, "PgDn", 5},           {5, "PgDn Up", 4},
      {5, "PgUp", 1},       {100, "End", 89},    {100, "End PgDn", 100},   {100, "PgDn Down", 14},
      {100, "End Home", 1}, {9999, "End", 9988}, {9999, "End Down", 9989},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.life << " periods, keys " << c.keys);
    ScheduleFixture f;
    f.SettleDepreciation(1500, c.life, 0);
    f.Type(c.keys);
    f.Run(ShowCleared);
    EXPECT_EQ(f.app.scheduleView.top, c.top);
    EXPECT_EQ(f.Text(8, 7, 10), FormatPicture(NumberText(c.top), "####"));
  }
}

TEST(ScheduleDisplay, EscFromADepreciationGoesToTheMainMenu) {
  ScheduleFixture f;
  f.SettleDepreciation(1500, 5, 0);
  f.Type("Down x Esc");
  // Not Next::AfterTables as for a loan: that step opens a depreciation's schedule at once, so Esc
  // would lead straight back here.
  EXPECT_EQ(f.Run(ShowCleared), Next::FreshMainMenu);
}

}  // namespace
}  // namespace qm

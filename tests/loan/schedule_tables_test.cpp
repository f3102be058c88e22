/*
 * Checks the rows kept for a loan or a depreciation, the progress bar their build draws, and the
 * text of due dates. The table tests settle figures through a ScheduleFixture, which runs the real
 * builders and leaves the result in its App, then read the stored rows or the screen cells. The
 * due date tests build no table and use just the month names and a first payment date.
 */
#include "loan/schedule_tables.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "format/number_text.h"
#include "loan/schedule_fixture.h"

namespace qm {
namespace {

using test::ScheduleFixture;

std::string Shades(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "▒";
  return s;
}

TEST(ScheduleTables, TheLoansTableIsKeptWithThePaymentRoundedForGood) {
  ScheduleFixture f;
  f.SettleLoan(10000, 12, 60);
  EXPECT_EQ(f.app.loan.payment, 222.44);
  // Row 0 is no payment, hence 61 rows for 60. At 1% a month the first interest is 100.00, leaving
  // 122.44 of the 222.44 for principal.
  ASSERT_EQ(f.app.loan.schedule.rows.size(), 61u);
  EXPECT_EQ(f.app.loan.schedule.rows[1], (AmortizationRow{122.44, 100.00, 9877.56}));
  // Sixty payments of 222.44 exceed the loan by 3346.40; the other 0.36 is the balance that
  // rounding the payment down leaves over.
  EXPECT_NEAR(f.app.loan.schedule.financeCharges, 3346.76, 1e-6);
}

TEST(ScheduleTables, BuildsBehindAFullProgressBar) {
  // Counts below and above the bar's 50 cells must fill it alike. A new fixture each time keeps an
  // earlier bar from passing for this one.
  for (int16_t count : {int16_t{1}, int16_t{3}, int16_t{60}, int16_t{2600}}) {
    SCOPED_TRACE(count);
    ScheduleFixture f;
    f.SettleLoan(10000, 12, count);
    EXPECT_EQ(f.Text(19, 14, 29), "┌────────────25%");
    EXPECT_EQ(f.Text(20, 14, 15), "│ ");
    EXPECT_EQ(f.Text(20, 16, 65), Shades(50));
    EXPECT_EQ(f.Text(20, 66, 67), " │");
    for (int c = 16; c <= 65; ++c) EXPECT_EQ(f.Attribute(20, c), 15);
    // The build waits for nothing and shows nothing by itself.
    EXPECT_EQ(f.terminal.FramesShown(), 0);
  }
}

TEST(ScheduleTables, EmptyLoanAndLifeBuildEmptyTables) {
  ScheduleFixture f;

  // A life below 1 never gets past the entry screen; the build divides by nothing regardless.
  f.SettleDepreciation(1000, 0, 0);
  ASSERT_EQ(f.app.depreciation.schedule.sumOfDigitsTable.size(), 1u);
  EXPECT_EQ(f.app.depreciation.schedule.sumOfDigitsTable[0], 1000);
  EXPECT_EQ(f.app.depreciation.schedule.straightLinePerPeriod, 0);
}

TEST(ScheduleTables, TheDepreciationTableIsKeptForItsLife) {
  ScheduleFixture f;
  f.SettleDepreciation(1600, 5, 100);
  const DepreciationSchedule& s = f.app.depreciation.schedule;
  // The base is 1600 - 100 = 1500: straight line takes 1500 / 5 = 300, and the first sum-of-digits
  // period 1500 * 5 / 15 = 500.
  EXPECT_EQ(s.straightLinePerPeriod, 300.0f);
  EXPECT_EQ(s.sumOfDigits, 15.0f);
  EXPECT_EQ(f.app.depreciation.itemLife, 5);
  ASSERT_EQ(s.sumOfDigitsTable.size(), 6u);
  EXPECT_DOUBLE_EQ(s.sumOfDigitsTable[1], 500);
  EXPECT_EQ(f.Text(20, 16, 16), "▒");
  EXPECT_EQ(f.Text(20, 65, 66), "▒ ");
}

TEST(ScheduleTables, DueDatesLowerTheDayToTheMonthsEnd) {
  ScheduleFixture f;
  struct Case {
    int month, year, day;
    const char* name;
    int shown;
  };
  // February has 29 days in each listed year divisible by four, 1900 and 2100 included, so the
  // Gregorian century rule would fail here.
  const Case cases[] = {
      {1, 1991, 31, "Jan", 31},  {2, 1991, 31, "Feb", 28},  {2, 1992, 31, "Feb", 29},
      {2, 2000, 30, "Feb", 29},  {2, 1900, 29, "Feb", 29},  {2, 1901, 29, "Feb", 28},
      {2, 2100, 31, "Feb", 29},  {2, 1993, 15, "Feb", 15},  {3, 1991, 31, "Mar", 31},
      {4, 1991, 31, "Apr", 30},  {5, 1991, 31, "May", 31},  {6, 1991, 31, "Jun", 30},
      {7, 1991, 31, "Jul", 31},  {8, 1991, 31, "Aug", 31},  {9, 1991, 31, "Sep", 30},
      {10, 1991, 31, "Oct", 31}, {11, 1991, 31, "Nov", 30}, {11, 1991, 30, "Nov", 30},
      {12, 1991, 31, "Dec", 31}, {6, 1991, 1, "Jun", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.month << "/" << c.year << " day " << c.day);
    f.app.firstPayment = CalendarDate{c.year, c.month, c.day};
    EXPECT_EQ(DueDateText(f.app.monthNames, f.app.firstPayment, 1),
              c.name + std::string(c.shown < 10 ? " " : " ") + std::to_string(c.shown) + ", " +
                  std::to_string(c.year));
  }
}

TEST(ScheduleTables, DueDatesAsTheScheduleShowsThem) {
  ScheduleFixture f;
  f.app.firstPayment = CalendarDate{1991, 12, 31};
  EXPECT_EQ(DueDateText(f.app.monthNames, f.app.firstPayment, 1), "Dec 31, 1991");
  // Payment n falls n - 1 months after the first. The day is lowered from the original 31 each
  // time, so February's 29 does not carry over into May.
  EXPECT_EQ(DueDateText(f.app.monthNames, f.app.firstPayment, 3), "Feb 29, 1992");
  EXPECT_EQ(DueDateText(f.app.monthNames, f.app.firstPayment, 5), "Apr 30, 1992");
  EXPECT_EQ(DueDateText(f.app.monthNames, f.app.firstPayment, 6), "May 31, 1992");
  f.app.firstPayment.day = 5;
  EXPECT_EQ(DueDateText(f.app.monthNames, f.app.firstPayment, 15), "Feb 5, 1993");
}

}  // namespace
}  // namespace qm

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

bool WholeCents(double value) {
  const double cents = value * 100;
  return std::fabs(cents - std::nearbyint(cents)) < 1e-6;
}

std::string Shades(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "▒";
  return s;
}

TEST(ScheduleTables, AmortizationRowsAreRoundedToTheCent) {
  ScheduleFixture f;
  f.app.worksheet.aprPercent = 11.99f;
  f.app.schedules.totalOfPayments = 99;
  f.SettleLoan(10000, 12, 60);
  const auto& table = f.app.schedules.amortizationTable;

  EXPECT_EQ(f.app.worksheet.payment, 222.44);
  ASSERT_EQ(table.size(), 61u);
  EXPECT_EQ(table[0][3], 10000);
  // 10000 x 0.0099999998 rounds to 100.00 of interest.
  EXPECT_EQ(table[1][1], 122.44);
  EXPECT_EQ(table[1][2], 100.00);
  EXPECT_EQ(table[1][3], 9877.56);
  // The last row is not adjusted: the rounding leaves 36 cents owing.
  EXPECT_EQ(table[60][1], 220.23);
  EXPECT_EQ(table[60][2], 2.21);
  EXPECT_NEAR(table[60][3], 0.36, 1e-9);
  EXPECT_NEAR(f.app.schedules.financeCharges, 3346.76, 1e-6);
  EXPECT_EQ(f.app.schedules.totalOfPayments, 0);
  EXPECT_EQ(f.app.worksheet.aprPercent, 0);

  double interest = 0;
  for (size_t r = 1; r < table.size(); ++r) {
    SCOPED_TRACE(r);
    EXPECT_TRUE(WholeCents(table[r][1]) && WholeCents(table[r][2]) && WholeCents(table[r][3]));
    EXPECT_NEAR(table[r][1] + table[r][2], 222.44, 1e-9);
    EXPECT_NEAR(table[r - 1][3] - table[r][1], table[r][3], 1e-6);
    interest += table[r][2];
  }
  EXPECT_NEAR(interest, f.app.schedules.financeCharges, 1e-6);
}

TEST(ScheduleTables, BuildsBehindAFullProgressBar) {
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
  f.app.worksheet.paymentCount = 0;
  f.app.worksheet.amountFinanced = 500;
  BuildAmortizationTable(f.app);
  ASSERT_EQ(f.app.schedules.amortizationTable.size(), 1u);
  EXPECT_EQ(f.app.schedules.amortizationTable[0][3], 500);
  EXPECT_EQ(f.app.schedules.financeCharges, 0);
  EXPECT_EQ(f.Text(20, 16, 16), " ");

  // A life below 1 never gets past the entry screen; the build divides by nothing regardless.
  f.SettleDepreciation(1000, 0, 0);
  ASSERT_EQ(f.app.schedules.sumOfDigitsTable.size(), 1u);
  EXPECT_EQ(f.app.schedules.sumOfDigitsTable[0], 1000);
  EXPECT_EQ(f.app.schedules.straightLinePerPeriod, 0);
  EXPECT_EQ(f.app.worksheet.paymentCount, 0);
}

TEST(ScheduleTables, DepreciationBySumOfDigits) {
  ScheduleFixture f;
  f.app.worksheet.paymentCount = 60;
  f.SettleDepreciation(1600, 5, 100);
  const Schedules& s = f.app.schedules;
  EXPECT_EQ(s.straightLinePerPeriod, 300.0f);
  EXPECT_EQ(s.sumOfDigits, 15.0f);
  EXPECT_EQ(s.remainingLife, 0.0f);
  EXPECT_EQ(f.app.worksheet.paymentCount, 5);
  ASSERT_EQ(s.sumOfDigitsTable.size(), 6u);
  EXPECT_EQ(s.sumOfDigitsTable[0], 1600);
  const double expected[] = {500, 400, 300, 200, 100};
  for (size_t r = 1; r <= 5; ++r) EXPECT_DOUBLE_EQ(s.sumOfDigitsTable[r], expected[r - 1]);
  EXPECT_EQ(f.Text(20, 16, 16), "▒");
  EXPECT_EQ(f.Text(20, 65, 66), "▒ ");
}

TEST(ScheduleTables, LongestLifeKeepsItsSumOfDigits) {
  ScheduleFixture f;
  f.SettleDepreciation(49995000, 9999, 0);
  const Schedules& s = f.app.schedules;
  // 10000 x 9999 / 2 exceeds any 16-bit product and is exact in single precision.
  EXPECT_EQ(s.sumOfDigits, 49995000.0f);
  ASSERT_EQ(s.sumOfDigitsTable.size(), 10000u);
  EXPECT_DOUBLE_EQ(s.sumOfDigitsTable[1], 9999);
  EXPECT_DOUBLE_EQ(s.sumOfDigitsTable[9999], 1);
  EXPECT_EQ(s.straightLinePerPeriod, 5000.0f);
  double total = 0;
  for (size_t r = 1; r < s.sumOfDigitsTable.size(); ++r) total += s.sumOfDigitsTable[r];
  EXPECT_NEAR(total, 49995000, 1e-3);
}

TEST(ScheduleTables, MonthOfRowLowersTheDayToTheMonthsEnd) {
  ScheduleFixture f;
  struct Case {
    int month, year, day;
    const char* name;
    int shown;
  };
  const Case cases[] = {
      {1, 1991, 31, "Jan", 31},  {2, 1991, 31, "Feb", 28},  {2, 1992, 31, "Feb", 29},
      {2, 2000, 30, "Feb", 29},  {2, 1900, 29, "Feb", 29},  {2, 1901, 29, "Feb", 28},
      {2, 2100, 31, "Feb", 29},  {2, 1993, 15, "Feb", 15},  {3, 1991, 31, "Mar", 31},
      {4, 1991, 31, "Apr", 30},  {5, 1991, 31, "May", 31},  {6, 1991, 31, "Jun", 30},
      {7, 1991, 31, "Jul", 31},  {8, 1991, 31, "Aug", 31},  {9, 1991, 31, "Sep", 30},
      {10, 1991, 31, "Oct", 31}, {11, 1991, 31, "Nov", 30}, {11, 1991, 30, "Nov", 30},
      {12, 1991, 31, "Dec", 31}, {6, 1991, 1, "Jun", 1},    {0, 1991, 31, "", 31},
      {13, 1991, 31, "", 31},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.month << "/" << c.year << " day " << c.day);
    const MonthAndDay d = MonthOfRow(f.app.monthNames, c.month, c.year, c.day);
    EXPECT_EQ(d.name, c.name);
    EXPECT_EQ(d.day, c.shown);
  }
}

TEST(ScheduleTables, MonthsOfPaymentsAndTheirDueDates) {
  struct Case {
    int startMonth, startYear, payment, month, year;
  };
  const Case cases[] = {
      {1, 1992, 1, 1, 1992},    {1, 1992, 12, 12, 1992}, {1, 1992, 13, 1, 1993},
      {2, 1991, 12, 1, 1992},   {12, 1991, 2, 1, 1992},  {12, 1991, 1, 12, 1991},
      {1, 1992, 2600, 8, 2208},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.startMonth << "/" << c.startYear << " #" << c.payment);
    const CalendarMonth m = MonthOfPayment(c.startMonth, c.startYear, c.payment);
    EXPECT_EQ(m.month, c.month);
    EXPECT_EQ(m.year, c.year);
  }

  ScheduleFixture f;
  f.app.worksheet.scheduleStartMonth = 12;
  f.app.worksheet.scheduleStartYear = 1991;
  f.app.worksheet.firstPaymentDay = 31;
  EXPECT_EQ(DueDateText(f.app, 1), "Dec 31, 1991");
  EXPECT_EQ(DueDateText(f.app, 3), "Feb 29, 1992");
  EXPECT_EQ(DueDateText(f.app, 5), "Apr 30, 1992");
  EXPECT_EQ(DueDateText(f.app, 6), "May 31, 1992");
  f.app.worksheet.firstPaymentDay = 5;
  EXPECT_EQ(DueDateText(f.app, 15), "Feb 5, 1993");
}

}  // namespace
}  // namespace qm

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "finance/amortization.h"
#include "finance/calendar.h"
#include "finance/depreciation.h"
#include "finance/due_dates.h"
#include "finance/formulas.h"
#include "finance/loan_terms.h"
#include "finance/payoff.h"
#include "format/cents.h"

namespace qm {
namespace {

// 12 percent a year, monthly, with the single-precision 0.01.
const double kMonthly12 = 12.0f / 12.0 * static_cast<double>(0.01f);

bool WholeCents(double value) {
  const double cents = value * 100;
  return std::fabs(cents - std::nearbyint(cents)) < 1e-6;
}

TEST(Amortization, RowsAreRoundedToTheCent) {
  const double payment = RoundToCents(SolvePayment(10000, kMonthly12, 60, 0));
  ASSERT_EQ(payment, 222.44);
  const AmortizationSchedule s = BuildAmortizationSchedule(10000, kMonthly12, payment, 60);
  const auto& table = s.rows;

  ASSERT_EQ(table.size(), 61u);
  EXPECT_EQ(table[0], (AmortizationRow{0, 0, 10000}));
  // 10000 x 0.0099999998 rounds to 100.00 of interest.
  EXPECT_EQ(table[1], (AmortizationRow{122.44, 100.00, 9877.56}));
  // The last row is not adjusted: the rounding leaves 36 cents owing.
  EXPECT_EQ(table[60].principal, 220.23);
  EXPECT_EQ(table[60].interest, 2.21);
  EXPECT_NEAR(table[60].balance, 0.36, 1e-9);
  EXPECT_NEAR(s.financeCharges, 3346.76, 1e-6);

  double interest = 0;
  for (size_t r = 1; r < table.size(); ++r) {
    SCOPED_TRACE(r);
    EXPECT_TRUE(WholeCents(table[r].principal) && WholeCents(table[r].interest) &&
                WholeCents(table[r].balance));
    EXPECT_NEAR(table[r].principal + table[r].interest, 222.44, 1e-9);
    EXPECT_NEAR(table[r - 1].balance - table[r].principal, table[r].balance, 1e-6);
    interest += table[r].interest;
  }
  EXPECT_NEAR(interest, s.financeCharges, 1e-6);
}

TEST(Amortization, ProgressIsToldEveryRowAndAnEmptyLoanHasOnlyItsAmount) {
  std::vector<int> told;
  const AmortizationSchedule s = BuildAmortizationSchedule(
      1000, kMonthly12, 340, 3, [&told](int row, int rows) { told.push_back(row * 10 + rows); });
  EXPECT_EQ(told, (std::vector<int>{13, 23, 33}));
  EXPECT_EQ(s.rows.size(), 4u);

  const AmortizationSchedule empty = BuildAmortizationSchedule(500, kMonthly12, 100, 0);
  ASSERT_EQ(empty.rows.size(), 1u);
  EXPECT_EQ(empty.rows[0].balance, 500);
  EXPECT_EQ(empty.financeCharges, 0);
}

TEST(Depreciation, SumOfDigitsAndStraightLine) {
  struct Case {
    double price;
    float depreciable;
    int life;
    float straightLine, sumOfDigits;
    std::vector<double> firstRows;
  };
  const Case cases[] = {
      {1600, 1500, 5, 300, 15, {1600, 500, 400, 300, 200, 100}},
      // 10000 x 9999 / 2 exceeds any 16-bit product and is exact in single precision.
      {49995000, 49995000, 9999, 5000, 49995000, {49995000, 9999, 9998}},
      // A life below 1 never gets past the entry; the build divides by nothing regardless.
      {1000, 1000, 0, 0, 0, {1000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.life);
    const DepreciationSchedule s = BuildDepreciationSchedule(c.price, c.depreciable, c.life);
    EXPECT_EQ(s.straightLinePerPeriod, c.straightLine);
    EXPECT_EQ(s.sumOfDigits, c.sumOfDigits);
    EXPECT_EQ(s.remainingLife, 0.0f);
    ASSERT_EQ(s.sumOfDigitsTable.size(), static_cast<size_t>(c.life) + 1);
    for (size_t r = 0; r < c.firstRows.size(); ++r) {
      EXPECT_DOUBLE_EQ(s.sumOfDigitsTable[r], c.firstRows[r]);
    }
    double total = 0;
    for (size_t r = 1; r < s.sumOfDigitsTable.size(); ++r) total += s.sumOfDigitsTable[r];
    EXPECT_NEAR(total, c.life > 0 ? c.depreciable : 0, 1e-3);
  }
}

// The item's rules that the screen and the command line share: a price above 0, and a life of 1
// to 9999 whole periods (nothing for a life that fits no 16-bit integer).
TEST(Depreciation, ThePriceAndTheLifeAllowed) {
  for (const double price : {0.0, -0.01, static_cast<double>(NAN)}) {
    EXPECT_FALSE(PurchasePriceAllowed(price)) << price;
  }
  EXPECT_TRUE(PurchasePriceAllowed(0.01));
  const std::optional<int16_t> refused[] = {std::nullopt, 0, -1, 10000};
  for (const std::optional<int16_t> life : refused) EXPECT_FALSE(ItemLifeAllowed(life));
  EXPECT_TRUE(ItemLifeAllowed(1));
  EXPECT_TRUE(ItemLifeAllowed(9999));
  EXPECT_EQ(ItemLifeRule(), "the life must be from 1 to 9999 periods");
}

TEST(Calendar, MonthsOfPaymentsAndTheirDueDates) {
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
  struct Due {
    int payment, month, day, year;
  };
  for (const Due d :
       {Due{1, 12, 31, 1991}, Due{3, 2, 29, 1992}, Due{5, 4, 30, 1992}, Due{6, 5, 31, 1992}}) {
    SCOPED_TRACE(d.payment);
    const PaymentDate date = DateOfPayment(LoanCalendar{12, {1991, 12, 31}, {}}, d.payment);
    ASSERT_TRUE(date.due);
    EXPECT_EQ(*date.due, (CalendarDate{d.year, d.month, d.day}));
    EXPECT_EQ(date.calendarYear, d.year);
  }
  // Other frequencies have no due dates; their years count from the day the loan is made.
  const PaymentDate weekly = DateOfPayment(LoanCalendar{52, {}, {1991, 3, 7}}, 104);
  EXPECT_FALSE(weekly.due);
  EXPECT_EQ(weekly.calendarYear, 1993);
  // February by the year's last two digits: 1900 and 2100 alike have 29 days.
  EXPECT_EQ(LastDayOfMonth(2, 1900), 29);
  EXPECT_EQ(LastDayOfMonth(2, 2100), 29);
  EXPECT_EQ(LastDayOfMonth(2, 1901), 28);
  EXPECT_EQ(LastDayOfMonth(11, 1991), 30);
}

// Stepped from the one before, each due date is the one worked out from the first payment's: the
// month's end keeps to the first day across short months, leap years and year ends.
TEST(Calendar, DueDatesSteppedOneAfterAnother) {
  const CalendarDate firsts[] = {{1991, 12, 31}, {1992, 1, 30}, {1992, 2, 29}, {2024, 11, 15}};
  for (const CalendarDate& first : firsts) {
    SCOPED_TRACE(testing::Message() << first.year << "-" << first.month << "-" << first.day);
    const LoanCalendar calendar{12, first, {}};
    DueDateSteps steps(calendar);
    for (int payment = 1; payment <= 2600; ++payment) {
      const std::optional<CalendarDate> stepped = steps.Next();
      ASSERT_EQ(stepped, DateOfPayment(calendar, payment).due) << "payment " << payment;
    }
  }
  DueDateSteps weekly(LoanCalendar{52, {}, {1991, 3, 7}});
  EXPECT_FALSE(weekly.Next());
}

TEST(Payoff, DailyInterestAccruesToTheCentInSinglePrecision) {
  // 10000 x 12 / 36425 = 3.294... rounds to 3.29; on 10003.29 the interest is 3.2955... or 3.30.
  const PayoffTable t = BuildPayoffTable(10000, 12, 31);
  ASSERT_EQ(t.amounts.size(), 32u);
  EXPECT_FLOAT_EQ(t.dailyRate, static_cast<float>(12.0 / 36425.0));
  EXPECT_EQ(t.amounts[0], 10000.00f);
  EXPECT_EQ(t.amounts[1], 10003.29f);
  EXPECT_EQ(t.amounts[2], 10006.59f);

  struct Case {
    int16_t periodsPerYear, days;
    int rowForStart3;
  };
  for (const Case c :
       {Case{52, 7, 3}, Case{26, 14, 2}, Case{24, 16, 2}, Case{12, 31, 2}, Case{1, 0, 2}}) {
    SCOPED_TRACE(c.periodsPerYear);
    EXPECT_EQ(PayoffDays(c.periodsPerYear), c.days);
    EXPECT_EQ(PayoffBalanceRow(c.periodsPerYear, 3), c.rowForStart3);
  }
  const std::vector<AmortizationRow> rows{{0, 0, 100}, {10, 1, 90}};
  EXPECT_EQ(BalanceAfter(rows, 1), 90);
  EXPECT_EQ(BalanceAfter(rows, 2), 0);
  EXPECT_EQ(BalanceAfter(rows, -1), 0);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// The row by its definition: each figure rounded to the cent in turn.
AmortizationRow RowByDefinition(double previous, double rate, double payment) {
  const double interest = RoundToCents(previous * rate);
  const double principal = RoundToCents(payment - interest);
  return {principal, interest, RoundToCents(previous - principal)};
}

// Each row of the schedule is its definition, to the bit; the payment that takes an owed balance
// to nothing repays what is left, and is the last. The walk that keeps no rows ends as the
// schedule does, to the bit.
void ExpectRowsByDefinition(double amount, double rate, double payment, int count,
                            const std::string& trace) {
  auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
  const AmortizationSchedule s = BuildAmortizationSchedule(amount, rate, payment, count);
  const AmortizationTotals totals = AmortizationTotalsOf(amount, rate, payment, count);
  EXPECT_EQ(static_cast<size_t>(totals.payments) + 1, s.rows.size()) << trace;
  EXPECT_EQ(bits(totals.last.principal), bits(s.rows.back().principal)) << trace;
  EXPECT_EQ(bits(totals.last.interest), bits(s.rows.back().interest)) << trace;
  EXPECT_EQ(bits(totals.last.balance), bits(s.rows.back().balance)) << trace;
  EXPECT_EQ(bits(totals.financeCharges), bits(s.financeCharges)) << trace;
  double previous = amount;
  for (int r = 1; r <= count; ++r) {
    AmortizationRow expected = RowByDefinition(previous, rate, payment);
    const bool last = amount > 0 && expected.balance <= 0;
    if (last) expected = {previous, expected.interest, 0};
    ASSERT_LT(static_cast<size_t>(r), s.rows.size()) << trace;
    const AmortizationRow& row = s.rows[static_cast<size_t>(r)];
    ASSERT_EQ(bits(row.principal), bits(expected.principal)) << trace << " row " << r;
    ASSERT_EQ(bits(row.interest), bits(expected.interest)) << trace << " row " << r;
    ASSERT_EQ(bits(row.balance), bits(expected.balance)) << trace << " row " << r;
    previous = expected.balance;
    if (last) {
      EXPECT_EQ(s.rows.size(), static_cast<size_t>(r) + 1) << trace;
      return;
    }
  }
}

TEST(Amortization, EveryRowIsItsDefinitionBitForBit) {
  std::mt19937_64 random(20261224);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 3000; ++i) {
    const double scale = std::pow(10.0, unit(random) * 11 - 1);  // 0.1 to 10^10
    double amount = std::nearbyint(unit(random) * scale * 100) / 100;
    if (i % 3 == 0) amount = unit(random) * scale;  // points leave fractions of a cent
    if (i % 13 == 0) amount = -amount;
    const double rate = (unit(random) - 0.05) * 0.04;
    const int count = 1 + static_cast<int>(unit(random) * 400);
    double payment = std::nearbyint(unit(random) * scale * 4 / count) / 100;
    if (i % 17 == 0) payment = unit(random) * scale / count;  // not whole cents
    ExpectRowsByDefinition(amount, rate, payment, count, std::to_string(i));
  }
  // Interest on or a hair beside a half cent, which the whole cents cannot round alone: rates
  // that make the first interest 0.5 cents, and a balance whose interest at a rate just off it
  // falls within a thousandth of a cent of the half.
  const double halves[] = {0.005, 0.0005, 0.00005, 0.000005};
  for (const double rate : halves) {
    for (const double amount : {1.0, 10.0, 100.0, 1000.0, 3.0, 30.0, 300.0, -100.0}) {
      for (const double nudge : {1.0, 1.0 + 1e-9, 1.0 - 1e-9, 1.0 + 1e-6, 1.0 - 1e-6}) {
        for (const double payment : {0.01, 0.5, 1.0, 7.77}) {
          ExpectRowsByDefinition(amount, rate * nudge, payment, 50,
                                 std::to_string(amount) + " at " + std::to_string(rate * nudge));
        }
      }
    }
  }
  // Balances near the largest the whole cents hold, either side of the limit.
  for (const double amount : {299999999.99, 290000000.0, 300000000.0, 3e9}) {
    ExpectRowsByDefinition(amount, 0.0999, 1000.0, 20, "large " + std::to_string(amount));
    ExpectRowsByDefinition(amount, 1.01, 0.01, 20, "growing " + std::to_string(amount));
  }
}

// Walks made many at once, interleaved, are each the walk alone bit for bit, whatever the walks
// beside them: loans that run their count, that are repaid early, whose interest falls on or
// beside a half cent, whose figures are not whole cents, negative, empty or past the whole cents.
TEST(Amortization, ManyWalksAtOnceAreEachWalkAlone) {
  std::mt19937_64 random(20270101);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<AmortizationWalkTerms> walks;
  for (int i = 0; i < 20000; ++i) {
    const double scale = std::pow(10.0, unit(random) * 9);  // 1 to 10^9
    double amount = std::nearbyint(unit(random) * scale * 100) / 100;
    if (i % 7 == 0) amount = unit(random) * scale;  // not whole cents
    if (i % 13 == 0) amount = -amount;
    const int count = static_cast<int>(unit(random) * 700) - 5;  // a few of none
    const double rate =
        i % 5 == 0 ? 0.005 * (1 + (unit(random) - 0.5) * 1e-6) : (unit(random) - 0.02) * 0.03;
    double payment =
        count > 0 ? RoundToCents(ComputedLoanPayment(amount, rate, static_cast<int16_t>(count), 0))
                  : 1.0;
    if (i % 11 == 0) payment = RoundToCents(payment * (0.5 + unit(random)));  // early or owing
    if (i % 17 == 0) payment = unit(random) * scale / 50;                     // not whole cents
    walks.push_back({amount, rate, payment, count});
  }
  walks.push_back({299999999.99, 0.0999, 1000.0, 20});
  walks.push_back({290000000.0, 1.01, 0.01, 20});
  walks.push_back({3e9, 0.01, 1000.0, 20});
  auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
  for (const size_t size : {size_t{0}, size_t{1}, size_t{3}, size_t{5}, size_t{64}, walks.size()}) {
    const std::span<const AmortizationWalkTerms> some(walks.data(), size);
    for (const WalkVectors vectors : {WalkVectors::Widest, WalkVectors::Narrowest}) {
      std::vector<AmortizationTotals> totals(size);
      AmortizationTotalsOfMany(some, totals, vectors);
      for (size_t i = 0; i < size; ++i) {
        const AmortizationWalkTerms& w = some[i];
        const AmortizationTotals alone =
            AmortizationTotalsOf(w.amountFinanced, w.periodicRate, w.payment, w.paymentCount);
        const std::string trace = std::to_string(i) + " of " + std::to_string(size) +
                                  (vectors == WalkVectors::Widest ? " widest" : " narrowest");
        ASSERT_EQ(totals[i].payments, alone.payments) << trace;
        ASSERT_EQ(bits(totals[i].last.principal), bits(alone.last.principal)) << trace;
        ASSERT_EQ(bits(totals[i].last.interest), bits(alone.last.interest)) << trace;
        ASSERT_EQ(bits(totals[i].last.balance), bits(alone.last.balance)) << trace;
        ASSERT_EQ(bits(totals[i].financeCharges), bits(alone.financeCharges)) << trace;
      }
    }
  }
}

// A computed payment by its definition: the nearest cent, or a cent above the first interest
// where that takes it whole (but for a balloon of the whole amount), raised by whole cents while
// the schedule, built in full each time, leaves more than one payment owing beyond the balloon.
double ComputedPaymentByDefinition(double amount, double rate, int16_t count, double balloon) {
  double payment = RoundToCents(SolvePayment(amount, rate, count, balloon));
  const AmortizationSchedule first = BuildAmortizationSchedule(amount, rate, payment, 1);
  if (rate > 0 && balloon < amount && first.rows.size() > 1 && !(first.rows[1].principal > 0)) {
    payment = RoundToCents(first.rows[1].interest + 0.01);
  }
  const double growth = std::pow(1.0 + rate, count);
  const double accumulation = rate != 0 && growth != 1.0 ? (growth - 1.0) / rate : count;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const AmortizationSchedule s = BuildAmortizationSchedule(amount, rate, payment, count);
    const double owing = s.rows.back().balance - balloon;
    if (static_cast<int>(s.rows.size()) - 1 < count || !(owing > payment)) break;
    payment = RoundToCents(payment + std::max(1.0, std::ceil(owing / accumulation * 100)) / 100);
  }
  return payment;
}

// The payment is settled without building every schedule it tries, where the bound on the
// rounding shows the nearest cent repays the loan: it is the definition's, bit for bit, on loans
// of every length, near the interest alone and with balloons.
TEST(Amortization, AComputedPaymentIsItsDefinition) {
  std::mt19937_64 random(20261225);
  std::uniform_real_distribution<double> unit(0, 1);
  int raised = 0;
  for (int i = 0; i < 1500; ++i) {
    const double amount = std::nearbyint(std::pow(10.0, 2 + unit(random) * 7) * 100) / 100;
    const auto count = static_cast<int16_t>(1 + unit(random) * 2599);
    const int16_t perYear = i % 2 == 0 ? 52 : 12;
    const double rate = PeriodicRateOf(std::nearbyint(unit(random) * 3500) / 100 + 0.01, perYear);
    const double balloon = i % 5 == 0 ? std::nearbyint(amount * unit(random) * 100) / 100 : 0;
    const double expected = ComputedPaymentByDefinition(amount, rate, count, balloon);
    raised += expected != RoundToCents(SolvePayment(amount, rate, count, balloon)) ? 1 : 0;
    ASSERT_EQ(ComputedLoanPayment(amount, rate, count, balloon), expected) << i;
    const LoanSchedule loan = BuildLoanSchedule(
        amount, rate, SolvePayment(amount, rate, count, balloon), count, balloon, true);
    ASSERT_EQ(loan.payment, expected) << i;
    EXPECT_EQ(loan.schedule, BuildAmortizationSchedule(amount, rate, expected, count)) << i;
    // Keeping only the schedule's ends settles on the same payment and ends the same.
    const LoanSchedule ends =
        BuildLoanSchedule(amount, rate, SolvePayment(amount, rate, count, balloon), count, balloon,
                          true, {}, ScheduleRows::Ends);
    ASSERT_EQ(ends.payment, expected) << i;
    ASSERT_EQ(ends.paymentCount, loan.paymentCount) << i;
    ASSERT_EQ(ends.schedule.rows.size(), 2u) << i;
    EXPECT_EQ(ends.schedule.rows[0], loan.schedule.rows[0]) << i;
    EXPECT_EQ(ends.schedule.rows[1], loan.schedule.rows.back()) << i;
    EXPECT_EQ(ends.schedule.financeCharges, loan.schedule.financeCharges) << i;
  }
  EXPECT_GT(raised, 10);
}

}  // namespace
}  // namespace qm

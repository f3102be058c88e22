/*
 * Checks the annual rate worked out from dated cash flows, where an advance is negative and a
 * payment positive. The date helpers build each flow list, the rate function turns it into a
 * rounded percent, an exact percent, a unit-period and a regularity verdict, and the tests compare
 * these with known answers. The counting of time between two dates is also tested by itself, and
 * so is the tolerance for a disclosed rate, which is wider for an irregular transaction than for a
 * regular one. The table of examples serves two tests, one of which takes its first entry by
 * index.
 */
#include "finance/dated_flows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

using Flows = std::vector<DatedFlow>;
using Kind = UnitPeriod::Kind;

CalendarDate Day(int year, int month, int day) {
  return CalendarDate{year, month, day};
}

// Counts months from year 0 so that a carry over the year end needs no special case, then cuts the
// day back to the month's last: January 31 plus one month is February 28, or 29 in a leap year.
CalendarDate AddMonths(CalendarDate date, int months) {
  const int index = date.year * 12 + date.month - 1 + months;
  date.year = index / 12;
  date.month = index % 12 + 1;
  date.day = std::min(date.day, LastDayOfMonth(date.month, date.year));
  return date;
}

// Steps a day at a time, so month lengths and leap years come from LastDayOfMonth alone. A count
// of zero returns the date unchanged.
CalendarDate AddDays(CalendarDate date, int days) {
  for (; days > 0; --days) {
    if (++date.day > LastDayOfMonth(date.month, date.year)) {
      date.day = 1;
      if (++date.month > 12) date.month = 1, ++date.year;
    }
  }
  return date;
}

// `count` payments of `amount`, the first on `first`, each `months` months (or `days` days)
// after the one before.
void Add(Flows& flows, int count, double amount, CalendarDate first, int months, int days = 0) {
  for (int k = 0; k < count; ++k) {
    // Each date is counted from the first, not from the one before, so a day cut back in a short
    // month returns in the next: from January 31 come February 28 and then March 31. When days is
    // above zero, months is ignored.
    flows.push_back({days > 0 ? AddDays(first, k * days) : AddMonths(first, k * months), amount});
  }
}

struct Example {
  std::string name;
  Flows flows;
  // Compared for equality with the rounded percent, so it must be written to the hundredth.
  double apr;
  UnitPeriod unit;
  bool regular;
};

std::vector<Example> PublishedExamples() {
  std::vector<Example> examples;
  // Takes the advance as a positive amount and stores it negated as the first flow; the callback
  // then appends the payments after it.
  const auto example = [&](std::string name, double advance, CalendarDate made, double apr,
                           UnitPeriod unit, bool regular, auto payments) {
    Flows flows{{made, -advance}};
    payments(flows);
    examples.push_back({std::move(name), std::move(flows), apr, unit, regular});
  };
  // The last figure is how many such units make a year: 12 for one month, 4 for three months, 13
  // for four weeks.
  const UnitPeriod month{Kind::Months, 1, 12.0};
  // Must stay first: the Regularity test takes this entry by index and relies on its 9.69 and on
  // its being regular.
  example("(1)(i)", 5000, Day(1978, 1, 10), 9.69, month, true,
          [](Flows& f) { Add(f, 24, 230.00, Day(1978, 2, 10), 1); });
  example("(1)(ii)", 6000, Day(1978, 2, 10), 11.82, month, true,
          [](Flows& f) { Add(f, 36, 200.00, Day(1978, 4, 1), 1); });
  // Twice-monthly payments are made of two monthly series, so these flows are not in date order:
  // all the 1sts come before all the 16ths.
  example("(1)(iii)", 5000, Day(1978, 2, 23), 10.34, UnitPeriod{Kind::Semimonth, 1, 24.0}, true,
          [](Flows& f) {
            Add(f, 12, 219.17, Day(1978, 3, 1), 1);
            Add(f, 12, 219.17, Day(1978, 3, 16), 1);
          });
  example("(1)(iv)", 10000, Day(1978, 5, 23), 8.97, UnitPeriod{Kind::Months, 3, 4.0}, true,
          [](Flows& f) { Add(f, 40, 385.00, Day(1978, 10, 1), 3); });
  example("(1)(v)", 500, Day(1978, 3, 20), 14.96, UnitPeriod{Kind::Weeks, 1, 52.0}, true,
          [](Flows& f) { Add(f, 30, 17.60, Day(1978, 4, 21), 0, 7); });
  // A first payment that differs from the rest still leaves the transaction regular, as does a
  // different last one in the examples after it.
  example("(2)(i)", 5000, Day(1978, 1, 10), 10.08, month, true, [](Flows& f) {
    f.push_back({Day(1978, 2, 10), 250.00});
    Add(f, 23, 230.00, Day(1978, 3, 10), 1);
  });
  example("(2)(ii)", 400, Day(1978, 3, 18), 28.50, UnitPeriod{Kind::Weeks, 4, 13.0}, true,
          [](Flows& f) {
            f.push_back({Day(1978, 4, 20), 39.50});
            Add(f, 11, 38.31, Day(1978, 5, 18), 0, 28);
          });
  example("(3)(i)", 5000, Day(1978, 1, 10), 10.50, month, true, [](Flows& f) {
    Add(f, 23, 230.00, Day(1978, 2, 10), 1);
    f.push_back({Day(1980, 1, 10), 280.00});
  });
  example("(3)(ii)", 200, Day(1978, 4, 3), 12.22, UnitPeriod{Kind::Weeks, 2, 26.0}, true,
          [](Flows& f) {
            Add(f, 19, 9.50, Day(1978, 4, 11), 0, 14);
            // The 19 payments end 18 fortnights after April 11, so 19 * 14 days puts the final one
            // a fortnight later.
            f.push_back({AddDays(Day(1978, 4, 11), 19 * 14), 30.00});
          });
  example("(4)(i)", 5000, Day(1978, 1, 10), 10.90, month, true, [](Flows& f) {
    f.push_back({Day(1978, 2, 10), 250.00});
    Add(f, 22, 230.00, Day(1978, 3, 10), 1);
    f.push_back({Day(1980, 1, 10), 280.00});
  });
  example("(4)(ii)", 8000, Day(1978, 1, 10), 7.30, UnitPeriod{Kind::Months, 2, 6.0}, true,
          [](Flows& f) {
            f.push_back({Day(1978, 3, 1), 449.36});
            Add(f, 18, 465.00, Day(1978, 5, 1), 2);
            f.push_back({Day(1981, 5, 1), 200.00});
          });
  // Less than one unit-period, so interest is simple over the fraction: 8 % for 255 of 365 days is
  // 8 * 365 / 255, or 11.45 % a year.
  example("(5)(i)", 1000, Day(1978, 1, 3), 11.45, UnitPeriod{Kind::Year, 1, 1.0}, true,
          [](Flows& f) {
            f.push_back({Day(1978, 9, 15), 1080.00});
          });
  return examples;
}

TEST(TransactionApr, PublishedExamplesToTheHundredth) {
  for (const Example& example : PublishedExamples()) {
    SCOPED_TRACE(example.name);
    const auto apr = TransactionAnnualRate(example.flows);
    ASSERT_TRUE(apr.ok()) << apr.error().reason;
    EXPECT_EQ(apr->percent, example.apr) << apr->exactPercent;
    EXPECT_EQ(apr->unit, example.unit) << UnitPeriodText(apr->unit);
    EXPECT_EQ(apr->regularity.regular, example.regular) << apr->regularity.reason;
  }
}

TEST(TransactionApr, ASinglePaymentIsMeasuredOverItsTerm) {
  struct Case {
    Flows flows;
    UnitPeriod unit;
    double apr;
  };
  // In the last case the direction of counting matters: back from March 15, 2028 the odd days fall
  // in 2027 and number 73, while forward from January 1, 2028 they would take in February 29 and
  // number 74.
  const Case cases[] = {
      // Six whole months: the term is the unit-period, 6 % of it twice a year.
      {{{Day(2027, 1, 1), -1000.0}, {Day(2027, 7, 1), 1060.0}},
       UnitPeriod{Kind::Months, 6, 2.0},
       12.00},
      // Two years: counted in years, 10 % compounded once a year.
      {{{Day(2027, 1, 1), -1000.0}, {Day(2029, 1, 1), 1210.0}},
       UnitPeriod{Kind::Year, 1, 1.0},
       10.00},
      // A year and 73 days, counted back from the payment: a whole year and a fifth of one.
      {{{Day(2027, 1, 1), -1000.0}, {Day(2028, 3, 15), 1100.0 * 1.02}},
       UnitPeriod{Kind::Year, 1, 1.0},
       10.00},
  };
  for (const Case& c : cases) {
    const auto apr = TransactionAnnualRate(c.flows);
    ASSERT_TRUE(apr.ok());
    EXPECT_EQ(apr->unit, c.unit) << UnitPeriodText(apr->unit);
    EXPECT_NEAR(apr->exactPercent, c.apr, 1e-9);
  }
}

TEST(TransactionApr, TheRateIsSolvedToFullPrecision) {
  // 10000 at 1 % a month over 60 months: 59 payments of 222.44 and a final 222.80.
  Flows flows{{Day(2027, 1, 1), -10000.0}};
  Add(flows, 59, 222.44, Day(2027, 2, 1), 1);
  flows.push_back({Day(2032, 1, 1), 222.80});
  const auto apr = TransactionAnnualRate(flows);
  ASSERT_TRUE(apr.ok());
  EXPECT_NEAR(apr->exactPercent, 11.99999, 0.000005);
  EXPECT_EQ(apr->percent, 12.00);
  double worth = 0.0, discount = 1.0;
  // Starts past the advance and divides the discount once per flow, which holds only because the
  // payments are in order and exactly one month apart.
  for (size_t k = 1; k < flows.size(); ++k)
    worth += flows[k].amount * (discount /= 1 + apr->unitRate);
  // A tight check on the unit rate: an error of 1e-12 in it would move this sum by roughly 2.7e-7.
  EXPECT_NEAR(worth, 10000.0, 1e-8);
}

TEST(FlowTimes, CountedBackwardFromEachDate) {
  struct Case {
    CalendarDate start, date;
    UnitPeriod unit;
    int periods;
    double fraction;
  };
  const UnitPeriod month{Kind::Months, 1, 12.0};
  // In the first case, one month back from April 1 is March 1, and another would pass February 10;
  // the 19 days left count as 19/30 of a month. In the second, a quarter back is July 1, leaving
  // one month and 9 days, as a share of three months.
  const Case cases[] = {
      {Day(1978, 2, 10), Day(1978, 4, 1), month, 1, 19.0 / 30},
      {Day(1978, 5, 23), Day(1978, 10, 1), UnitPeriod{Kind::Months, 3, 4.0}, 1, (1 + 9.0 / 30) / 3},
      {Day(1978, 2, 23), Day(1978, 3, 16), UnitPeriod{Kind::Semimonth, 1, 24.0}, 1, 6.0 / 15},
      {Day(1978, 3, 20), Day(1978, 4, 21), UnitPeriod{Kind::Weeks, 1, 52.0}, 4, 4.0 / 7},
      {Day(1978, 1, 3), Day(1978, 9, 15), UnitPeriod{Kind::Year, 1, 1.0}, 0, 255.0 / 365},
      // A month-end series keeps to month ends; one on the 30th uses February's last day.
      {Day(2027, 1, 31), Day(2027, 4, 30), month, 3, 0.0},
      {Day(2027, 1, 30), Day(2027, 2, 28), month, 1, 0.0},
      {Day(2027, 1, 31), Day(2027, 2, 28), month, 1, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DateText(c.date));
    const FlowTime time = TimeOfFlow(c.start, c.date, c.unit, c.start.day);
    EXPECT_EQ(time.periods, c.periods);
    EXPECT_NEAR(time.fraction, c.fraction, 1e-12);
  }
}

TEST(TransactionApr, Regularity) {
  // Each list breaks one rule only: here the payments are equal and monthly but the money goes out
  // twice, the next skips August, and the last changes its amount without a gap.
  Flows twoAdvances{{Day(2027, 1, 1), -500.0}, {Day(2027, 1, 15), -500.0}};
  Add(twoAdvances, 12, 90.0, Day(2027, 2, 1), 1);
  Flows skipped{{Day(2027, 1, 1), -1000.0}};
  Add(skipped, 6, 90.0, Day(2027, 2, 1), 1);
  Add(skipped, 6, 90.0, Day(2027, 9, 1), 1);
  Flows uneven{{Day(2027, 1, 1), -1000.0}};
  Add(uneven, 6, 80.0, Day(2027, 2, 1), 1);
  Add(uneven, 6, 100.0, Day(2027, 8, 1), 1);
  const std::pair<Flows, std::string> cases[] = {{twoAdvances, "multiple advances"},
                                                 {skipped, "irregular payment periods"},
                                                 {uneven, "irregular payment amounts"}};
  for (const auto& [flows, reason] : cases) {
    const auto apr = TransactionAnnualRate(flows);
    ASSERT_TRUE(apr.ok());
    EXPECT_FALSE(apr->regularity.regular);
    EXPECT_EQ(apr->regularity.reason, reason);
    // Irregular: a quarter of a point either way is accurate, a little more is not.
    EXPECT_TRUE(DisclosedAprAccurate(*apr, apr->exactPercent + 0.25));
    EXPECT_TRUE(DisclosedAprAccurate(*apr, apr->exactPercent - 0.2));
    EXPECT_FALSE(DisclosedAprAccurate(*apr, apr->exactPercent + 0.26));
  }
  const auto regular = TransactionAnnualRate(PublishedExamples()[0].flows);
  ASSERT_TRUE(regular.ok());
  // 9.81 and 9.82 lie on either side of an eighth of a point from 9.69, half the room given to the
  // irregular transactions above.
  EXPECT_TRUE(DisclosedAprAccurate(*regular, 9.69 + 0.12));
  EXPECT_FALSE(DisclosedAprAccurate(*regular, 9.69 + 0.13));
}

TEST(TransactionApr, Refusals) {
  // No advance, no payment, and a payment received before the advance. The last takes in 110
  // against 100, so its total alone would not rule it out.
  const Flows cases[] = {
      {{Day(2027, 1, 1), 100.0}},
      {{Day(2027, 1, 1), -100.0}},
      {{Day(2027, 1, 1), 50.0}, {Day(2027, 2, 1), -100.0}, {Day(2027, 3, 1), 60.0}},
  };
  for (const Flows& flows : cases) EXPECT_FALSE(TransactionAnnualRate(flows).ok());
}

}  // namespace
}  // namespace qm

/*
 * Pins the loan comparison down from its parts to the whole: the rate of a row, the payment of a
 * cell, the rule of each field, the order of refusals and the finished grid. CompareLoans takes
 * one ComparisonTerms and gives either a ComparisonGrid or a ComparisonRefusal naming the field at
 * fault. Terms builds a loan that is accepted as it stands, so a refusal comes from the figures a
 * case changes. A payment too large to show is not a refusal: the grid comes back with the cell it
 * stopped at.
 */
#include "finance/comparison.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qm {
namespace {

TEST(Comparison, RowRatesAndCellPayments) {
  // Rows are a quarter of a point apart and row 7 holds the entered rate: row 0 is 12 - 7 x 0.25 =
  // 10.25 and row 15 is 12 + 8 x 0.25 = 14.
  EXPECT_FLOAT_EQ(ComparisonRowRate(12, 0), 10.25f);
  EXPECT_FLOAT_EQ(ComparisonRowRate(12, 7), 12.0f);
  EXPECT_FLOAT_EQ(ComparisonRowRate(12, 15), 14.0f);
  struct Case {
    double annualRatePercent, amount;
    int16_t periodsPerYear, count;
    double balloon, payment;
  };
  const Case cases[] = {
      {12, 10000, 12, 60, 0, 222.44},
      {0, 10000, 12, 60, 1000, 150.00},  // no interest: the amount less the balloon evenly
      {0.25, 1000, 12, 3, 0, 333.47},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.annualRatePercent);
    // The expected payments are whole cents compared as doubles, so ComparisonPayment must round
    // its result itself: 222.4445 has to come back as 222.44. A rate of 0 cannot go through the
    // annuity formula, which would divide by 0; the payment is (10000 - 1000) / 60 = 150.
    EXPECT_DOUBLE_EQ(
        ComparisonPayment(c.amount, PeriodicRateOf(c.annualRatePercent, c.periodsPerYear), c.count,
                          c.balloon),
        c.payment);
  }
}

// 1000 at 10 percent for 5 years, monthly, with one figure changed.
ComparisonTerms Terms(void (*change)(ComparisonTerms&)) {
  ComparisonTerms terms;
  terms.amount = 1000;
  terms.rate = 10;
  terms.years = 5;
  // Runs last, so that a case can overwrite the base figures as well as the defaults. As change is
  // a plain function pointer, the lambdas passed in cannot capture.
  change(terms);
  return terms;
}

TEST(Comparison, EachFieldsRuleAtItsEdges) {
  constexpr auto kAmount = LoanField::Amount;
  constexpr auto kPoints = LoanField::Points;
  constexpr auto kFees = LoanField::Fees;
  constexpr auto kRate = LoanField::Rate;
  constexpr auto kTerm = LoanField::Term;
  constexpr auto kBalloon = LoanField::Balloon;
  // Shared by amount, fees and balloon. The fit is on the size of the figure whatever its sign:
  // fees of -500 are taken and fees of -100000000000 get this message.
  const std::string tooLarge = "the figure must be at most 99999999999.99";
  const std::string amount = "the amount must be more than 0";
  const std::string points = "the points must be from 0 to 35";
  const std::string rate = "the rate must be more than 0 and 35 or less";
  const std::string term = "the term must be from 0.0192 to 50 years and from 1 to 2600 payments";
  const std::string balloon = "the balloon must not be more than the amount financed";
  const std::string nothing = "the fees leave an amount financed of 0 or less";
  struct Case {
    std::string name;
    ComparisonTerms terms;
    std::optional<LoanField> field;  // nothing: the grid is worked out
    std::string message;
  };
  const Case cases[] = {
      {"amount 0", Terms([](ComparisonTerms& t) { t.amount = 0; }), kAmount, amount},
      {"negative amount", Terms([](ComparisonTerms& t) { t.amount = -5; }), kAmount, amount},
      {"largest amount", Terms([](ComparisonTerms& t) { t.amount = 99999999999.99; }), {}, ""},
      {"amount past the largest", Terms([](ComparisonTerms& t) { t.amount = 100000000000; }),
       kAmount, tooLarge},
      {"points 35", Terms([](ComparisonTerms& t) { t.points = 35; }), {}, ""},
      {"points 35.5", Terms([](ComparisonTerms& t) { t.points = 35.5; }), kPoints, points},
      {"points -1", Terms([](ComparisonTerms& t) { t.points = -1; }), kPoints, points},
      {"negative fees", Terms([](ComparisonTerms& t) { t.fees = -500; }), {}, ""},
      {"fees past the largest", Terms([](ComparisonTerms& t) { t.fees = -100000000000; }), kFees,
       tooLarge},
      {"rate 35", Terms([](ComparisonTerms& t) { t.rate = 35; }), {}, ""},
      {"rate 35.01", Terms([](ComparisonTerms& t) { t.rate = 35.01; }), kRate, rate},
      {"rate 0", Terms([](ComparisonTerms& t) { t.rate = 0; }), kRate, rate},
      {"rate -2", Terms([](ComparisonTerms& t) { t.rate = -2; }), kRate, rate},
      {"term 0.01", Terms([](ComparisonTerms& t) { t.years = 0.01; }), kTerm, term},
      {"term 50.1", Terms([](ComparisonTerms& t) { t.years = 50.1; }), kTerm, term},
      {"0.02 years yearly has no payment", Terms([](ComparisonTerms& t) {
         // 1 x 0.02 rounds to 0 payments, so the term is refused although 0.02 years is above the
         // lower bound of 0.0192.
         t.periodsPerYear = 1;
         t.years = 0.02;
       }),
       kTerm, term},
      {"0.0192 years weekly is one payment",
       Terms([](ComparisonTerms& t) {
         // 52 x 0.0192 = 0.9984, which rounds to 1 payment, so the shortest term is still taken.
         t.periodsPerYear = 52;
         t.years = 0.0192;
       }),
       {},
       ""},
      {"50 years weekly is 2600 payments",
       Terms([](ComparisonTerms& t) {
         t.periodsPerYear = 52;
         t.years = 50;
       }),
       {},
       ""},
      {"balloon equal to the amount", Terms([](ComparisonTerms& t) { t.balloon = 1000; }), {}, ""},
      {"balloon a cent above", Terms([](ComparisonTerms& t) { t.balloon = 1000.01; }), kBalloon,
       balloon},
      {"negative balloon", Terms([](ComparisonTerms& t) { t.balloon = -100; }), {}, ""},
      // 2 points on 10000 with 100 fees finance 10300, as the specific loan does.
      {"balloon equal to the amount financed with points",
       Terms([](ComparisonTerms& t) {
         t.amount = 10000;
         t.points = 2;
         t.fees = 100;
         t.balloon = 10300;
       }),
       {},
       ""},
      {"balloon a cent above the amount financed with points", Terms([](ComparisonTerms& t) {
         // The limit is the amount financed and not the 10000 entered, and it holds to the cent:
         // 10300 is taken and 10300.01 refused.
         t.amount = 10000;
         t.points = 2;
         t.fees = 100;
         t.balloon = 10300.01;
       }),
       kBalloon, balloon},
      {"fees that leave nothing financed", Terms([](ComparisonTerms& t) { t.fees = -1000; }), kFees,
       nothing},
      {"fees that leave a cent financed",
       Terms([](ComparisonTerms& t) { t.fees = -999.99; }),
       {},
       ""},
      {"balloon past the largest", Terms([](ComparisonTerms& t) { t.balloon = -100000000000; }),
       kBalloon, tooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<ComparisonGrid, ComparisonRefusal> grid = CompareLoans(c.terms);
    ASSERT_EQ(grid.ok(), !c.field);
    if (!c.field) continue;
    EXPECT_EQ(grid.error().field, *c.field);
    EXPECT_EQ(grid.error().message, c.message);
    // The screen's check of the one field refuses it alike.
    const std::optional<ComparisonRefusal> own = RefusalOfComparisonField(c.terms, *c.field);
    // The fees and balloon rules depend on the amount financed, so this check is given the whole
    // terms even though it judges one field.
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->message, c.message);
  }
}

TEST(Comparison, EveryMoneyFigureFitsBeforeAnyRule) {
  // Each refusal names the first figure in this order: the money figures' fit, then the fields.
  ComparisonTerms terms;  // amount, rate and term all refused by their rules
  // Both figures are too large, so the answer shows which is looked at first. Each step below then
  // mends just the figure that was named, and the next refusal in the order comes up.
  terms.fees = 100000000000;
  terms.balloon = 100000000000;
  EXPECT_EQ(CompareLoans(terms).error().field, LoanField::Fees);
  terms.fees = 0;
  EXPECT_EQ(CompareLoans(terms).error().field, LoanField::Balloon);
  EXPECT_EQ(CompareLoans(terms).error().message, "the figure must be at most 99999999999.99");
  terms.balloon = 0;
  EXPECT_EQ(CompareLoans(terms).error().field, LoanField::Amount);
  terms.amount = 1000;
  // Rate and term are both still at their refused defaults here, so this also fixes that the rate
  // is judged before the term.
  EXPECT_EQ(CompareLoans(terms).error().field, LoanField::Rate);
  // One field's own check looks at that field alone.
  EXPECT_FALSE(RefusalOfComparisonField(terms, LoanField::Points).has_value());
}

TEST(Comparison, GridAroundTheEnteredLoan) {
  ComparisonTerms terms;
  terms.amount = 10000;
  terms.rate = 12;
  terms.years = 5;
  const Result<ComparisonGrid, ComparisonRefusal> plain = CompareLoans(terms);
  ASSERT_TRUE(plain.ok());
  const ComparisonGrid& g = *plain;
  EXPECT_EQ(g.paymentCount, 60);
  EXPECT_FALSE(g.tooLarge.has_value());
  EXPECT_FLOAT_EQ(g.rates[0], 10.25f);
  EXPECT_FLOAT_EQ(g.rates[kComparisonEnteredRow], 12.0f);
  EXPECT_FLOAT_EQ(g.rates[15], 14.0f);
  EXPECT_DOUBLE_EQ(g.periodicRateFractions[kComparisonEnteredRow], PeriodicRateOf(12, 12));
  // Seven columns, 5 percent of 10000 apart, with the entered loan in the fourth: 10000 - 3 x 500
  // = 8500 up to 11500.
  const double headings[] = {8500, 9000, 9500, 10000, 10500, 11000, 11500};
  // Each cell is worked out from its own amount and rounded once. Scaling the rounded 222.44 by
  // 1.05 would give 233.56, but the fifth column is 233.57.
  const double entered[] = {189.08, 200.20, 211.32, 222.44, 233.57, 244.69, 255.81};
  for (size_t c = 0; c < 7; ++c) {
    EXPECT_DOUBLE_EQ(g.amounts[c], headings[c]) << c;
    EXPECT_DOUBLE_EQ(g.headings[c], headings[c]) << c;
    EXPECT_DOUBLE_EQ(g.payments[kComparisonEnteredRow][c], entered[c]) << c;
  }
  EXPECT_DOUBLE_EQ(g.payments[0][0], 181.65);
  EXPECT_DOUBLE_EQ(g.payments[0][6], 245.76);
  EXPECT_DOUBLE_EQ(g.payments[15][6], 267.58);

  // 2 points and 100 fees: the columns centre on the amount financed, a step of the net amount
  // apart; the headings round it to whole units.
  terms.points = 2;
  terms.fees = 100;
  const Result<ComparisonGrid, ComparisonRefusal> fees = CompareLoans(terms);
  ASSERT_TRUE(fees.ok());
  // The amount financed is 10000 + 200 + 100 = 10300 and the step stays 500, not 5 percent of
  // 10300, so the first column is 10300 - 1500 = 8800.
  const double feeHeadings[] = {8800, 9300, 9800, 10300, 10800, 11300, 11800};
  for (size_t c = 0; c < 7; ++c) EXPECT_DOUBLE_EQ(fees->headings[c], feeHeadings[c]) << c;
  EXPECT_NEAR(fees->amounts[3], 10300, 0.001);
  EXPECT_DOUBLE_EQ(fees->payments[7][3], 229.12);
  EXPECT_DOUBLE_EQ(fees->payments[0][0], 188.06);
}

TEST(Comparison, GridStopsAtThePaymentTooLargeToShow) {
  struct Case {
    std::string name;
    ComparisonTerms terms;
    ComparisonCell stop;
    double payment;  // of the cell it stops at
  };
  // The entered rates put row 0 at 1.75 - 1.75 = 0 and 20 - 1.75 = 18.25 percent. In the second
  // case the first column is 850000, so its one payment without interest is 850000 - 1000000 =
  // -150000: a negative payment stops the grid by its size too.
  const Case cases[] = {
      // Yearly, one payment, row 0 at zero rate: each payment is its column's amount, and
      // 99999.995 rounds to 100000.00 in the fourth column.
      {"rounds up to the limit", {1, 100000, 0, -.005, 1.75, 1, 0}, {0, 3}, 100000.00},
      // A balloon equal to the amount: the first column repays -150000.
      {"large negative", {1, 1000000, 0, 0, 1.75, 1, 1000000}, {0, 0}, -150000.00},
      {"monthly at 18.25", {12, 9000000, 0, 0, 20, 1, 0}, {0, 0}, 702262.45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<ComparisonGrid, ComparisonRefusal> grid = CompareLoans(c.terms);
    ASSERT_TRUE(grid.ok());
    // The result is still ok(): the stop is reported inside the grid, along with the payment of
    // the cell that caused it.
    ASSERT_TRUE(grid->tooLarge.has_value());
    EXPECT_EQ(grid->tooLarge->row, c.stop.row);
    EXPECT_EQ(grid->tooLarge->column, c.stop.column);
    const auto row = static_cast<size_t>(c.stop.row);
    const auto column = static_cast<size_t>(c.stop.column);
    EXPECT_DOUBLE_EQ(grid->payments[row][column], c.payment);
    for (size_t before = 0; before < column; ++before) {
      EXPECT_LT(grid->payments[row][before], kLargestComparisonPayment);
    }
    EXPECT_EQ(grid->payments[15][6], 0);  // not worked out
  }
}

}  // namespace
}  // namespace qm

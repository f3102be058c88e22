/*
 * Checks that a loan's terms solve to the expected figure, summary and list of payments, or to a
 * refusal naming a field and a rule. Tables of terms go through SolveLoan row by row, with a
 * scoped trace naming the row that fails. The last two tests compare results instead of listing
 * them: random loans solved in steps with their walks made together, or solved keeping just the
 * first and last schedule rows, must equal the same loans solved the usual way. Tests share no
 * state, and each random generator is local with a fixed seed.
 */
#include "finance/loan_solution.h"
#include "support/loan_terms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace qm {
namespace {

using Reason = LoanRefusal::Reason;
// Stands for a figure left blank, so that a table row shows at a glance which figure is to be
// solved.
constexpr std::nullopt_t kEmpty = std::nullopt;

// Puts the frequency last with a default, so a row lists amount, rate, years and payment. The
// payment has no default: a row must say kEmpty to have it computed.
LoanTerms Terms(std::optional<double> amount, std::optional<double> rate,
                std::optional<double> years, std::optional<double> payment,
                Frequency frequency = Frequency::Monthly) {
  return LoanTermsOf(frequency, amount, rate, years, payment);
}

// Each row gives the terms and the solved loan. An expected figure of NAN means that the row makes
// no claim about it, and the loop skips that check.
TEST(SolveLoan, FiguresAsTheScreensGiveThem) {
  struct Case {
    const char* name;
    LoanTerms terms;
    SolvedFigure solved;
    double amountFinanced;
    float annualRatePercent;
    int16_t count;
    double payment, lastPayment;
    float apr;
  };
  // The fees are borrowed too: 10000 + 200 = 10200 is financed at 12 percent. The APR is higher,
  // 12.88, because the same payments are measured against the 10000 without the fees.
  LoanTerms fees = Terms(10000, 12, 5, kEmpty);
  fees.fees = 200;
  // Two points on 10000 add 200, so the rate sought is the one at which 60 payments of 222.44
  // repay 10200. That is 11.13 percent, against 11.99 when the same payments repay 10000.
  LoanTerms points = Terms(10000, kEmpty, 5, 222.44);
  points.points = 2;
  LoanTerms balloon = Terms(10000, 9.5, 5, kEmpty);
  balloon.balloon = 4000;
  const Case cases[] = {
      {"the payment", Terms(10000, 12, 5, kEmpty), SolvedFigure::Payment, 10000, 12, 60, 222.44,
       222.80, 12.00f},
      {"200 of fees financed", fees, SolvedFigure::Payment, 10200, 12, 60, 226.89, 227.17, 12.88f},
      {"the amount", Terms(kEmpty, 12, 5, 222.44), SolvedFigure::Amount, 9999.80, 12, 60, 222.44,
       NAN, NAN},
      {"the term", Terms(10000, 12, kEmpty, 222.44), SolvedFigure::Term, 10000, 12, 60, 222.44,
       222.80, 12.00f},
      // The least payment whose first principal is a cent: the cent-rounded schedule takes a
      // few more payments than the closed form's 926.
      {"the term at a cent above the interest", Terms(10000, 12, kEmpty, 100.01),
       SolvedFigure::Term, 10000, 12, 932, 100.01, 167.94, NAN},
      // The rate is the search's; the APR that of the schedule's payments, 11.9991 to the
      // hundredth.
      {"the rate", Terms(10000, kEmpty, 5, 222.44), SolvedFigure::Rate, 10000, 11.99f, 60, 222.44,
       NAN, 12.00f},
      // 5000 repaid by 24 monthly payments of 230 (the last 230.02): the APR 9.686 to the
      // hundredth, the rate the search's.
      {"the rate of 24 payments of 230", Terms(5000, kEmpty, 2, 230), SolvedFigure::Rate, 5000,
       9.68f, 24, 230, 230.02, 9.69f},
      {"the rate repays the amount financed", points, SolvedFigure::Rate, 10200, 11.13f, 60, 222.44,
       NAN, NAN},
      {"one payment", Terms(10000, kEmpty, 0.0833, 10120), SolvedFigure::Rate, 10000, 14.40f, 1,
       10120, NAN, 14.40f},
      {"a fee-free balloon: the APR of its payments and balloon", balloon, SolvedFigure::Payment,
       10000, 9.5, 60, NAN, NAN, 9.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = SolveLoan(c.terms);
    // An ASSERT, not an EXPECT: it leaves the test on a refusal, before the result is dereferenced
    // below.
    ASSERT_TRUE(result.ok()) << result.error().message;
    const SolvedLoan& loan = *result;
    EXPECT_EQ(loan.solved, c.solved);
    EXPECT_NEAR(loan.amountFinanced, c.amountFinanced, 1e-9);
    EXPECT_NEAR(loan.annualRatePercent, c.annualRatePercent, 1e-5);
    EXPECT_EQ(loan.paymentCount, c.count);
    // NAN is not near any number, itself included, so without this guard a row that leaves the
    // figure open would fail.
    if (!std::isnan(c.payment)) {
      EXPECT_NEAR(loan.payment, c.payment, 1e-9);
    }
    if (!std::isnan(c.lastPayment)) {
      EXPECT_NEAR(loan.summary.lastPayment, c.lastPayment, 1e-9);
    }
    if (!std::isnan(c.apr)) {
      EXPECT_NEAR(loan.summary.aprPercent, c.apr, 1e-5);
    }
    // The schedule holds one row more than there are payments: row 0 stands before the first
    // payment, and row k is the state after payment k.
    EXPECT_EQ(loan.schedule.rows.size(), static_cast<size_t>(c.count) + 1);
    // Ties the totals together without a figure of its own in the table. With the fees of 200,
    // 10200 financed + 3413.68 of charges = 13613.68 paid.
    EXPECT_NEAR(loan.summary.totalOfPayments, loan.amountFinanced + loan.summary.financeCharges,
                1e-6);
  }
}

TEST(SolveLoan, TheSummaryTotalsAndTheAprLimit) {
  LoanTerms fees = Terms(10000, 12, 5, kEmpty);
  fees.fees = 200;
  const auto loan = SolveLoan(fees);
  ASSERT_TRUE(loan.ok());
  // The charges are the interest on the 10200 financed: 59 x 226.89 + 227.17 = 13613.68, less
  // 10200, is 3413.68. The 200 of fees is part of the amount financed and is not counted here.
  EXPECT_NEAR(loan->summary.financeCharges, 3413.68, 1e-6);
  EXPECT_NEAR(loan->summary.totalOfPayments, 13613.68, 1e-6);
  // 59 and not 60, since the final payment of 227.17 differs from the others.
  EXPECT_EQ(loan->summary.equalPayments, 59);
  EXPECT_FALSE(loan->summary.aprOver);

  // Fees ten times the net amount: the payments' actuarial rate on it is past the limit.
  LoanTerms over = Terms(100, 35, 1, kEmpty);
  // 1100 is financed for a net amount of 100, and the payments start at once to return far more
  // than that 100.
  over.fees = 1000;
  const auto saturated = SolveLoan(over);
  ASSERT_TRUE(saturated.ok());
  // The percentage stops at 200, so it cannot tell a rate of exactly 200 from a higher one. The
  // flag checked next carries that difference.
  EXPECT_FLOAT_EQ(saturated->summary.aprPercent, 200.0f);
  EXPECT_TRUE(saturated->summary.aprOver);
}

// A run is its first period, its count of payments and their amount. Expected runs are compared in
// order, so the position of the final payment or balloon matters as well as its amount.
TEST(SolveLoan, ThePaymentsListTheSchedulesPayments) {
  struct Case {
    const char* name;
    LoanTerms terms;
    ScheduledPayments payments;
  };
  // The payment count stays 60 with a balloon, so the balloon's run starts in period 60 too: 60
  // payments of 157.68, then 3999.79 in the same period. It is a little under 4000 because
  // payments are rounded to the cent.
  LoanTerms balloon = Terms(10000, 9.5, 5, kEmpty);
  balloon.balloon = 4000;
  // A balloon of one cent is smaller than what rounding the payment up gains over the year.
  // Nothing is left for it, so the list has no balloon run and the twelfth payment is just 888.47.
  LoanTerms repaid = Terms(10000, 12, 1, kEmpty);
  repaid.balloon = 0.01;
  const Case cases[] = {
      {"equal payments and a final one",
       Terms(10000, 12, 5, kEmpty),
       {{{1, 59, 222.44}, {60, 1, 222.80}}}},
      {"a balloon due with the last payment", balloon, {{{1, 60, 157.68}, {60, 1, 3999.79}}}},
      {"a balloon the payments repay", repaid, {{{1, 11, 888.49}, {12, 1, 888.47}}}},
      {"a single payment", Terms(10000, kEmpty, 0.0833, 10120), {{{1, 1, 10120}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = SolveLoan(c.terms);
    ASSERT_TRUE(result.ok()) << result.error().message;
    const SolvedLoan& loan = *result;
    // The counts must match before the loop, which indexes the solved runs by the expected ones.
    ASSERT_EQ(loan.payments.runs.size(), c.payments.runs.size());
    for (size_t r = 0; r < c.payments.runs.size(); ++r) {
      EXPECT_EQ(loan.payments.runs[r].firstPeriod, c.payments.runs[r].firstPeriod);
      EXPECT_EQ(loan.payments.runs[r].count, c.payments.runs[r].count);
      EXPECT_NEAR(loan.payments.runs[r].amount, c.payments.runs[r].amount, 1e-9);
    }
    EXPECT_NEAR(TotalOf(loan.payments), loan.summary.totalOfPayments, 1e-6);
    // The screens' list, from the schedule, is the one solved.
    EXPECT_EQ(PaymentsOf(loan), loan.payments);
  }
}

// The screens take a rate of 0 for unknown; the command line asks for a 0 % loan.
TEST(SolveLoan, AZeroRateIsUnknownUnlessItIsKnown) {
  // With the rate of 0 read as unknown, both the rate and the payment are missing, and the loan is
  // refused. Setting the flag leaves the payment as the one unknown.
  LoanTerms zero = Terms(1000, 0, 1, kEmpty);
  EXPECT_TRUE(UnknownsOf(zero).rate);
  EXPECT_FALSE(SolveLoan(zero).ok());
  zero.zeroRateKnown = true;
  EXPECT_FALSE(UnknownsOf(zero).rate);
  // The flag concerns a rate given as 0. A rate left empty remains unknown even with the flag set.
  LoanTerms left = Terms(1000, kEmpty, 1, 90);
  left.zeroRateKnown = true;
  EXPECT_TRUE(UnknownsOf(left).rate);

  struct Case {
    const char* name;
    LoanTerms terms;
    SolvedFigure solved;
    int16_t count;
    double payment, lastPayment;
    float apr;
  };
  // 1250 / 12 rounds to 104.17, and the last payment takes the rest: 1250 - 11 x 104.17 = 104.13.
  // The charges stay 0 at a 0 percent rate, so the cost of the fees shows in the APR alone, 7.60.
  LoanTerms fees = Terms(1200, 0, 1, kEmpty);
  fees.fees = 50;
  // 1000 / 300 is 3.33 payments, which becomes 3. The 100 left over joins the last payment, making
  // it 400, rather than forming a fourth.
  LoanTerms term = Terms(1000, 0, kEmpty, 300);
  const Case cases[] = {
      {"even shares", Terms(1200, 0, 1, kEmpty), SolvedFigure::Payment, 12, 100, 100, 0},
      {"shares rounded to the cent", Terms(1000, 0, 1, kEmpty), SolvedFigure::Payment, 12, 83.33,
       83.37, 0},
      {"fees cost the actuarial rate", fees, SolvedFigure::Payment, 12, 104.17, 104.13, 7.60f},
      {"the amount", Terms(kEmpty, 0, 2, 50), SolvedFigure::Amount, 24, 50, 50, 0},
      {"the term", term, SolvedFigure::Term, 3, 300, 400, 0},
  };
  // Taken by value because the loop sets the flag on the terms, and the table is const.
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    c.terms.zeroRateKnown = true;
    const auto solved = SolveLoan(c.terms);
    ASSERT_TRUE(solved.ok()) << solved.error().message;
    EXPECT_EQ(solved->solved, c.solved);
    EXPECT_EQ(solved->periodicRateFraction, 0.0);
    EXPECT_EQ(solved->paymentCount, c.count);
    EXPECT_DOUBLE_EQ(solved->payment, c.payment);
    EXPECT_DOUBLE_EQ(solved->summary.lastPayment, c.lastPayment);
    EXPECT_EQ(solved->summary.financeCharges, 0.0);
    EXPECT_FLOAT_EQ(solved->summary.aprPercent, c.apr);
  }
}

// An interest-free amount is what its payments add up to, to the cent: a payment held in single
// precision left some a few cents short.
TEST(SolveLoan, AnInterestFreeAmountIsTheSumOfItsPayments) {
  struct Case {
    Frequency frequency;
    double years, payment;
    int16_t count;
    double amount;
  };
  // The years turn into a whole count of payments: 9.08 years of 24 payments is 217.92, which
  // becomes 218, and 218 x 3210.95 = 699987.10. The last row has the smallest payment, one cent,
  // over the full 2600 payments.
  const Case cases[] = {
      {Frequency::SemiMonthly, 9.08, 3210.95, 218, 699987.10},
      {Frequency::Weekly, 18.75, 59304.23, 975, 57821624.25},
      {Frequency::BiWeekly, 20.0 / 26, 88280.13, 20, 1765602.60},
      {Frequency::Monthly, 220.0 / 12, 37974.49, 220, 8354387.80},
      {Frequency::Yearly, 10, 32777.38, 10, 327773.80},
      {Frequency::Weekly, 50, 0.01, 2600, 26},
  };
  for (const Case& c : cases) {
    LoanTerms terms = Terms(kEmpty, 0, c.years, c.payment, c.frequency);
    terms.zeroRateKnown = true;
    SCOPED_TRACE(std::to_string(c.count) + " payments of " + std::to_string(c.payment));
    const auto solved = SolveLoan(terms);
    ASSERT_TRUE(solved.ok()) << solved.error().message;
    EXPECT_EQ(solved->solved, SolvedFigure::Amount);
    EXPECT_EQ(solved->paymentCount, c.count);
    EXPECT_DOUBLE_EQ(solved->amountFinanced, c.amount);
    EXPECT_DOUBLE_EQ(solved->netAmount, c.amount);
    // No cents are left to settle at the end, so the last payment equals the others.
    EXPECT_DOUBLE_EQ(solved->summary.lastPayment, c.payment);
    EXPECT_DOUBLE_EQ(solved->summary.totalOfPayments, c.amount);
  }
}

// A row with a null message still requires the refusal to have some text, but leaves its wording
// open.
TEST(SolveLoan, RefusalsNameTheFieldAndTheRule) {
  struct Case {
    const char* name;
    LoanTerms terms;
    LoanField field;
    Reason reason;
    const char* message;
  };
  LoanTerms points = Terms(10000, 12, 5, kEmpty);
  points.points = 36;
  LoanTerms balloon = Terms(10000, 12, 5, kEmpty);
  balloon.balloon = 10000.01;
  LoanTerms nothingLent = Terms(10000, kEmpty, 5, 100);
  // Takes the amount financed to 10000 - 20000 = -10000, while the next loan's fees take it to
  // exactly 0. Both sides of the rule "0 or less" are covered, with a figure unknown and with
  // none.
  nothingLent.fees = -20000;
  LoanTerms nothingLentKnown = Terms(10000, 5, 5, kEmpty);
  nothingLentKnown.fees = -10000;
  // The money figures' limit comes first, before any other figure's rule.
  LoanTerms hugeFees = Terms(10000, 12, 5, kEmpty);
  // The limit holds for the size of a figure whatever its sign, so a large negative one is refused
  // by it as well.
  hugeFees.fees = -100000000000;
  LoanTerms hugeBalloon = Terms(10000, 99, 5, kEmpty);
  // Half a cent beyond the limit. The rate of 99 would break its own rule too, so the field named
  // in the refusal shows which check comes first.
  hugeBalloon.balloon = 99999999999.995;
  LoanTerms nanPayment = Terms(10000, 99, kEmpty, NAN);
  // Some rows can be traced by hand. An even share of 10000 over 60 payments is 166.67 after
  // rounding up. One yearly payment of 101000 on 1000 is 10000 percent; 3000 would be 200 percent,
  // hence the maximum of 2999.99. In the weekly row, 2600 payments of 99999999 come to about 260
  // billion, past the largest amount. Where two figures are missing, the refusal names the later
  // in the order amount, rate, term, payment.
  const Case cases[] = {
      {"amount beyond the largest", Terms(100000000000, 12, 5, kEmpty), LoanField::Amount,
       Reason::OutOfRange, "the figure must be at most 99999999999.99"},
      {"fees beyond the largest, negative", hugeFees, LoanField::Fees, Reason::OutOfRange,
       "the figure must be at most 99999999999.99"},
      {"balloon beyond the largest, before the rate", hugeBalloon, LoanField::Balloon,
       Reason::OutOfRange, "the figure must be at most 99999999999.99"},
      {"payment of no number, before the rate", nanPayment, LoanField::Payment, Reason::OutOfRange,
       "the figure must be at most 99999999999.99"},
      // 10000 x 0.0099999998 rounds to 100.00 of interest: a payment must be a cent more.
      {"payment below one period's interest", Terms(10000, 12, kEmpty, 99.99), LoanField::Payment,
       Reason::BelowMinimum, "the minimum payment is $100.01"},
      {"payment of just the interest", Terms(10000, 12, kEmpty, 100), LoanField::Payment,
       Reason::BelowMinimum, "the minimum payment is $100.01"},
      {"payment below an even share", Terms(10000, kEmpty, 5, 100), LoanField::Payment,
       Reason::BelowMinimum, "the minimum payment is $166.67"},
      {"rate over 35", Terms(10000, 40, 5, kEmpty), LoanField::Rate, Reason::OutOfRange,
       "the rate must be 35 or less"},
      {"points over 35", points, LoanField::Points, Reason::OutOfRange,
       "the points must be from 0 to 35"},
      {"term over 50 years", Terms(10000, 12, 51, kEmpty), LoanField::Term, Reason::OutOfRange,
       "the term must be from 0.0192 to 50 years and from 1 to 2600 payments"},
      {"term of more than 2600 payments", Terms(10000, 12, 50.01, kEmpty, Frequency::Weekly),
       LoanField::Term, Reason::OutOfRange, nullptr},
      {"balloon over the amount", balloon, LoanField::Balloon, Reason::OutOfRange, nullptr},
      {"amount and rate unknown", Terms(kEmpty, kEmpty, 5, 100), LoanField::Rate,
       Reason::TooManyUnknowns, nullptr},
      {"rate and term unknown", Terms(10000, kEmpty, kEmpty, 100), LoanField::Term,
       Reason::TooManyUnknowns, nullptr},
      {"an unknown without a payment", Terms(kEmpty, 12, 5, kEmpty), LoanField::Payment,
       Reason::TooManyUnknowns, nullptr},
      {"a solved rate of 10000 percent", Terms(1000, kEmpty, 1, 101000, Frequency::Yearly),
       LoanField::Payment, Reason::RateTooLarge, "the maximum payment is $2,999.99"},
      {"a solved rate of 200 percent or more", Terms(1000, kEmpty, 1, 5000), LoanField::Payment,
       Reason::RateTooLarge, nullptr},
      {"fees that leave nothing financed", nothingLent, LoanField::Fees, Reason::NothingFinanced,
       "the fees leave an amount financed of 0 or less"},
      {"fees that leave nothing financed, no figure unknown", nothingLentKnown, LoanField::Fees,
       Reason::NothingFinanced, nullptr},
      {"a solved amount too large for cents",
       Terms(kEmpty, 0.0001, 50, 99999999, Frequency::Weekly), LoanField::Payment,
       Reason::AmountTooLarge, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = SolveLoan(c.terms);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().field, c.field);
    EXPECT_EQ(result.error().reason, c.reason);
    EXPECT_FALSE(result.error().message.empty());
    if (c.message != nullptr) {
      EXPECT_EQ(result.error().message, c.message);
    }
  }
}

// The largest amount is read from the text the messages write, to the same double and cents.
TEST(LoanLimits, TheLargestAmountIsItsText) {
  // Exact equality is intended. Doubles near 100 billion lie about 0.000015 apart, so each cent
  // there still has a double of its own.
  EXPECT_EQ(kLargestAmount, 99999999999.99);
  EXPECT_EQ(kLargestCents, 9999999999999);
  EXPECT_EQ(AmountLimitRule(), "the figure must be at most 99999999999.99");
}

// A field's check takes the money limit of the fields up to it only: a balloon beyond it is the
// balloon field's refusal, not the rate's.
TEST(RefusalOfFiguresUpTo, TheAmountLimitOfTheFieldsUpToTheOneLeft) {
  LoanTerms terms = Terms(10000, 12, 5, kEmpty);
  terms.balloon = 100000000000;
  // Term comes before the balloon, so the balloon's excess is not yet looked at and no refusal
  // comes back.
  EXPECT_FALSE(RefusalOfFiguresUpTo(terms, LoanField::Term));
  const std::optional<LoanRefusal> refusal = RefusalOfFiguresUpTo(terms, LoanField::Balloon);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->field, LoanField::Balloon);
  EXPECT_EQ(refusal->message, AmountLimitRule());
}

// The entry screen's payment field over three known figures: the payment sets the count of
// payments, each at least an even share of the amount over the typed term. A refusal says
// whether the term's solving or that share refused it (the bell rings after a term's minimum).
TEST(SolveLoan, APaymentTypedOverThreeKnownFiguresSetsTheTerm) {
  struct Case {
    const char* name;
    double years;
    std::optional<double> payment;
    int16_t count;        // 0: refused
    const char* message;  // the refusal's
    bool termUnsolved;
  };
  const Case cases[] = {
      {"a payment above the computed one", 5, 300, 41, nullptr, false},
      {"a payment below it", 5, 200, 70, nullptr, false},
      {"the least even share", 5, 166.67, 92, nullptr, false},
      {"none typed", 5, kEmpty, 0, "the minimum payment is $166.67", false},
      {"below an even share", 5, 166.66, 0, "the minimum payment is $166.67", false},
      // Over ten years an even share, 83.34, pays less than a period's interest.
      {"below an even share and the interest", 10, 50, 0, "the minimum payment is $100.01", false},
      {"an even share but not the interest", 10, 90, 0, "the minimum payment is $100.01", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoanTerms terms = Terms(10000, 12, c.years, c.payment);
    // With amount, rate and years all known, this flag is what makes the payment decide the count
    // instead of being compared with a computed one.
    terms.solveFromPayment = true;
    const auto result = SolveLoan(terms);
    if (c.count == 0) {
      ASSERT_FALSE(result.ok());
      EXPECT_EQ(result.error().reason, Reason::BelowMinimum);
      EXPECT_EQ(result.error().message, c.message);
      EXPECT_EQ(result.error().termUnsolved, c.termUnsolved);
      continue;
    }
    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_EQ(result->solved, SolvedFigure::Term);
    EXPECT_EQ(result->paymentCount, c.count);
    // Exact, because the typed payment is to be kept as it is and not recomputed from the count.
    EXPECT_EQ(result->payment, *c.payment);
    EXPECT_FALSE(result->actualPaymentDiffers);
  }

  // Without it the payment is computed, and the one given only differs from it.
  const auto computed = SolveLoan(Terms(10000, 12, 5, 300));
  ASSERT_TRUE(computed.ok());
  EXPECT_EQ(computed->solved, SolvedFigure::Payment);
  EXPECT_EQ(computed->paymentCount, 60);
  EXPECT_TRUE(computed->actualPaymentDiffers);

  // The count it set stands for the typed term's, within the counts a term may have.
  LoanTerms standing = Terms(10000, 12, 5, 300);
  // 41 payments replace the 60 of five years. The payment computed over them is 298.51, a little
  // below the 300 that led to the count, and termYears keeps the typed 5.
  standing.solvedCount = 41;
  const auto over41 = SolveLoan(standing);
  ASSERT_TRUE(over41.ok());
  EXPECT_EQ(over41->solved, SolvedFigure::Payment);
  EXPECT_EQ(over41->paymentCount, 41);
  EXPECT_EQ(over41->payment, 298.51);
  EXPECT_EQ(over41->termYears, 5.0f);
  // Just outside the range of 1 to 2600 on either side. A count of 0 is refused as well; it does
  // not mean that no count was set.
  for (const int16_t count : {int16_t{0}, int16_t{2601}}) {
    standing.solvedCount = count;
    const auto outside = SolveLoan(standing);
    ASSERT_FALSE(outside.ok()) << count;
    EXPECT_EQ(outside.error().field, LoanField::Term);
  }

  // The term it solves takes no balloon.
  LoanTerms balloon = Terms(10000, 12, 5, 300);
  // The same terms without the balloon solve to 41 payments above, so the refusal comes from the
  // balloon alone.
  balloon.balloon = 1000;
  balloon.solveFromPayment = true;
  const auto refused = SolveLoan(balloon);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().field, LoanField::Balloon);
}

// A loan solved keeping only its schedule's ends is the loan solved in full, but for the rows
// between: random loans of every frequency, each figure solved, with points, fees, balloons and
// typed payments that repay early or not at all.
// Loans solved a walk at a time, their walks made many at once round after round (as a batch
// makes them), are the loans solved alone.
TEST(SolveLoan, WalksMadeManyAtOnceChangeNoFigure) {
  // The fixed seed gives the same loans on each run with a given standard library, so the index
  // printed on a failure leads back to its loan.
  std::mt19937_64 random(20270102);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<LoanTerms> loans;
  for (int i = 0; i < 3000; ++i) {
    LoanTerms terms;
    terms.frequency = static_cast<Frequency>(i % 5);
    // The random rate can round to 0, which would otherwise count as a second unknown.
    terms.zeroRateKnown = true;
    // The exponent runs from 3 to 8, which spreads amounts evenly by magnitude from 1000 to 100
    // million, rounded to the cent.
    const double amount = std::nearbyint(std::pow(10.0, 3 + unit(random) * 5) * 100) / 100;
    // Long loans at low rates take more than one trial of their payment.
    const double years = i % 9 == 0 ? 50 : 1 + std::nearbyint(unit(random) * 29);
    terms.amount = amount;
    terms.rate = std::nearbyint(unit(random) * (i % 9 == 0 ? 300 : 3000)) / 100;
    terms.years = years;
    if (i % 4 == 0) terms.points = 1.5;
    // At most half the amount: the factor 50 / 100 also does the rounding to cents.
    if (i % 7 == 0) terms.balloon = std::nearbyint(amount * unit(random) * 50) / 100;
    // Scaled so that some payments are too small for the loan and others repay it early. For 12000
    // over 10 years it falls between 75 and 225, around a monthly even share of 100.
    const double payment = std::nearbyint(amount / (years * 8) * (0.5 + unit(random)) * 100) / 100;
    // The index modulo 3 picks the unknown: the payment, the rate or the amount. The value is
    // cleared after being set, so each loan draws the same figures whichever is removed.
    if (i % 3 == 1) {
      terms.payment = payment;
      terms.rate.reset();
    } else if (i % 3 == 2) {
      terms.payment = payment;
      terms.amount.reset();
    }
    loans.push_back(terms);
  }
  // One entry for each loan, empty if refused at the start, so that an index means the same loan
  // here and in the list of terms.
  std::vector<std::optional<LoanInSolving>> solving;
  for (const LoanTerms& terms : loans) {
    Result<LoanInSolving, LoanRefusal> started = StartSolvingLoan(terms, ScheduleRows::Ends);
    solving.push_back(started ? std::optional<LoanInSolving>(std::move(*started)) : std::nullopt);
  }
  int rounds = 0;
  // Each round collects the next walk of every loan that still wants one, makes them in one call
  // and hands each total back, after which a loan may ask for another walk or be finished.
  for (;; ++rounds) {
    std::vector<AmortizationWalkTerms> walks;
    // Maps a walk's place to its loan, since refused and finished loans leave gaps. If loans 0 and
    // 2 are waiting, this holds 0 and 2, and the second total goes to loan 2.
    std::vector<size_t> of;
    for (size_t i = 0; i < solving.size(); ++i) {
      if (solving[i] && solving[i]->Walk()) {
        walks.push_back(*solving[i]->Walk());
        of.push_back(i);
      }
    }
    if (walks.empty()) break;
    // Sized beforehand, one total for each walk, because the call fills in existing elements.
    // Totals are matched to walks by position.
    std::vector<AmortizationTotals> totals(walks.size());
    AmortizationTotalsOfMany(walks, totals);
    for (size_t k = 0; k < walks.size(); ++k) ContinueSolvingLoan(*solving[of[k]], totals[k]);
  }
  // Guards the test itself: if a single round were enough for all the loans, handing back a total
  // and asking for another walk would go unchecked.
  EXPECT_GT(rounds, 1);
  for (size_t i = 0; i < loans.size(); ++i) {
    // Solved with the same choice of rows as the batch, since the equality below covers the
    // schedule's rows too.
    const Result<SolvedLoan, LoanRefusal> alone = SolveLoan(loans[i], ScheduleRows::Ends);
    // Refusals must agree as well. As an entry is emptied just at the start, this also requires
    // each refusal to be known before the first walk.
    ASSERT_EQ(static_cast<bool>(alone), solving[i].has_value()) << i;
    if (alone) {
      ASSERT_EQ(*alone, solving[i]->loan) << i;
    }
  }
}

TEST(SolveLoan, KeepingTheSchedulesEndsChangesNoFigure) {
  std::mt19937_64 random(20270101);
  std::uniform_real_distribution<double> unit(0, 1);
  int solved = 0;
  for (int i = 0; i < 4000; ++i) {
    LoanTerms terms;
    terms.frequency = static_cast<Frequency>(i % 5);
    terms.zeroRateKnown = true;
    const double amount = std::nearbyint(std::pow(10.0, 3 + unit(random) * 5) * 100) / 100;
    const double rate = std::nearbyint(unit(random) * 3000) / 100;
    const double years = 1 + std::nearbyint(unit(random) * 29);
    terms.amount = amount;
    terms.rate = rate;
    terms.years = years;
    if (i % 4 == 0) terms.points = 1.5;
    if (i % 5 == 0) terms.fees = 150;
    if (i % 7 == 0) terms.balloon = std::nearbyint(amount * unit(random) * 50) / 100;
    const double payment = std::nearbyint(amount / (years * 8) * (0.5 + unit(random)) * 100) / 100;
    // The remainder picks the unknown: 0 the payment, 1 the amount, 2 the rate, 3 the term. Cases
    // 1 to 3 supply a payment, as a solved figure needs one.
    switch (i % 4) {
      case 1:
        terms.payment = payment;
        terms.amount.reset();
        break;
      case 2:
        terms.payment = payment;
        terms.rate.reset();
        break;
      case 3:
        terms.payment = payment;
        terms.years.reset();
        break;
      default:
        break;
    }
    const Result<SolvedLoan, LoanRefusal> all = SolveLoan(terms);
    const Result<SolvedLoan, LoanRefusal> ends = SolveLoan(terms, ScheduleRows::Ends);
    // Both ways must accept or refuse the same loans. Refused ones are then skipped, as they have
    // no figures to compare.
    ASSERT_EQ(static_cast<bool>(all), static_cast<bool>(ends)) << i;
    if (!all) continue;
    ++solved;
    // The expected loan is the full one with its rows cut down to the first and the last. The
    // reference is to the rows of the full result, not of this copy, so replacing the copy's rows
    // leaves it valid.
    SolvedLoan expected = *all;
    const std::vector<AmortizationRow>& rows = all->schedule.rows;
    expected.schedule.rows = {rows.front()};
    // A schedule of one row has the same row at both ends, and it must not appear twice.
    if (rows.size() > 1) expected.schedule.rows.push_back(rows.back());
    ASSERT_EQ(*ends, expected) << i;
  }
  // Keeps the skipped refusals from hollowing out the test: more than 2500 of the 4000 random
  // loans must really be compared.
  EXPECT_GT(solved, 2500);
}

}  // namespace
}  // namespace qm

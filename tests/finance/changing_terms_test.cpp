#include "finance/changing_terms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "finance/extra_payments.h"
#include "finance/loan_solution.h"

namespace qm {
namespace {

struct Changes {
  int16_t interestOnly = 0;
  std::vector<RateStep> steps;
};

LoanTerms TermsOf(double amount, double rate, double years, Frequency frequency,
                  const Changes& changes, double balloon = 0) {
  LoanTerms terms;
  terms.frequency = frequency;
  terms.amount = amount;
  terms.rate = rate;
  terms.years = years;
  terms.zeroRateKnown = true;
  if (balloon != 0) terms.balloon = balloon;
  if (changes.interestOnly != 0) terms.interestOnlyCount = changes.interestOnly;
  terms.rateSteps = changes.steps;
  return terms;
}

int64_t Cents(double amount) {
  return std::llround(amount * 100);
}

// The balance the schedule holds after payment k.
double BalanceAfter(const SolvedLoan& loan, int k) {
  return loan.schedule.rows[static_cast<size_t>(k)].balance;
}

TEST(ChangingTerms, InterestOnlyThenRepaidOverTheRest) {
  const SolvedLoan loan = SolveLoan(TermsOf(200000, 6.5, 30, Frequency::Monthly, {60, {}})).value();
  ASSERT_EQ(loan.paymentCount, 360);
  ASSERT_EQ(loan.segments.size(), 2u);
  EXPECT_TRUE(loan.segments[0].interestOnly);
  EXPECT_EQ(loan.segments[0].count, 60);
  EXPECT_EQ(loan.segments[0].payment, 1083.33);
  EXPECT_EQ(loan.segments[1].firstPayment, 61);
  EXPECT_EQ(loan.segments[1].payment, 1350.41);
  EXPECT_EQ(loan.payment, 1350.41);  // the payment after the interest-only ones
  EXPECT_EQ(loan.summary.equalPayments, 299);
  for (int k = 1; k <= 60; ++k) {
    const AmortizationRow& row = loan.schedule.rows[static_cast<size_t>(k)];
    ASSERT_EQ(row.principal, 0) << k;
    ASSERT_EQ(row.interest, 1083.33) << k;
    ASSERT_EQ(row.balance, 200000) << k;
  }
  EXPECT_GT(loan.schedule.rows[61].principal, 0);
}

TEST(ChangingTerms, RateStepResolvesThePaymentOnTheBalanceOwed) {
  const SolvedLoan loan =
      SolveLoan(TermsOf(200000, 5, 30, Frequency::Monthly, {0, {{61, 7}}})).value();
  ASSERT_EQ(loan.segments.size(), 2u);
  EXPECT_EQ(loan.segments[0].payment, 1073.64);
  EXPECT_EQ(loan.segments[0].count, 60);
  // The schedule runs at the rate field's rate per period (with the single-precision 0.01), as
  // the same loan without the step does: 183,657.72 (at exactly 5 / 1200 it would be .73).
  EXPECT_EQ(Cents(BalanceAfter(loan, 60)), 18365772);
  EXPECT_EQ(loan.segments[1].payment, 1298.05);
  EXPECT_EQ(loan.segments[1].annualRatePercent, 7.0f);
  EXPECT_EQ(loan.summary.aprPercent, 6.22f);
  EXPECT_EQ(loan.annualRatePercent, 5.0f);  // the first payment's
}

// An independent model of a changing loan in whole cents: the interest-only payments are the
// interest on the amount; at each change the payment is the annuity of the balance over the
// payments left (to the balloon), raised a cent at a time while those payments at that rate
// would leave more than a payment owing beyond the balloon; each period's interest rounds to the
// nearest cent; the last payment clears what is owed, or the balloon left owing is due with it.
struct Model {
  std::vector<int64_t> segmentPayments;
  std::vector<int64_t> balances;   // after each regular payment
  std::vector<int64_t> scheduled;  // every payment, the final one or the balloon included
  int64_t closing = 0;             // the final payment, or the balloon due
  int64_t interest = 0;
};

int64_t InterestCents(int64_t balance, double rate) {
  return static_cast<int64_t>(std::floor(static_cast<double>(balance) * rate + 0.5));
}

// What m payments of p leave owing on balance at rate.
int64_t Leaves(int64_t balance, double rate, int64_t p, int m) {
  for (int k = 0; k < m; ++k) balance += InterestCents(balance, rate) - p;
  return balance;
}

Model ModelOf(double amount, float rate, int perYear, int count, const Changes& changes,
              double balloonAmount) {
  const auto rateAt = [&](int k) {
    float annual = rate;
    int from = 0;
    for (const RateStep& s : changes.steps) {
      if (s.fromPayment <= k && s.fromPayment > from) {
        annual = static_cast<float>(s.annualRatePercent);
        from = s.fromPayment;
      }
    }
    return static_cast<double>(annual) * static_cast<double>(0.01f) / perYear;
  };
  const auto changesAt = [&](int k) {
    if (k == 1 || k == changes.interestOnly + 1) return true;
    for (const RateStep& s : changes.steps) {
      if (s.fromPayment == k) return true;
    }
    return false;
  };
  const int64_t balloon = Cents(balloonAmount);
  Model model;
  int64_t balance = Cents(amount);
  int64_t payment = 0;
  for (int k = 1; k <= count; ++k) {
    const double i = rateAt(k);
    if (changesAt(k)) {
      if (k <= changes.interestOnly) {
        payment = InterestCents(balance, i);
      } else {
        const int m = count - k + 1;
        const double discount = std::pow(1 + i, -m);
        const double exact =
            i == 0 ? static_cast<double>(balance - balloon) / m
                   : (static_cast<double>(balance) - static_cast<double>(balloon) * discount) * i /
                         (1 - discount);
        payment = std::llround(exact);
        while (Leaves(balance, i, payment, m) - balloon > payment) ++payment;
      }
      model.segmentPayments.push_back(payment);
    }
    const int64_t interest = InterestCents(balance, i);
    model.interest += interest;
    if (k == count && balloon == 0) {
      model.closing = balance + interest;
      model.scheduled.push_back(model.closing);
      break;
    }
    balance += interest - payment;
    model.balances.push_back(balance);
    model.scheduled.push_back(payment);
  }
  if (balloon > 0) {
    model.closing = balance;
    model.scheduled.back() += balance;
  }
  return model;
}

// The actuarial rate of the payments by bisection on the present value, to the hundredth.
double AprOf(double netAmount, const std::vector<int64_t>& payments, int perYear) {
  double low = 0, high = 1;
  for (int round = 0; round < 200; ++round) {
    const double middle = (low + high) / 2;
    double value = 0;
    double discount = 1;
    for (const int64_t p : payments) {
      discount /= 1 + middle;
      value += static_cast<double>(p) / 100 * discount;
    }
    (value > netAmount ? low : high) = middle;
  }
  return std::nearbyint(low * perYear * 100 * 100) / 100;
}

TEST(ChangingTerms, AgreeWithAModelAtEveryFrequency) {
  struct Case {
    Frequency frequency;
    double amount, rate, years;
    Changes changes;
    double balloon = 0;
  };
  const Case cases[] = {
      {Frequency::Monthly, 200000, 6.5, 30, {60, {}}},
      {Frequency::Monthly, 200000, 5, 30, {0, {{61, 7}}}},
      {Frequency::Monthly, 90000, 7.25, 10, {12, {{37, 8.5}}}, 20000},
      {Frequency::Weekly, 50000, 8, 10, {52, {{105, 9.5}}}},
      {Frequency::BiWeekly, 120000, 4.25, 15, {0, {{27, 5.5}, {79, 3}}}},
      {Frequency::SemiMonthly, 30000, 12, 5, {24, {{49, 0}}}},
      {Frequency::Yearly, 100000, 7, 20, {3, {{2, 8}, {9, 6.25}}}},
  };
  for (const Case& c : cases) {
    const SolvedLoan loan =
        SolveLoan(TermsOf(c.amount, c.rate, c.years, c.frequency, c.changes, c.balloon)).value();
    const Model model = ModelOf(c.amount, static_cast<float>(c.rate), loan.periodsPerYear,
                                loan.paymentCount, c.changes, c.balloon);
    const std::string name = std::string(FrequencyInfo(c.frequency).name) + " " +
                             std::to_string(c.amount) + " at " + std::to_string(c.rate);
    ASSERT_EQ(loan.segments.size(), model.segmentPayments.size()) << name;
    for (size_t s = 0; s < loan.segments.size(); ++s) {
      EXPECT_EQ(Cents(loan.segments[s].payment), model.segmentPayments[s]) << name << " run " << s;
    }
    for (size_t k = 0; k < model.balances.size(); ++k) {
      ASSERT_EQ(Cents(BalanceAfter(loan, static_cast<int>(k) + 1)), model.balances[k])
          << name << " payment " << k + 1;
    }
    EXPECT_EQ(Cents(loan.summary.lastPayment), model.closing) << name;
    EXPECT_EQ(loan.summary.balloon, c.balloon > 0) << name;
    EXPECT_EQ(Cents(loan.schedule.financeCharges), model.interest) << name;
    EXPECT_NEAR(loan.summary.aprPercent, AprOf(c.amount, model.scheduled, loan.periodsPerYear),
                1e-4)
        << name;
  }
}

TEST(ChangingTerms, InterestOnlyWithOneUnknownSolvedOverTheRest) {
  // The payment given is the one after the 60 interest-only payments of 200000 at 6.5 % over 30
  // years: each solve finds the figure left out again.
  struct Case {
    const char* name;
    std::optional<double> amount, rate, years;
    SolvedFigure solved;
  };
  const Case cases[] = {
      {"amount", std::nullopt, 6.5, 30, SolvedFigure::Amount},
      {"rate", 200000, std::nullopt, 30, SolvedFigure::Rate},
      {"term", 200000, 6.5, std::nullopt, SolvedFigure::Term},
  };
  for (const Case& c : cases) {
    LoanTerms terms;
    terms.amount = c.amount;
    terms.rate = c.rate;
    terms.years = c.years;
    terms.zeroRateKnown = true;
    terms.payment = 1350.41;
    terms.interestOnlyCount = 60;
    const SolvedLoan loan = SolveLoan(terms).value();
    EXPECT_EQ(loan.solved, c.solved) << c.name;
    EXPECT_EQ(loan.paymentCount, 360) << c.name;
    EXPECT_NEAR(loan.amountFinanced, 200000, 5) << c.name;
    EXPECT_NEAR(loan.annualRatePercent, 6.5, 0.005) << c.name;
    ASSERT_EQ(loan.segments.size(), 2u) << c.name;
    EXPECT_TRUE(loan.segments[0].interestOnly) << c.name;
    EXPECT_EQ(loan.segments[0].count, 60) << c.name;
    EXPECT_NEAR(loan.segments[0].payment, 1083.33, 0.03) << c.name;
    EXPECT_EQ(loan.payment, 1350.41) << c.name;
    EXPECT_EQ(loan.schedule.rows[60].principal, 0) << c.name;
    EXPECT_LE(loan.summary.lastPayment, 2 * loan.payment) << c.name;
  }
}

TEST(ChangingTerms, RefusalsNameTheTermAndItsLimit) {
  struct Case {
    const char* name;
    std::optional<double> amount, rate, years;
    std::optional<double> payment;
    Changes changes;
    ChangingTermsRefusal::Term term;
    size_t step;
    const char* message;
  };
  using T = ChangingTermsRefusal::Term;
  const Case cases[] = {
      {"every payment interest-only",
       10000,
       6,
       1,
       std::nullopt,
       {12, {}},
       T::InterestOnly,
       0,
       "the interest-only payments must be from 0 to 11: the loan has 12 payments, and the last "
       "must repay it"},
      {"a step past the last payment",
       10000,
       6,
       1,
       std::nullopt,
       {0, {{13, 7}}},
       T::RateStep,
       0,
       "the loan has no payment 13: its payments are numbered 1 to 12"},
      {"a step at the first payment",
       10000,
       6,
       1,
       std::nullopt,
       {0, {{1, 7}}},
       T::RateStep,
       0,
       "the rate from payment 1 is the loan's own rate: give it as the rate"},
      {"a step's rate too high",
       10000,
       6,
       1,
       std::nullopt,
       {0, {{3, 5}, {6, 35.5}}},
       T::RateStep,
       1,
       "the rate must be 35 or less"},
      {"a negative step",
       10000,
       6,
       1,
       std::nullopt,
       {0, {{6, -1}}},
       T::RateStep,
       0,
       "the rate must not be negative"},
      {"a step given twice",
       10000,
       6,
       1,
       std::nullopt,
       {0, {{6, 7}, {6, 8}}},
       T::RateStep,
       1,
       "a rate from payment 6 is given twice"},
      {"an amount solve with a step",
       std::nullopt,
       6,
       1,
       900,
       {0, {{6, 7}}},
       T::RateStep,
       0,
       "the payment is worked out again at each rate step, so no one payment solves the amount: "
       "give the amount, the rate and the term"},
      {"a rate solve with a step",
       10000,
       std::nullopt,
       1,
       900,
       {0, {{6, 7}}},
       T::RateStep,
       0,
       "the payment is worked out again at each rate step, so no one payment solves the rate: "
       "give the amount, the rate and the term"},
      {"a term solve with a step",
       10000,
       6,
       std::nullopt,
       900,
       {0, {{6, 7}}},
       T::RateStep,
       0,
       "the payment is worked out again at each rate step, so no one payment solves the term: "
       "give the amount, the rate and the term"},
  };
  for (const Case& c : cases) {
    LoanTerms terms;
    terms.amount = c.amount;
    terms.rate = c.rate;
    terms.years = c.years;
    terms.payment = c.payment;
    terms.zeroRateKnown = true;
    if (c.changes.interestOnly != 0) terms.interestOnlyCount = c.changes.interestOnly;
    terms.rateSteps = c.changes.steps;
    const auto solved = SolveLoan(terms);
    ASSERT_FALSE(solved) << c.name;
    EXPECT_EQ(solved.error().changingTerm, c.term) << c.name;
    EXPECT_EQ(solved.error().step, c.step) << c.name;
    EXPECT_EQ(solved.error().message, c.message) << c.name;
  }
}

TEST(ChangingTerms, ATermSolvedWithInterestOnlyKeepsToTheLongestTerm) {
  // 2500 interest-only payments leave 100 to repay the amount: a payment that takes longer is
  // refused with the least that does not.
  LoanTerms terms;
  terms.frequency = Frequency::Weekly;
  terms.amount = 10000;
  terms.rate = 5;
  terms.zeroRateKnown = true;
  terms.interestOnlyCount = 2500;
  terms.payment = 50;
  const auto refused = SolveLoan(terms);
  ASSERT_FALSE(refused);
  ASSERT_EQ(refused.error().reason, LoanRefusal::Reason::BelowMinimum);
  terms.payment = refused.error().minimum;
  const SolvedLoan least = SolveLoan(terms).value();
  EXPECT_LE(least.paymentCount, kLongestPaymentCount);
  terms.payment = refused.error().minimum - 0.01;
  EXPECT_FALSE(SolveLoan(terms));
}

TEST(ChangingTerms, ExtrasArePaidAtTheTermsInForce) {
  // With 100 more each payment, every row is the run's payment and the extra going to the
  // interest at the run's rate and then to principal, until the balance is cleared.
  const SolvedLoan loan =
      SolveLoan(TermsOf(20000, 5, 5, Frequency::Monthly, {12, {{25, 9}}})).value();
  const LoanWithExtras paid =
      PayWithExtras(loan, ExtraPayments{100, 1, {}}, LoanCalendar{}).value();
  int64_t balance = 2000000;
  for (size_t r = 0; r < paid.rows.size(); ++r) {
    const int k = static_cast<int>(r) + 1;
    const TermsSegment& terms = *SegmentAt(loan.segments, k);
    const int64_t interest = InterestCents(balance, terms.periodicRateFraction);
    const int64_t payment = std::min(balance + interest, Cents(terms.payment) + 10000);
    ASSERT_EQ(Cents(paid.rows[r].interest), interest) << k;
    ASSERT_EQ(Cents(paid.rows[r].payment), payment) << k;
    balance += interest - payment;
    ASSERT_EQ(Cents(paid.rows[r].balance), balance) << k;
  }
  EXPECT_EQ(balance, 0);
  EXPECT_LT(paid.paymentCount, loan.paymentCount);
  EXPECT_GT(Cents(paid.rows[0].principal), 0);  // an interest-only row's extra repays principal
}

// Made on a loan date, a changing loan's first payment carries its odd first period's interest,
// apart from its run: the runs the summary counts leave it out, and the payments add up to the
// total, even where a run's own interest-only payment comes to nothing.
TEST(ChangingTerms, ADatedLoanWhoseTermsChangeCountsItsFirstPaymentOnce) {
  struct Case {
    double amount, rate;
    Changes changes;
    double firstPayment;
  };
  const Case cases[] = {
      {10000, 12, {3, {}}, 147.13},
      {10000, 12, {0, {{13, 8}}}, 269.57},
      // 100 at 0.01 % earns no cent in a month, but a cent over the 9 months to the first payment.
      {100, 0.01, {3, {}}, 0.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstPayment);
    LoanTerms terms = TermsOf(c.amount, c.rate, 5, Frequency::Monthly, c.changes);
    terms.loanDate = CalendarDate{2027, 1, 1};
    terms.firstPayment =
        c.firstPayment == 0.01 ? CalendarDate{2027, 9, 30} : CalendarDate{2027, 2, 15};
    const SolvedLoan loan = SolveLoan(terms).value();
    ASSERT_EQ(loan.summary.firstPayment, c.firstPayment);
    EXPECT_EQ(Cents(loan.summary.totalOfPayments),
              Cents(loan.amountFinanced) + Cents(loan.summary.financeCharges));
    EXPECT_EQ(loan.payments.runs.front(), (PaymentRun{1, 1, c.firstPayment}));
    int counted = 2;  // the first payment and the final one
    for (const TermsSegment& segment : loan.segments) counted += RunPaymentsCounted(loan, segment);
    EXPECT_EQ(counted, loan.paymentCount);
  }
}

}  // namespace
}  // namespace qm

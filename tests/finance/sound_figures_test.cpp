// Loans whose figures the plain methods get wrong, and a property test of every solved loan
// against a model of the finance in long double: the schedule repays the loan at its rate, a
// solved rate repays it with the typed payment, the APR is the actuarial rate of the payments to
// the hundredth (the note rate without fees, where cent rounding allows), and the rules of sound
// figures hold, each counted over the loans: every principal above 0, a final payment of at most
// twice the payment, the rate shown within 0.01 of the schedule's, a solved rate's schedule ending
// early only where no rate keeps the count, an offered minimum or maximum the edge of the payments
// taken and passed by the one refused, totals the sums of the rows, and the comparison's cell the
// loan's payment. Depreciations add up likewise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "finance/amortization.h"
#include "finance/comparison.h"
#include "finance/compounding.h"
#include "finance/depreciation.h"
#include "finance/frequency.h"
#include "finance/in_advance.h"
#include "finance/loan_solution.h"
#include "finance/loan_terms.h"
#include "support/loan_terms.h"

namespace qm {
namespace {

using Long = long double;
constexpr std::nullopt_t kEmpty = std::nullopt;

LoanTerms Terms(Frequency frequency, std::optional<double> amount, std::optional<double> rate,
                std::optional<double> years, std::optional<double> payment) {
  return LoanTermsOf(frequency, amount, rate, years, payment);
}

// The present value at the rate per period i of count - 1 payments and a last one.
// The discounts are taken through the logarithm of 1 + i, so that rates near 0 lose nothing.
Long PresentValue(Long i, Long payment, int count, Long last) {
  const Long logGrowth = std::log1p(i);
  const Long annuity =
      i == 0 ? static_cast<Long>(count - 1) : -std::expm1(-(count - 1) * logGrowth) / i;
  return payment * annuity + last * std::exp(-count * logGrowth);
}

// The rate per period at which the payments' present value is `amount`, by bisection from
// `lowest`; the upper bound when even that rate leaves them worth more.
Long RateOfPayments(Long amount, Long payment, int count, Long last, Long highest,
                    Long lowest = 0) {
  Long low = lowest;
  Long high = highest;
  if (PresentValue(high, payment, count, last) >= amount) return high;
  for (int step = 0; step < 100; ++step) {
    const Long middle = (low + high) / 2;
    (PresentValue(middle, payment, count, last) > amount ? low : high) = middle;
  }
  return (low + high) / 2;
}

// What the loan's borrower pays at the last payment: the final payment, or the regular payment
// and the balloon due.
Long LastCashFlow(const SolvedLoan& loan) {
  const Long last = loan.summary.lastPayment;
  return loan.summary.balloon ? last + loan.payment : last;
}

// The actuarial APR of the loan's payments on its net amount, in percent: negative for payments
// that repay less than the net amount.
Long ModelApr(const SolvedLoan& loan) {
  const Long perYear = loan.periodsPerYear;
  return RateOfPayments(loan.netAmount, loan.payment, loan.paymentCount, LastCashFlow(loan),
                        Long{4} / perYear, Long{-0.99L}) *
         perYear * 100;
}

// Whether the cent rounding of a schedule at the rate per period i, at most half a cent a payment
// in present value, moves the rate of its payments by less than half a hundredth of a percent.
bool NoteRateHolds(const SolvedLoan& loan, Long i) {
  const Long step = 1e-9L;
  const Long last = LastCashFlow(loan);
  const Long slope = (PresentValue(i - step, loan.payment, loan.paymentCount, last) -
                      PresentValue(i + step, loan.payment, loan.paymentCount, last)) /
                     (2 * step);
  const Long moved = 0.005L * loan.paymentCount / slope * loan.periodsPerYear * 100;
  return moved < 0.0049L;
}

struct Worst {
  double aprDifference = 0;
  double lowestFinal = 1e300, highestFinal = 0;  // the final payment over the payment
};

// How often each rule of sound figures is broken over the property test's loans.
struct RuleTally {
  int loans = 0, rateSolves = 0, earlyEnds = 0, bounds = 0, grids = 0;
  int principal = 0;     // a row's principal not above 0 (below 0 with a balloon)
  int finalPayment = 0;  // a final payment above twice the payment
  int shownRate = 0;     // a solved rate shown more than 0.01 from the schedule's
  int earlyEnd = 0;      // a solved rate's schedule ending early where a higher rate repays later
  int bound = 0;         // an offered minimum or maximum not the edge of the payments accepted
  int totals = 0;        // a total not the sum of the rows
  int comparison = 0;    // the comparison's cell of the loan not the loan's payment
  std::string firstBroken;
  void Broke(int& rule, const std::string& what) {
    if (rule++ == 0 && firstBroken.size() < 2000) firstBroken += what + "\n";
  }
};

std::string Describe(const LoanTerms& t) {
  std::ostringstream out;
  const auto figure = [&](const char* name, const std::optional<double>& v) {
    if (v) out << " " << name << " " << std::setprecision(12) << *v;
  };
  out << FrequencyInfo(t.frequency).name;
  figure("amount", t.amount);
  figure("points", t.points);
  figure("fees", t.fees);
  figure("rate", t.rate);
  figure("years", t.years);
  figure("balloon", t.balloon);
  figure("payment", t.payment);
  if (t.compoundingPerYear) out << " compounded " << *t.compoundingPerYear;
  if (t.inAdvance) out << " in advance";
  return out.str();
}

int64_t Cents(double amount) {
  return static_cast<int64_t>(std::llround(amount * 100));
}

// The rules every accepted loan keeps.
void TallyLoan(const LoanTerms& terms, const SolvedLoan& loan, RuleTally& tally) {
  ++tally.loans;
  const std::string what = Describe(terms);
  const auto& rows = loan.schedule.rows;
  const bool balloon = loan.summary.balloon;
  for (size_t k = 1; k < rows.size(); ++k) {
    if (balloon ? rows[k].principal < 0 : !(rows[k].principal > 0)) {
      tally.Broke(tally.principal, "principal " + std::to_string(rows[k].principal) + " in row " +
                                       std::to_string(k) + ": " + what);
      break;
    }
  }
  if (!balloon && loan.summary.lastPayment > 2 * loan.payment) {
    tally.Broke(tally.finalPayment,
                "final " + std::to_string(loan.summary.lastPayment) + ": " + what);
  }
  if (loan.solved == SolvedFigure::Rate) {
    ++tally.rateSolves;
    const Long runs = CompoundedAnnualRate(loan.periodicRateFraction, loan.compoundingPerYear,
                                           loan.periodsPerYear);
    if (std::fabs(static_cast<Long>(loan.annualRatePercent) - runs) > 0.01L + 1e-6L) {
      tally.Broke(tally.shownRate, "shown " + std::to_string(loan.annualRatePercent) + " runs at " +
                                       std::to_string(static_cast<double>(runs)) + ": " + what);
    }
    // Fewer payments than typed only where no rate keeps the count: a hair above the rate the
    // schedule runs at, the typed count no longer repays the loan with every principal above 0
    // and a last payment within twice the others.
    const int typed = PaymentCountOfTerm(loan.periodsPerYear, loan.termYears).value_or(0);
    if (loan.paymentCount < typed) {
      ++tally.earlyEnds;
      const double higher = loan.periodicRateFraction * (1 + 1e-9);
      const AmortizationSchedule above =
          loan.inAdvance
              ? BuildInAdvanceSchedule(loan.amountFinanced, higher, loan.payment,
                                       static_cast<int16_t>(typed), 0, false)
                    .schedule
              : BuildAmortizationSchedule(loan.amountFinanced, higher, loan.payment, typed);
      const bool repays = above.rows.size() > 1 && above.rows[1].principal > 0 &&
                          (above.rows.size() <= static_cast<size_t>(typed) ||
                           above.rows.back().balance <= loan.payment);
      if (repays) {
        tally.Broke(tally.earlyEnd, "ends at " + std::to_string(loan.paymentCount) + " of " +
                                        std::to_string(typed) + ": " + what);
      }
    }
  }
  // Each row pays the payment, the last one the final payment or the payment and the balloon.
  int64_t paid = 0, interest = 0;
  for (size_t k = 1; k < rows.size(); ++k) {
    interest += Cents(rows[k].interest);
    paid += k + 1 < rows.size() ? Cents(loan.payment) : Cents(loan.summary.lastPayment);
  }
  if (balloon) paid += Cents(loan.payment);
  // Paid in advance, the balloon falls a period after the last row, with that period's interest.
  if (balloon && loan.inAdvance) {
    interest += Cents(loan.summary.lastPayment) - Cents(rows.back().balance);
  }
  if (Cents(loan.summary.totalOfPayments) != paid ||
      Cents(loan.summary.financeCharges) != interest ||
      std::fabs(loan.summary.totalOfPayments * 100 - static_cast<double>(paid)) > 1e-3) {
    tally.Broke(tally.totals, "total " + std::to_string(loan.summary.totalOfPayments) + " rows " +
                                  std::to_string(paid) + ": " + what);
  }
}

// A refused payment's minimum lies above it, and is accepted while a cent less is not; a maximum
// lies below it, and is accepted while a cent more is not.
void TallyBound(const LoanTerms& terms, const LoanRefusal& refusal, RuleTally& tally) {
  const bool least = refusal.reason == LoanRefusal::Reason::BelowMinimum;
  if (!least && refusal.reason != LoanRefusal::Reason::RateTooLarge) return;
  ++tally.bounds;
  const double offered = least ? refusal.minimum : refusal.maximum;
  const bool passed =
      !terms.payment || (least ? *terms.payment < offered : *terms.payment > offered);
  LoanTerms typed = terms;
  typed.payment = offered;
  const bool accepted = SolveLoan(typed).ok();
  typed.payment = std::nearbyint(offered * 100 + (least ? -1 : 1)) / 100;
  const bool beyondAccepted = SolveLoan(typed).ok();
  if (!passed || !accepted || beyondAccepted) {
    tally.Broke(tally.bound, std::string(least ? "minimum " : "maximum ") +
                                 std::to_string(offered) +
                                 (!passed     ? " not passed"
                                  : !accepted ? " refused"
                                  : least     ? " a cent less accepted"
                                              : " a cent more accepted") +
                                 ": " + Describe(terms));
  }
}

// The comparison's cell of the entered loan is the payment the loan takes.
void TallyComparison(const LoanTerms& terms, const SolvedLoan& loan, RuleTally& tally) {
  ComparisonTerms c;
  c.periodsPerYear = loan.periodsPerYear;
  c.amount = terms.amount.value_or(0);
  c.points = terms.points.value_or(0);
  c.fees = terms.fees.value_or(0);
  c.rate = terms.rate.value_or(0);
  c.years = terms.years.value_or(0);
  c.balloon = terms.balloon.value_or(0);
  const auto grid = CompareLoans(c);
  if (!grid.ok() || grid->tooLarge) return;
  ++tally.grids;
  const double cell = grid->payments[kComparisonEnteredRow][kComparisonEnteredColumn];
  if (cell != loan.payment) {
    tally.Broke(tally.comparison, "cell " + std::to_string(cell) + " payment " +
                                      std::to_string(loan.payment) + ": " + Describe(terms));
  }
}

// Points 2 to 4 on one solved loan: `rate` is the rate per period the loan runs at, `typedCount`
// the count the figures gave (0 when the term was solved).
void CheckLoan(const SolvedLoan& loan, Long rate, int typedCount, Worst& worst) {
  const auto& rows = loan.schedule.rows;
  ASSERT_EQ(rows.size(), static_cast<size_t>(loan.paymentCount) + 1);
  ASSERT_GE(loan.paymentCount, 1);
  if (typedCount > 0) {
    EXPECT_LE(loan.paymentCount, typedCount);
  }
  const Long last = loan.summary.lastPayment;
  EXPECT_GT(last, 0);
  // Each row charges the rate on the balance, to the cent, and the payments repay it.
  Long balance = loan.amountFinanced;
  for (int k = 1; k <= loan.paymentCount; ++k) {
    const AmortizationRow& row = rows[static_cast<size_t>(k)];
    ASSERT_GE(row.interest, 0) << "row " << k;
    ASSERT_GE(row.balance, 0) << "row " << k;
    ASSERT_LE(std::fabs(static_cast<Long>(row.interest) - balance * rate), 0.005L + 1e-7L)
        << "row " << k << " rate " << static_cast<double>(rate) << " engine "
        << loan.periodicRateFraction << " amount " << loan.amountFinanced << " payment "
        << loan.payment << " count " << loan.paymentCount << " balance "
        << static_cast<double>(balance);
    const bool final = k == loan.paymentCount && !loan.summary.balloon;
    const Long paid = final ? last : static_cast<Long>(loan.payment);
    // The amount financed need not be whole cents: a balance is rounded to them.
    balance = balance + static_cast<Long>(row.interest) - paid;
    ASSERT_LE(std::fabs(balance - (final ? 0 : static_cast<Long>(row.balance))), 0.005L + 1e-6L)
        << "row " << k;
    balance = row.balance;
  }
  if (loan.summary.balloon) {
    EXPECT_NEAR(static_cast<double>(balance), loan.summary.lastPayment, 1e-6);
  }
  // The list of payments the APR is the rate of pays what the schedule does, to the cent.
  EXPECT_NEAR(TotalOf(loan.payments), loan.summary.totalOfPayments, 0.01);
  if (loan.solved == SolvedFigure::Payment && !loan.summary.balloon) {
    EXPECT_LE(last, 2 * loan.payment);
  }
  if (!loan.summary.balloon) {
    worst.lowestFinal = std::min(worst.lowestFinal, static_cast<double>(last) / loan.payment);
    worst.highestFinal = std::max(worst.highestFinal, static_cast<double>(last) / loan.payment);
  }

  // The APR is the model's to the hundredth, but where the model lies within a hair of a half
  // hundredth, which either side may round to; at 200 or more either way, the limit and "over".
  const Long apr = ModelApr(loan);
  if (std::fabs(apr) >= 199.995L) {
    EXPECT_EQ(loan.summary.aprPercent, apr > 0 ? 200.0f : -200.0f);
    EXPECT_TRUE(loan.summary.aprOver);
  } else {
    const Long hundredths = apr * 100;
    const bool tie = std::fabs(hundredths - std::floor(hundredths) - 0.5L) < 1e-6L;
    const double difference = static_cast<double>(std::fabs(loan.summary.aprPercent - apr));
    if (!tie) {
      EXPECT_FLOAT_EQ(loan.summary.aprPercent, static_cast<float>(std::nearbyint(hundredths) / 100))
          << "model APR " << static_cast<double>(apr);
    }
    EXPECT_LE(difference, 0.005 + 1e-6) << "model APR " << static_cast<double>(apr);
    EXPECT_FALSE(loan.summary.aprOver);
    worst.aprDifference = std::max(worst.aprDifference, difference);
  }
}

TEST(SoundFigures, LoansThePlainMethodsGotWrong) {
  struct Case {
    const char* name;
    LoanTerms terms;
    float shownRate;           // NAN: not checked
    double lastLow, lastHigh;  // the final payment's range
    double aprLow, aprHigh;    // the APR's range
  };
  LoanTerms points = Terms(Frequency::Weekly, 810.08, 26, 30, kEmpty);
  points.points = 2;
  LoanTerms balloon = Terms(Frequency::Monthly, 50000, 8, 5, kEmpty);
  balloon.points = 2;
  balloon.fees = 500;
  balloon.balloon = 20000;
  // Fees of -500 repay less than the 10000 lent: the APR is the negative actuarial rate.
  LoanTerms rebate = Terms(Frequency::Monthly, 10000, 5, 1, kEmpty);
  rebate.fees = -500;
  const Case cases[] = {
      {"a mortgage's solved rate", Terms(Frequency::Monthly, 300000, kEmpty, 30, 1800), 6.00f, 1795,
       1805, 5.9, 6.1},
      {"a long loan at nearest cents", Terms(Frequency::Monthly, 10000, 12, 50, kEmpty), 12, 0.01,
       200.52, 11.9, 12.1},
      {"a payment rounded to the interest", Terms(Frequency::Weekly, 5000, 35, 30, kEmpty), 35,
       0.01, 67.32, 34.9, 35.6},
      {"a long solved rate", Terms(Frequency::Weekly, 54689.30, kEmpty, 28, 310.54), 29.51f, 150,
       470, 29.3, 29.7},
      {"a small amount with points", points, 26, 0.01, 2 * 4.26, 26.3, 26.7},
      {"a solved term's final payment",
       Terms(Frequency::BiWeekly, 70886.51, 16.05, kEmpty, 2908.66), 16.05f, 4335.94, 4335.94, 15.9,
       16.2},
      {"a balloon with fees", balloon, 8, 20000, 20001, 8.9, 9.2},
      {"a long weekly loan at 3 %", Terms(Frequency::Weekly, 100000, 3, 50, kEmpty), 3, 0.01,
       2 * 59.0, 3.00, 3.00},
      {"a long weekly loan at 1 %", Terms(Frequency::Weekly, 100000, 1, 50, kEmpty), 1, 0.01,
       2 * 40.0, 1.00, 1.00},
      {"a rebate past the interest", rebate, 5, 813, 814, -4.6, -4.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = SolveLoan(c.terms);
    ASSERT_TRUE(result.ok()) << result.error().message;
    const SolvedLoan& loan = *result;
    if (!std::isnan(c.shownRate)) {
      EXPECT_FLOAT_EQ(loan.annualRatePercent, c.shownRate);
    }
    EXPECT_GE(loan.summary.lastPayment, c.lastLow);
    EXPECT_LE(loan.summary.lastPayment, c.lastHigh);
    EXPECT_GE(loan.summary.aprPercent, c.aprLow - 1e-4);
    EXPECT_LE(loan.summary.aprPercent, c.aprHigh + 1e-4);
    EXPECT_FALSE(loan.summary.aprOver);
    for (const AmortizationRow& row : loan.schedule.rows) {
      EXPECT_GE(row.balance, 0);
      EXPECT_GE(row.interest, 0);
    }
  }

  // A minimum refused on a term too long for the schedule is one that, typed, is accepted.
  const auto refused = SolveLoan(Terms(Frequency::Monthly, 10000, 1, kEmpty, 8.42));
  ASSERT_FALSE(refused.ok());
  ASSERT_EQ(refused.error().reason, LoanRefusal::Reason::BelowMinimum);
  const double minimum = refused.error().minimum;
  EXPECT_NEAR(minimum * 100, std::nearbyint(minimum * 100), 1e-6);
  const auto typed = SolveLoan(Terms(Frequency::Monthly, 10000, 1, kEmpty, minimum));
  ASSERT_TRUE(typed.ok()) << typed.error().message;
  EXPECT_LE(typed->paymentCount, 2600);
  const auto centLess = SolveLoan(Terms(Frequency::Monthly, 10000, 1, kEmpty, minimum - 0.01));
  EXPECT_FALSE(centLess.ok());
}

// Loans whose figures the methods got wrong: each keeps every rule of the property test, with
// the figures it got wrong sound.
TEST(SoundFigures, LoansTheMethodsGotWrongKeepEveryRule) {
  struct Case {
    const char* name;
    LoanTerms terms;
    float shownRate;  // NAN: not checked
    bool endsEarly = false;
  };
  LoanTerms halfCent = Terms(Frequency::Weekly, 3774155, kEmpty, 0.27, 356564.90);
  halfCent.points = 20.9;
  LoanTerms comparison = Terms(Frequency::Weekly, 68366.16, 23.74, 44.9, kEmpty);
  comparison.fees = 150;
  LoanTerms realistic = Terms(Frequency::Weekly, 53272.66, kEmpty, 49.29, 317.80);
  realistic.points = 1;
  // Computed payments that the first interest took whole: the amount financed with points is
  // not whole cents, and its first interest rounds up onto the rounded payment.
  LoanTerms firstInterest = Terms(Frequency::SemiMonthly, 9045.35, 25.01, 41.125, kEmpty);
  firstInterest.points = 3.05;
  LoanTerms firstInterestYearly = Terms(Frequency::Yearly, 247.2, 34.52, 49, kEmpty);
  firstInterestYearly.points = 3.52;
  firstInterestYearly.fees = 840;
  firstInterestYearly.balloon = 133.84;
  LoanTerms firstInterestWeekly = Terms(Frequency::Weekly, 734.78, 15.86, 45.8461538462, kEmpty);
  firstInterestWeekly.points = 1.96;
  firstInterestWeekly.balloon = 148.55;
  const Case cases[] = {
      {"a computed payment its first interest takes", firstInterest, NAN},
      {"a yearly one with fees and a balloon", firstInterestYearly, NAN},
      {"a weekly one with a balloon", firstInterestWeekly, NAN},
      // The search's 0.13 and 0.09 were far from the rates the payments run at.
      {"a short solved rate", Terms(Frequency::Weekly, 11043.94, kEmpty, 0.08, 2761.34), 0.27f},
      {"a year's solved rate", Terms(Frequency::Monthly, 12000, kEmpty, 1, 1000.10), 0.02f},
      // 11.9989 from the search stays 11.99, within 0.01 of the 11.9991 the payments run at.
      {"the search's rate within its last digit",
       Terms(Frequency::Monthly, 10000, kEmpty, 5, 222.44), 11.99f},
      // Points of 20.9 percent finance 4562953.395: the total is the payments', not a cent off.
      {"points that leave half a cent", halfCent, NAN},
      // The cell was the payment's nearest cent, 312.81, which the loan raises to 312.82.
      {"a comparison cell a cent below the payment", comparison, NAN},
      {"a term at a cent above the interest", Terms(Frequency::Monthly, 10000, 12, kEmpty, 100.01),
       12},
      // Rates whose closed form leaves each first row a fraction of a cent of principal were
      // refused with an even share as the minimum, far below the payment: a cent of principal
      // repays them early, which the schedule does at the highest rate that repays them.
      {"a rate whose interest nearly takes the payment",
       Terms(Frequency::Weekly, 994, kEmpty, 39, 3.61), 18.86f, true},
      {"a rate whose interest takes the payment to the cent",
       Terms(Frequency::Weekly, 1247.92, kEmpty, 50, 3.24), NAN, true},
      {"a realistic rate whose interest takes the payment", realistic, NAN, true},
      {"a bi-weekly rate whose interest takes the payment",
       Terms(Frequency::BiWeekly, 994, kEmpty, 39, 10), NAN, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = SolveLoan(c.terms);
    ASSERT_TRUE(result.ok()) << result.error().message;
    if (!std::isnan(c.shownRate)) {
      EXPECT_FLOAT_EQ(result->annualRatePercent, c.shownRate);
    }
    RuleTally tally;
    TallyLoan(c.terms, *result, tally);
    EXPECT_EQ(tally.earlyEnds, c.endsEarly ? 1 : 0);
    if (c.terms.rate) TallyComparison(c.terms, *result, tally);
    EXPECT_EQ(tally.firstBroken, "");
  }
}

// Payments that cannot repay their loans: each is refused, with a minimum or a maximum (where the
// rules fix it) that the field takes, a cent beyond being refused, and whose loan keeps every
// rule.
TEST(SoundFigures, PaymentsThatCannotRepayAreRefusedWithTheLeastThatCan) {
  using Reason = LoanRefusal::Reason;
  struct Case {
    const char* name;
    LoanTerms terms;
    Reason reason;
    LoanField field;
    double bound;  // the minimum or maximum; NAN: not fixed by the rules
  };
  LoanTerms oneMonth = Terms(Frequency::Monthly, 22203.63, kEmpty, 0.1, 22585.65);
  oneMonth.fees = 382.03;
  LoanTerms rebate = Terms(Frequency::Monthly, 10000, kEmpty, 5, 100);
  rebate.fees = -20000;
  LoanTerms rebateKnown = Terms(Frequency::Monthly, 10000, 5, 5, kEmpty);
  rebateKnown.fees = -20000;
  constexpr auto kPayment = LoanField::Payment;
  constexpr auto kBelow = Reason::BelowMinimum;
  const Case cases[] = {
      // 10000 x 0.0099999998 is 100.00 of interest: 100 gave 1769 payments of 100 and a final
      // payment of 10100.00, and the minimum offered for 99.99 was 100 itself.
      {"a payment of the interest", Terms(Frequency::Monthly, 10000, 12, kEmpty, 100), kBelow,
       kPayment, 100.01},
      {"a payment below the interest", Terms(Frequency::Monthly, 10000, 12, kEmpty, 99.99), kBelow,
       kPayment, 100.01},
      // Below an even share of the amount, the rate would be negative.
      {"a rate below 0", Terms(Frequency::Weekly, 1247.92, kEmpty, 50, 0.47), kBelow, kPayment,
       0.48},
      {"an amount whose interest takes the payment",
       Terms(Frequency::Weekly, kEmpty, 22.109, 46.37, 6.60), kBelow, kPayment, NAN},
      // The minimum offered, 1.55, is the interest and repaid nothing.
      {"a term's minimum of the interest", Terms(Frequency::BiWeekly, 669.56, 6, kEmpty, 1.50),
       kBelow, kPayment, 1.56},
      // 22585.67 was offered, though 22585.66 is taken.
      {"a minimum a cent above the least", oneMonth, kBelow, kPayment, 22585.66},
      // Shown as 200.00 without the "over" mark; the most taken is 199.98 percent.
      {"a solved rate of 200 percent", Terms(Frequency::Monthly, 1000, kEmpty, 1, 5000),
       Reason::RateTooLarge, kPayment, 197.76},
      {"one payment at 200 percent", Terms(Frequency::Yearly, 1000, kEmpty, 1, 3000),
       Reason::RateTooLarge, kPayment, 2999.99},
      // A rate of 200.00 and a final payment of -15,900.00; and a balloon no one gave.
      {"fees past the amount", rebate, Reason::NothingFinanced, LoanField::Fees, NAN},
      {"fees past the amount, no figure unknown", rebateKnown, Reason::NothingFinanced,
       LoanField::Fees, NAN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = SolveLoan(c.terms);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().reason, c.reason);
    EXPECT_EQ(result.error().field, c.field);
    if (c.reason != kBelow && c.reason != Reason::RateTooLarge) continue;
    const double offered = c.reason == kBelow ? result.error().minimum : result.error().maximum;
    if (!std::isnan(c.bound)) {
      EXPECT_DOUBLE_EQ(offered, c.bound);
    }
    RuleTally tally;
    TallyBound(c.terms, result.error(), tally);
    LoanTerms typed = c.terms;
    typed.payment = offered;
    const auto least = SolveLoan(typed);
    ASSERT_TRUE(least.ok()) << least.error().message;
    TallyLoan(typed, *least, tally);
    EXPECT_EQ(tally.firstBroken, "");
  }
}

uint64_t PropertySeed() {
  const char* text = std::getenv("QM_PROPERTY_SEED");
  return text != nullptr ? std::strtoull(text, nullptr, 10) : 20240613;
}

TEST(SoundFigures, EverySolvedLoanRepaysAtItsRateWithASoundApr) {
  constexpr int kLoans = 3000;
  const uint64_t seed = PropertySeed();
  std::mt19937_64 random(seed);
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  auto chance = [&](double p) { return uniform(0, 1) < p; };
  auto cents = [](double amount) { return std::nearbyint(amount * 100) / 100; };
  Worst worst;
  RuleTally tally;
  int solved = 0;
  int noteRates = 0;
  int negativeAprs = 0;
  // Solves the terms; a payment refused is typed again as the minimum offered.
  auto solve = [&](LoanTerms& terms) {
    auto result = SolveLoan(terms);
    if (!result.ok()) {
      TallyBound(terms, result.error(), tally);
      if (result.error().reason == LoanRefusal::Reason::BelowMinimum) {
        terms.payment = result.error().minimum;
        result = SolveLoan(terms);
      } else if (result.error().reason == LoanRefusal::Reason::RateTooLarge) {
        terms.payment = result.error().maximum;
        result = SolveLoan(terms);
      }
    }
    if (result.ok()) TallyLoan(terms, *result, tally);
    return result;
  };
  for (int n = 0; n < kLoans; ++n) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ", loan " + std::to_string(n) +
                 " (QM_PROPERTY_SEED reruns it)");
    const auto frequency = static_cast<Frequency>(random() % kPaymentFrequencies.size());
    const int perYear = FrequencyInfo(frequency).periodsPerYear;
    const int count =
        1 + static_cast<int>(random() % static_cast<uint64_t>(std::min(2600, 50 * perYear)));
    const double years = static_cast<double>(count) / perYear;
    const double amount = cents(std::exp(uniform(std::log(100.0), std::log(1e7))));
    const double rate = cents(uniform(0.25, 35));
    LoanTerms terms = Terms(frequency, amount, rate, years, kEmpty);
    if (chance(0.3)) terms.points = cents(uniform(0, 5));
    if (chance(0.3)) terms.fees = std::nearbyint(uniform(0, 1000));
    // A rebate: fees below 0, past the interest of some, whose APR is then negative.
    if (chance(0.08)) terms.fees = -std::nearbyint(amount * uniform(0, 0.5));
    // Within what a rebate leaves financed.
    const double financed = amount + std::min(0.0, terms.fees.value_or(0));
    if (chance(0.2)) terms.balloon = cents(financed * uniform(0, 0.6));

    // A term the entry rounds to another count is left out.
    if (PaymentCountOfTerm(static_cast<int16_t>(perYear), static_cast<float>(years)) != count) {
      continue;
    }

    // The payment computed.
    const auto computed = solve(terms);
    ASSERT_TRUE(computed.ok()) << computed.error().message;
    TallyComparison(terms, *computed, tally);
    // The rate per period of a typed rate, with the single-precision 0.01.
    const Long nominal =
        static_cast<Long>(static_cast<float>(rate)) / perYear * static_cast<Long>(0.01f);
    {
      SCOPED_TRACE("payment computed");
      CheckLoan(*computed, nominal, count, worst);
      if (computed->summary.aprPercent < 0) ++negativeAprs;
      // Nothing financed besides the net amount: the APR is the note rate, wherever the rows'
      // interest rounded to the cent (worth at most half a cent a payment at that rate) cannot
      // move the payments' rate by half a hundredth.
      if (!terms.points && !terms.fees && NoteRateHolds(*computed, nominal)) {
        ++noteRates;
        EXPECT_FLOAT_EQ(computed->summary.aprPercent, static_cast<float>(rate)) << Describe(terms);
      }
    }
    ++solved;
    terms.balloon.reset();

    // The rate solved from a typed payment: the computed one, a little more or less.
    LoanTerms rateTerms = terms;
    rateTerms.rate.reset();
    const SolvedLoan plain = *SolveLoan(terms);
    rateTerms.payment = cents(plain.payment * uniform(0.97, 1.05));
    const auto byRate = solve(rateTerms);
    ASSERT_TRUE(byRate.ok()) << byRate.error().message;
    {
      SCOPED_TRACE("rate solved");
      // The schedule runs at the solved rate per period, to full precision.
      const Long runs = byRate->periodicRateFraction;
      CheckLoan(*byRate, runs, count, worst);
      // The typed payment repays the loan at that rate: what the last payment differs by is
      // what cent rounding of the interest leaves.
      const Long value =
          PresentValue(runs, byRate->payment, byRate->paymentCount, LastCashFlow(*byRate));
      EXPECT_LE(std::fabs(value - byRate->amountFinanced), 0.005L * count + 0.01L);
    }
    ++solved;

    // The term solved from a typed payment above the computed one.
    LoanTerms termTerms = terms;
    termTerms.years.reset();
    termTerms.payment = cents(plain.payment * uniform(1.0, 1.5));
    const auto byTerm = solve(termTerms);
    ASSERT_TRUE(byTerm.ok()) << byTerm.error().message;
    {
      SCOPED_TRACE("term solved");
      CheckLoan(*byTerm, nominal, 0, worst);
    }
    ++solved;

    // The amount solved from a typed payment.
    LoanTerms amountTerms = terms;
    amountTerms.amount.reset();
    amountTerms.points.reset();
    amountTerms.fees.reset();
    amountTerms.payment = cents(plain.payment * uniform(0.5, 2));
    const auto byAmount = solve(amountTerms);
    if (byAmount.ok()) {
      SCOPED_TRACE("amount solved");
      CheckLoan(*byAmount, nominal, count, worst);
      ++solved;
    }

    // Payments at the edge of what each solution takes: about one period's interest for the
    // term, about an even share of the amount for the rate.
    const double interest = cents(plain.amountFinanced * static_cast<double>(nominal));
    termTerms.payment = cents(interest + 0.01 * static_cast<double>(random() % 3) - 0.01);
    (void)solve(termTerms);
    rateTerms.payment =
        cents(plain.amountFinanced / count - 0.01 * static_cast<double>(random() % 3));
    (void)solve(rateTerms);
  }
  EXPECT_GT(solved, kLoans * 2);
  EXPECT_GT(noteRates, kLoans / 4);
  EXPECT_GT(negativeAprs, 0);
  std::cout << solved << " loans solved, " << noteRates
            << " of them without fees showing their note rate, " << negativeAprs
            << " with a negative APR; worst APR difference " << worst.aprDifference
            << "; final payments from " << worst.lowestFinal << " to " << worst.highestFinal
            << " payments\n";
  std::cout << "rules broken over " << tally.loans << " loans (" << tally.rateSolves
            << " rate solves, " << tally.earlyEnds << " of them ending early, " << tally.bounds
            << " bounds offered, " << tally.grids << " comparison grids): principal not above 0 "
            << tally.principal << "; final payment above twice the payment " << tally.finalPayment
            << "; rate shown off the schedule's " << tally.shownRate
            << "; rate solve ending early though a rate keeps more " << tally.earlyEnd
            << "; bound not the edge of the payments accepted " << tally.bound
            << "; totals not the rows' sums " << tally.totals << "; comparison cell off "
            << tally.comparison << "\n"
            << tally.firstBroken;
  EXPECT_EQ(tally.principal, 0);
  EXPECT_EQ(tally.finalPayment, 0);
  EXPECT_EQ(tally.shownRate, 0);
  EXPECT_EQ(tally.earlyEnd, 0);
  EXPECT_EQ(tally.bound, 0);
  EXPECT_EQ(tally.totals, 0);
  EXPECT_EQ(tally.comparison, 0);
}

// Loans paid in advance or compounded apart from their payments, at every frequency: each row
// charges the period's interest on the balance before it (none for a first payment in advance),
// and every rule of sound figures holds for the payment computed and for the rate, the term and
// the amount solved from a payment near it.
TEST(SoundFigures, LoansInAdvanceOrCompoundedApartKeepEveryRule) {
  constexpr int kLoans = 1500;
  const uint64_t seed = PropertySeed();
  std::mt19937_64 random(seed);
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  auto cents = [](double amount) { return std::nearbyint(amount * 100) / 100; };
  constexpr int16_t kCompoundings[] = {1, 2, 4, 12, 52, 365};
  RuleTally tally;
  int inAdvance = 0;
  int compounded = 0;
  // Each row at the loan's rate, and the first in advance free of interest.
  const auto rowsAtTheRate = [](const SolvedLoan& loan) {
    const auto& rows = loan.schedule.rows;
    for (size_t k = 1; k < rows.size(); ++k) {
      const double expected =
          loan.inAdvance && k == 1 ? 0 : rows[k - 1].balance * loan.periodicRateFraction;
      if (std::fabs(rows[k].interest - expected) > 0.005 + 1e-7) return false;
    }
    return true;
  };
  auto solve = [&](const LoanTerms& terms) {
    auto result = SolveLoan(terms);
    if (!result.ok()) {
      TallyBound(terms, result.error(), tally);
      return;
    }
    TallyLoan(terms, *result, tally);
    EXPECT_TRUE(rowsAtTheRate(*result)) << Describe(terms);
  };
  for (int n = 0; n < kLoans; ++n) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ", loan " + std::to_string(n) +
                 " (QM_PROPERTY_SEED reruns it)");
    const PaymentFrequency& f = kPaymentFrequencies[random() % kPaymentFrequencies.size()];
    const int count =
        1 +
        static_cast<int>(random() % static_cast<uint64_t>(std::min(2600, 50 * f.periodsPerYear)));
    const double years = static_cast<double>(count) / f.periodsPerYear;
    if (PaymentCountOfTerm(f.periodsPerYear, static_cast<float>(years)) != count) continue;
    LoanTerms terms = Terms(f.frequency, cents(std::exp(uniform(std::log(100.0), std::log(1e7)))),
                            cents(uniform(0.25, 35)), years, kEmpty);
    terms.inAdvance = random() % 2 == 0;
    if (random() % 3 != 0) terms.compoundingPerYear = kCompoundings[random() % 6];
    if (random() % 4 == 0) terms.points = cents(uniform(0, 5));
    if (random() % 5 == 0) terms.balloon = cents(*terms.amount * uniform(0, 0.6));
    inAdvance += terms.inAdvance ? 1 : 0;
    compounded += terms.compoundingPerYear ? 1 : 0;
    const auto computed = SolveLoan(terms);
    ASSERT_TRUE(computed.ok()) << computed.error().message << ": " << Describe(terms);
    TallyLoan(terms, *computed, tally);
    EXPECT_TRUE(rowsAtTheRate(*computed)) << Describe(terms);
    terms.balloon.reset();
    const double payment = SolveLoan(terms)->payment;
    LoanTerms byRate = terms;
    byRate.rate.reset();
    byRate.payment = cents(payment * uniform(0.97, 1.05));
    solve(byRate);
    LoanTerms byTerm = terms;
    byTerm.years.reset();
    byTerm.payment = cents(payment * uniform(1.0, 1.5));
    solve(byTerm);
    LoanTerms byAmount = terms;
    byAmount.amount.reset();
    byAmount.points.reset();
    byAmount.payment = cents(payment * uniform(0.5, 2));
    solve(byAmount);
  }
  EXPECT_GT(inAdvance, kLoans / 3);
  EXPECT_GT(compounded, kLoans / 2);
  std::cout << tally.loans << " loans, " << tally.rateSolves << " rate solves, " << tally.bounds
            << " bounds offered\n"
            << tally.firstBroken;
  EXPECT_EQ(tally.principal, 0);
  EXPECT_EQ(tally.finalPayment, 0);
  EXPECT_EQ(tally.shownRate, 0);
  EXPECT_EQ(tally.earlyEnd, 0);
  EXPECT_EQ(tally.bound, 0);
  EXPECT_EQ(tally.totals, 0);
}

// Long weekly and bi-weekly rate solves, the payment anywhere from below an even share of the
// amount to past the largest rate: one whose rate (from the model) lies inside what a rate solve
// takes, from 0 to below 200 percent, is solved, and keeps every rule; one outside is refused with
// the bound it passes.
TEST(SoundFigures, EveryLongRateSolveInsideTheRangeIsSolved) {
  constexpr int kLoans = 400;
  const uint64_t seed = PropertySeed();
  std::mt19937_64 random(seed);
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  auto cents = [](Long amount) { return static_cast<double>(std::nearbyint(amount * 100) / 100); };
  RuleTally tally;
  int inside = 0;
  int refusedInside = 0;
  std::string firstRefused;
  for (int n = 0; n < kLoans; ++n) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ", loan " + std::to_string(n) +
                 " (QM_PROPERTY_SEED reruns it)");
    const Frequency frequency = random() % 2 == 0 ? Frequency::Weekly : Frequency::BiWeekly;
    const int perYear = FrequencyInfo(frequency).periodsPerYear;
    const int count = static_cast<int>(std::nearbyint(uniform(25, 50) * perYear));
    const double years = static_cast<double>(count) / perYear;
    if (PaymentCountOfTerm(static_cast<int16_t>(perYear), static_cast<float>(years)) != count) {
      continue;
    }
    const double amount = cents(std::exp(uniform(std::log(100.0), std::log(1e6))));
    // Mostly the rates of loans, then the rest of the range and a little past either end.
    const double pick = uniform(0, 1);
    const double percent = pick < 0.7    ? uniform(0.25, 40)
                           : pick < 0.85 ? uniform(40, 200)
                           : pick < 0.92 ? uniform(-5, 0)
                                         : uniform(200, 220);
    const Long i = static_cast<Long>(percent) / 100 / perYear;
    const double payment =
        cents(i == 0 ? Long{amount} / count : amount * i / -std::expm1(-count * std::log1p(i)));
    const Long modelRate =
        payment * count < amount
            ? -1
            : RateOfPayments(amount, payment, count, payment, Long{3} / perYear) * perYear * 100;
    // A margin for the rounding of the rate shown.
    const bool solvable = modelRate >= 0 && modelRate < 199.95L;
    const LoanTerms terms = Terms(frequency, amount, kEmpty, years, payment);
    const auto result = SolveLoan(terms);
    if (solvable) ++inside;
    if (result.ok()) {
      TallyLoan(terms, *result, tally);
    } else {
      TallyBound(terms, result.error(), tally);
      if (solvable && refusedInside++ == 0) {
        firstRefused = result.error().message + ": " + Describe(terms);
      }
    }
  }
  std::cout << inside << " of " << kLoans << " rate solves inside the range, " << refusedInside
            << " of them refused; " << tally.rateSolves << " solved, " << tally.earlyEnds
            << " ending early; " << tally.bounds << " bounds offered\n"
            << tally.firstBroken;
  EXPECT_EQ(refusedInside, 0) << firstRefused;
  EXPECT_GT(tally.earlyEnds, 0);
  EXPECT_GT(tally.bounds, 0);
  EXPECT_EQ(tally.principal, 0);
  EXPECT_EQ(tally.finalPayment, 0);
  EXPECT_EQ(tally.shownRate, 0);
  EXPECT_EQ(tally.earlyEnd, 0);
  EXPECT_EQ(tally.bound, 0);
  EXPECT_EQ(tally.totals, 0);
}

// Loans whose terms change: interest-only payments first and rate steps, at every frequency,
// with points, fees and balloons, the payment solved (and with interest-only payments alone, the
// amount, the rate or the term). Each keeps the rules: the interest-only rows repay no principal
// (at least 0) and every other row some (above 0, at least 0 with a balloon); each row charges
// the rate then in force on the balance; the scheduled payments repay the loan; the final payment
// is at most twice the payment it follows; the totals are the sums of the rows; the APR is the
// actuarial rate of every scheduled payment, to the hundredth.
TEST(SoundFigures, EveryLoanWhoseTermsChangeAmortizesSoundly) {
  constexpr int kLoans = 1500;
  const uint64_t seed = PropertySeed();
  std::mt19937_64 random(seed);
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  auto chance = [&](double p) { return uniform(0, 1) < p; };
  auto cents = [](double amount) { return std::nearbyint(amount * 100) / 100; };
  int checked = 0, withSteps = 0, interestOnly = 0, solves = 0;
  const auto check = [&](const LoanTerms& terms, const SolvedLoan& loan) {
    std::string what = Describe(terms) + " interest-only " +
                       std::to_string(terms.interestOnlyCount.value_or(0)) + " steps";
    for (const RateStep& step : terms.rateSteps) {
      what += " " + std::to_string(step.fromPayment) + "=" + std::to_string(step.annualRatePercent);
    }
    SCOPED_TRACE(what);
    ++checked;
    const auto& rows = loan.schedule.rows;
    ASSERT_EQ(rows.size(), static_cast<size_t>(loan.paymentCount) + 1);
    const int count = loan.paymentCount;
    const int io = terms.interestOnlyCount.value_or(0);
    // What falls due at each period, from the list the APR is the rate of.
    std::vector<double> paid(static_cast<size_t>(count) + 1, 0);
    for (const PaymentRun& run : loan.payments.runs) {
      ASSERT_GE(run.firstPeriod, 1);
      ASSERT_LE(run.firstPeriod + run.count - 1, count);
      for (int k = run.firstPeriod; k < run.firstPeriod + run.count; ++k) {
        paid[static_cast<size_t>(k)] += run.amount;
      }
    }
    const bool balloon = loan.summary.balloon;
    Long balance = loan.amountFinanced;
    int64_t interestCents = 0, paidCents = 0;
    for (int k = 1; k <= count; ++k) {
      const AmortizationRow& row = rows[static_cast<size_t>(k)];
      // The rate in force: the field's (or the solved one) until the last step at or before k.
      float annual = loan.annualRatePercent;
      int from = 0;
      for (const RateStep& step : terms.rateSteps) {
        if (step.fromPayment <= k && step.fromPayment > from) {
          annual = static_cast<float>(step.annualRatePercent);
          from = step.fromPayment;
        }
      }
      const Long rate =
          from == 0 ? static_cast<Long>(loan.periodicRateFraction)
                    : static_cast<Long>(annual) / loan.periodsPerYear * static_cast<Long>(0.01f);
      ASSERT_LE(std::fabs(static_cast<Long>(row.interest) - balance * rate), 0.005L + 1e-7L)
          << "row " << k;
      if (k <= io) {
        ASSERT_EQ(row.principal, 0) << "row " << k;
        ASSERT_EQ(Cents(paid[static_cast<size_t>(k)]), Cents(row.interest)) << "row " << k;
      } else if (balloon ? row.principal < 0 : !(row.principal > 0)) {
        FAIL() << "principal " << row.principal << " in row " << k;
      }
      balance += static_cast<Long>(row.interest) - static_cast<Long>(paid[static_cast<size_t>(k)]);
      const Long owed = k == count ? 0 : static_cast<Long>(row.balance);
      ASSERT_LE(std::fabs(balance - owed), 0.005L + 1e-6L) << "row " << k;
      balance = owed;
      interestCents += Cents(row.interest);
      paidCents += Cents(paid[static_cast<size_t>(k)]);
    }
    if (!balloon && count > 1 && count > io + 1) {
      EXPECT_LE(paid.back(), 2 * paid[static_cast<size_t>(count) - 1]);
    }
    EXPECT_EQ(Cents(loan.summary.financeCharges), interestCents);
    EXPECT_EQ(Cents(loan.summary.totalOfPayments), paidCents);
    // The APR: the rate per period at which the payments are worth the net amount.
    const auto worth = [&](Long i) {
      Long value = 0, discount = 1;
      for (int k = 1; k <= count; ++k) {
        discount /= 1 + i;
        value += static_cast<Long>(paid[static_cast<size_t>(k)]) * discount;
      }
      return value;
    };
    Long low = -0.99L / loan.periodsPerYear, high = 4.0L / loan.periodsPerYear;
    for (int step = 0; step < 200; ++step) {
      const Long middle = (low + high) / 2;
      (worth(middle) > loan.netAmount ? low : high) = middle;
    }
    const Long hundredths = low * loan.periodsPerYear * 100 * 100;
    if (std::fabs(hundredths) >= 19999.5L) {
      EXPECT_EQ(loan.summary.aprPercent, hundredths > 0 ? 200.0f : -200.0f);
      EXPECT_TRUE(loan.summary.aprOver);
    } else if (std::fabs(hundredths - std::floor(hundredths) - 0.5L) > 1e-6L) {
      EXPECT_FLOAT_EQ(loan.summary.aprPercent,
                      static_cast<float>(std::nearbyint(hundredths) / 100));
    }
  };
  for (int n = 0; n < kLoans; ++n) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ", loan " + std::to_string(n) +
                 " (QM_PROPERTY_SEED reruns it)");
    const auto frequency = static_cast<Frequency>(random() % kPaymentFrequencies.size());
    const int perYear = FrequencyInfo(frequency).periodsPerYear;
    const int count =
        2 + static_cast<int>(random() % static_cast<uint64_t>(std::min(2599, 50 * perYear - 1)));
    const double years = static_cast<double>(count) / perYear;
    if (PaymentCountOfTerm(static_cast<int16_t>(perYear), static_cast<float>(years)) != count) {
      continue;
    }
    const double amount = cents(std::exp(uniform(std::log(100.0), std::log(1e7))));
    LoanTerms terms = Terms(frequency, amount, cents(uniform(0, 35)), years, kEmpty);
    terms.zeroRateKnown = true;
    if (chance(0.3)) terms.points = cents(uniform(0, 5));
    if (chance(0.3)) terms.fees = std::nearbyint(uniform(0, 1000));
    if (chance(0.2)) terms.balloon = cents(amount * uniform(0, 0.6));
    if (chance(0.6)) {
      terms.interestOnlyCount =
          static_cast<int16_t>(1 + random() % static_cast<uint64_t>(std::max(1, count / 3)));
    }
    std::vector<int> taken;
    const int steps = chance(0.7) ? 1 + static_cast<int>(random() % 3) : 0;
    for (int s = 0; s < steps; ++s) {
      const int at = 2 + static_cast<int>(random() % static_cast<uint64_t>(count - 1));
      if (std::find(taken.begin(), taken.end(), at) != taken.end()) continue;
      taken.push_back(at);
      terms.rateSteps.push_back({static_cast<int16_t>(at), cents(uniform(0, 35))});
    }
    if (!terms.interestOnlyCount && terms.rateSteps.empty()) terms.interestOnlyCount = 1;
    interestOnly += terms.interestOnlyCount ? 1 : 0;
    withSteps += terms.rateSteps.empty() ? 0 : 1;
    const auto solved = SolveLoan(terms);
    ASSERT_TRUE(solved.ok()) << solved.error().message << ": " << Describe(terms);
    check(terms, *solved);

    // With interest-only payments alone, one figure solved from the payment after them.
    if (!terms.rateSteps.empty() || terms.balloon || terms.rate.value_or(0) == 0) continue;
    LoanTerms solving = terms;
    solving.payment = cents(solved->payment * uniform(0.98, 1.1));
    switch (random() % 3) {
      case 0:
        solving.amount.reset();
        solving.points.reset();
        solving.fees.reset();
        break;
      case 1:
        solving.rate.reset();
        break;
      default:
        solving.years.reset();
        break;
    }
    auto bySolve = SolveLoan(solving);
    if (!bySolve.ok() && bySolve.error().reason == LoanRefusal::Reason::BelowMinimum) {
      solving.payment = bySolve.error().minimum;
      bySolve = SolveLoan(solving);
    }
    if (bySolve.ok()) {
      ++solves;
      EXPECT_NE(bySolve->solved, SolvedFigure::Payment);
      check(solving, *bySolve);
    }
  }
  std::cout << checked << " changing loans checked: " << interestOnly << " with interest-only "
            << "payments, " << withSteps << " with rate steps, " << solves << " solved for a "
            << "figure other than the payment\n";
  EXPECT_GT(withSteps, kLoans / 2);
  EXPECT_GT(interestOnly, kLoans / 2);
  EXPECT_GT(solves, kLoans / 10);
}

// The periods of a depreciation that break its rules: a figure not in whole cents, or more than a
// cent from its share, or of the other sign than the amount; and a column that does not add up to
// the depreciable amount, to the cent.
int BrokenDepreciation(const DepreciationSchedule& s, int life, std::string& first) {
  const int64_t amount = Cents(s.depreciableAmount);
  const Long digits = static_cast<Long>(life) * (life + 1) / 2;
  int broken = 0;
  int64_t straightLine = 0, sumOfDigits = 0;
  for (int r = 1; r <= life; ++r) {
    const struct {
      double figure;
      Long share;
    } periods[] = {
        {s.straightLineTable[static_cast<size_t>(r)], static_cast<Long>(amount) / life},
        {s.sumOfDigitsTable[static_cast<size_t>(r)],
         static_cast<Long>(amount) * (life - r + 1) / digits},
    };
    for (const auto& p : periods) {
      // Whole cents as a double holds them: the nearest double to the cents over 100 (a figure
      // of 10^8 or more is off its cents by more than 10^-6 cents, far below a cent).
      const double wholeCents = std::nearbyint(p.figure * 100);
      const Long cents = static_cast<Long>(wholeCents);
      if (wholeCents / 100 != p.figure || std::fabs(cents - p.share) >= 1 ||
          (amount >= 0 ? p.figure < 0 : p.figure > 0)) {
        if (broken++ == 0) first = "period " + std::to_string(r) + " " + std::to_string(p.figure);
      }
    }
    straightLine += Cents(s.straightLineTable[static_cast<size_t>(r)]);
    sumOfDigits += Cents(s.sumOfDigitsTable[static_cast<size_t>(r)]);
  }
  if (straightLine != amount || sumOfDigits != amount) {
    if (broken++ == 0) {
      first = "totals " + std::to_string(straightLine) + " " + std::to_string(sumOfDigits);
    }
  }
  return broken;
}

TEST(SoundFigures, EveryDepreciationAddsUpToItsAmount) {
  struct Case {
    const char* name;
    double price, scrap;
    int life;
    std::vector<double> first;  // the first periods: straight line, sum of digits
  };
  const Case cases[] = {
      {"the straight line of 1500 over 5", 1600, 100, 5, {300, 500, 300, 400, 300, 300}},
      // 14.29 each added up to 100.03.
      {"100 over 7", 100, 0, 7, {14.29, 25, 14.28, 21.43, 14.29, 17.86}},
      // 727.15 each added up to 7,270,772.85; single precision held 7270728.50.
      {"7270728.64 over 9999 weeks", 7270728.64, 0, 9999, {727.15, 1454.15, 727.14, 1454.00}},
      // Rounding each period alone would leave the last straight-line period -39.98.
      {"60 over 9999", 60, 0, 9999, {0.01, 0.01, 0, 0.01}},
      {"a scrap value above the price", 1000, 1200.01, 3, {-66.67, -100.01, -66.67, -66.67}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DepreciationSchedule s =
        BuildDepreciationSchedule(c.price, DepreciableAmountOf(c.price, c.scrap), c.life);
    EXPECT_EQ(s.depreciableAmount, DepreciableAmountOf(c.price, c.scrap));
    for (size_t k = 0; k < c.first.size(); ++k) {
      const auto& table = k % 2 == 0 ? s.straightLineTable : s.sumOfDigitsTable;
      EXPECT_DOUBLE_EQ(table[k / 2 + 1], c.first[k]) << "period " << k / 2 + 1;
    }
    std::string first;
    EXPECT_EQ(BrokenDepreciation(s, c.life, first), 0) << first;
  }

  std::mt19937_64 random(PropertySeed());
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  int broken = 0;
  std::string first;
  constexpr int kItems = 300;
  for (int n = 0; n < kItems; ++n) {
    const double price =
        std::nearbyint(std::exp(uniform(std::log(1.0), std::log(1e10))) * 100) / 100;
    const double scrap = std::nearbyint(price * uniform(-0.2, 1.2) * 100) / 100;
    const int life = 1 + static_cast<int>(random() % 9999);
    const DepreciationSchedule s =
        BuildDepreciationSchedule(price, DepreciableAmountOf(price, scrap), life);
    if (BrokenDepreciation(s, life, first) > 0) ++broken;
  }
  std::cout << "depreciations breaking their rules: " << broken << " of " << kItems << "\n";
  EXPECT_EQ(broken, 0) << first;
}

}  // namespace
}  // namespace qm

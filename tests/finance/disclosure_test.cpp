#include "finance/disclosure.h"
#include "support/loan_terms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace qm {
namespace {

LoanTerms Terms(double amount, double rate, double years,
                Frequency frequency = Frequency::Monthly) {
  return LoanTermsOf(frequency, amount, rate, years, std::nullopt, true);
}

LoanCalendar CalendarFrom(const SolvedLoan& loan, CalendarDate first) {
  return LoanCalendar{loan.periodsPerYear, first, {2026, 12, 1}};
}

// The annual rate in percent at which the disclosed payments, each at its payment number, are
// worth the amount financed: a plain bisection, apart from the engine's solver.
double ActuarialPercent(const LoanDisclosure& d, int periodsPerYear) {
  auto worth = [&](double rate) {
    double total = 0;
    for (const DisclosedPayments& g : d.schedule) {
      for (int n = g.firstNumber; n < g.firstNumber + g.count; ++n) {
        total += g.amount / std::pow(1 + rate, n);
      }
    }
    return total;
  };
  double low = 0, high = 1;
  for (int i = 0; i < 200; ++i) {
    const double mid = (low + high) / 2;
    (worth(mid) > d.amountFinanced ? low : high) = mid;
  }
  return low * periodsPerYear * 100;
}

// The borrower's figures are not the worksheet's: the fees financed are in the finance charge,
// not in the amount financed.
TEST(DiscloseLoan, TheFeesFinancedArePartOfTheFinanceCharge) {
  LoanTerms terms = Terms(10000, 12, 5);
  terms.fees = 200;
  const SolvedLoan loan = SolveLoan(terms).value();
  const LoanDisclosure d = DiscloseLoan(loan, CalendarFrom(loan, {2027, 2, 1}));
  EXPECT_FLOAT_EQ(d.aprPercent, 12.88f);
  EXPECT_FALSE(d.aprOver);
  EXPECT_DOUBLE_EQ(d.financeCharge, 3613.68);
  EXPECT_DOUBLE_EQ(d.amountFinanced, 10000.00);
  EXPECT_DOUBLE_EQ(d.totalOfPayments, 13613.68);
  EXPECT_DOUBLE_EQ(loan.amountFinanced, 10200.00) << "the worksheet's own figure stays";
  const std::vector<DisclosedPayments> schedule = {
      {1, 59, 226.89, false, CalendarDate{2027, 2, 1}},
      {60, 1, 227.17, false, CalendarDate{2032, 1, 1}},
  };
  EXPECT_EQ(d.schedule, schedule);
  EXPECT_NEAR(ActuarialPercent(d, 12), d.aprPercent, 0.005);
}

// The groups of the payment schedule, for each way a loan's payments can close.
TEST(DiscloseLoan, ThePaymentScheduleInGroupsOfEqualPayments) {
  LoanTerms balloon = Terms(10000, 12, 5);
  balloon.balloon = 3000;
  LoanTerms weeklyBalloon = Terms(10000, 12, 5, Frequency::Weekly);
  weeklyBalloon.balloon = 3000;
  struct Case {
    const char* name;
    LoanTerms terms;
    std::vector<DisclosedPayments> schedule;
  };
  const CalendarDate jan31{2027, 1, 31};
  const Case cases[] = {
      {"a final payment apart from the others",
       Terms(10000, 12, 5),
       {{1, 59, 222.44, false, jan31}, {60, 1, 222.80, false, CalendarDate{2031, 12, 31}}}},
      {"a final payment equal to the others joins them",
       Terms(1200, 0, 1),
       {{1, 12, 100.00, false, jan31}}},
      {"a balloon falls due with the last payment",
       balloon,
       {{1, 60, 185.71, false, jan31}, {60, 1, 3000.08, true, CalendarDate{2031, 12, 31}}}},
      {"a single payment", Terms(1000, 12, 1, Frequency::Yearly), {{1, 1, 1120.00, false, {}}}},
      {"payments without due dates",
       Terms(10000, 12, 5, Frequency::Weekly),
       {{1, 259, 51.19, false, {}}, {260, 1, 51.24, false, {}}}},
      {"a balloon without due dates",
       weeklyBalloon,
       {{1, 260, 42.76, false, {}}, {260, 1, 2998.57, true, {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SolvedLoan loan = SolveLoan(c.terms).value();
    const LoanDisclosure d = DiscloseLoan(loan, CalendarFrom(loan, jan31));
    EXPECT_EQ(d.schedule, c.schedule);
    // Every scheduled payment is disclosed, the balloon with them.
    double total = 0;
    for (const DisclosedPayments& g : d.schedule) total += g.count * g.amount;
    EXPECT_NEAR(total, d.totalOfPayments, 0.005);
    EXPECT_NEAR(ActuarialPercent(d, loan.periodsPerYear), d.aprPercent, 0.005);
  }
}

// Paid in advance, payment n falls at period n - 1: numbered from 1, the first on the loan date,
// and a balloon a period after the last payment rather than with it.
TEST(DiscloseLoan, PaymentsInAdvanceAreNumberedFromTheLoanDate) {
  LoanTerms plain = Terms(10000, 12, 5);
  plain.inAdvance = true;
  LoanTerms balloon = plain;
  balloon.balloon = 3000;
  const CalendarDate feb1{2027, 2, 1};
  struct Case {
    LoanTerms terms;
    std::vector<DisclosedPayments> schedule;
  };
  const Case cases[] = {
      {plain, {{1, 59, 220.24, false, feb1}, {60, 1, 220.48, false, CalendarDate{2032, 1, 1}}}},
      {balloon, {{1, 60, 183.87, false, feb1}, {61, 1, 3000.15, true, CalendarDate{2032, 2, 1}}}},
  };
  for (const Case& c : cases) {
    const SolvedLoan loan = SolveLoan(c.terms).value();
    const LoanDisclosure d =
        DiscloseLoan(loan, LoanCalendar{loan.periodsPerYear, feb1, feb1, true});
    EXPECT_TRUE(d.inAdvance);
    EXPECT_EQ(d.schedule, c.schedule);
  }
}

}  // namespace
}  // namespace qm

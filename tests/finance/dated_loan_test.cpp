// Loans made on a loan date: due dates for every frequency, the odd first period in the first
// payment or prepaid, and the APR of the dated flows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <string>

#include "finance/calendar.h"
#include "finance/dated_flows.h"
#include "finance/extra_payments.h"
#include "finance/loan_solution.h"
#include "finance/odd_first_period.h"
#include "support/loan_terms.h"

namespace qm {
namespace {

CalendarDate Day(int year, int month, int day) {
  return CalendarDate{year, month, day};
}

CalendarDate AddDays(CalendarDate date, int days) {
  for (; days > 0; --days) {
    if (++date.day > LastDayOfMonth(date.month, date.year)) {
      date.day = 1;
      if (++date.month > 12) date.month = 1, ++date.year;
    }
  }
  return date;
}

LoanTerms Dated(Frequency frequency, double amount, double rate, double years,
                CalendarDate loanDate, CalendarDate firstPayment,
                OddDays oddDays = OddDays::FirstPayment) {
  LoanTerms terms = LoanTermsOf(frequency, amount, rate, years, std::nullopt, true);
  terms.loanDate = loanDate;
  terms.firstPayment = firstPayment;
  terms.oddDays = oddDays;
  return terms;
}

TEST(DueDates, EveryFrequencyStepsFromTheFirstPayment) {
  struct Case {
    Frequency frequency;
    CalendarDate first;
    int payment;
    CalendarDate due;
  };
  const Case cases[] = {
      // The first payment's day, lowered to each month's end and back up after it.
      {Frequency::Monthly, Day(2027, 1, 31), 2, Day(2027, 2, 28)},
      {Frequency::Monthly, Day(2027, 1, 31), 3, Day(2027, 3, 31)},
      {Frequency::Monthly, Day(2027, 1, 31), 0, Day(2026, 12, 31)},
      {Frequency::Yearly, Day(2028, 2, 29), 2, Day(2029, 2, 28)},
      {Frequency::Yearly, Day(2028, 2, 29), 5, Day(2032, 2, 29)},
      // Semi-monthly: d and d + 15, or d - 15 and d; the later day lowered to the month's end.
      {Frequency::SemiMonthly, Day(2027, 1, 10), 2, Day(2027, 1, 25)},
      {Frequency::SemiMonthly, Day(2027, 1, 10), 3, Day(2027, 2, 10)},
      {Frequency::SemiMonthly, Day(2027, 1, 20), 2, Day(2027, 2, 5)},
      {Frequency::SemiMonthly, Day(2027, 1, 20), 0, Day(2027, 1, 5)},
      {Frequency::SemiMonthly, Day(2027, 1, 14), 4, Day(2027, 2, 28)},
      {Frequency::SemiMonthly, Day(2027, 1, 31), 2, Day(2027, 2, 16)},
      {Frequency::SemiMonthly, Day(2027, 1, 31), 3, Day(2027, 2, 28)},
      {Frequency::SemiMonthly, Day(2027, 1, 31), 5, Day(2027, 3, 31)},
      {Frequency::SemiMonthly, Day(2027, 1, 31), 0, Day(2027, 1, 16)},
      {Frequency::Weekly, Day(2027, 12, 28), 2, Day(2028, 1, 4)},
      {Frequency::Weekly, Day(2027, 1, 12), 0, Day(2027, 1, 5)},
      {Frequency::BiWeekly, Day(2028, 2, 20), 2, Day(2028, 3, 5)},
      // Days count in the calendar's own leap years, as the flows are measured: 2100 has a 29th.
      {Frequency::Weekly, Day(2100, 2, 22), 2, Day(2100, 2, 29)},
      {Frequency::BiWeekly, Day(2100, 2, 20), 2, Day(2100, 3, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(FrequencyInfo(c.frequency).name) + " from " + DateText(c.first) +
                 ", payment " + std::to_string(c.payment));
    EXPECT_EQ(DueDateOfPayment(FrequencyInfo(c.frequency), c.first, c.payment), c.due);
  }
  // A dated calendar gives every frequency its due dates; an undated one only the monthly.
  EXPECT_EQ(DateOfPayment(LoanCalendar{.periodsPerYear = 52,
                                       .firstPayment = Day(2027, 1, 12),
                                       .made = {},
                                       .inAdvance = false,
                                       .dated = true},
                          3)
                .due,
            Day(2027, 1, 26));
  EXPECT_FALSE(DateOfPayment(LoanCalendar{52, Day(2027, 1, 12), {}}, 3).due);
}

TEST(DatedFlows, ASemimonthlySeriesOnThe16thAndTheMonthsEndIsMeasuredInSemimonths) {
  // Advanced six days before the first payment, then on the 16th and each month's end.
  std::vector<DatedFlow> flows{{Day(2027, 1, 25), -1000.0}};
  for (int k = 1; k <= 8; ++k) {
    flows.push_back(
        {DueDateOfPayment(FrequencyInfo(Frequency::SemiMonthly), Day(2027, 1, 31), k), 130.0});
  }
  const UnitPeriod unit = FindUnitPeriod(flows);
  EXPECT_EQ(unit.kind, UnitPeriod::Kind::Semimonth);
  const std::vector<FlowTime> times = TimesOfFlows(flows, unit);
  for (size_t k = 1; k < flows.size(); ++k) {
    SCOPED_TRACE(DateText(flows[k].date));
    EXPECT_EQ(times[k].periods, static_cast<int>(k) - 1);
    EXPECT_NEAR(times[k].fraction, 6.0 / 15, 1e-12);
  }
}

// 10000 at 12 % over 60 months, made on 01-01-2027: the first payment 45 days later (a long
// first period) or 19 days later (a short one).
TEST(DatedLoan, TheOddFirstPeriodInTheFirstPaymentOrPrepaid) {
  struct Case {
    CalendarDate first;
    OddDays oddDays;
    double firstInterest;
    double firstPayment;
    double prepaid;
    int equalPayments;
    float apr;
  };
  const Case cases[] = {
      // Half a month and 14 days over 30: 10000 x (1.01 x (1 + 14/30 x 0.01) - 1).
      {Day(2027, 2, 15), OddDays::FirstPayment, 147.13, 269.57, 0, 58, 12.00f},
      // 19 days over 30 of a month's interest.
      {Day(2027, 1, 20), OddDays::FirstPayment, 63.33, 185.77, 0, 58, 12.00f},
      // 14 days (12 days back) per diem at 12 % over 365, collected at the loan date.
      {Day(2027, 2, 15), OddDays::Prepaid, 100.00, 222.44, 46.03, 59, 12.00f},
      {Day(2027, 1, 20), OddDays::Prepaid, 100.00, 222.44, -39.45, 59, 11.99f},
  };
  const SolvedLoan regular =
      *SolveLoan(Dated(Frequency::Monthly, 10000, 12, 5, Day(2026, 12, 15), Day(2027, 1, 15)));
  for (const Case& c : cases) {
    SCOPED_TRACE(DateText(c.first) + (c.oddDays == OddDays::Prepaid ? " prepaid" : ""));
    const auto loan =
        SolveLoan(Dated(Frequency::Monthly, 10000, 12, 5, Day(2027, 1, 1), c.first, c.oddDays));
    ASSERT_TRUE(loan.ok()) << loan.error().message;
    ASSERT_TRUE(loan->oddFirstPeriod);
    EXPECT_DOUBLE_EQ(loan->schedule.rows[1].interest, c.firstInterest);
    EXPECT_DOUBLE_EQ(loan->oddFirstPeriod->prepaidInterest, c.prepaid);
    EXPECT_EQ(loan->summary.equalPayments, c.equalPayments);
    EXPECT_EQ(loan->summary.firstPayment.value_or(loan->payment), c.firstPayment);
    EXPECT_FLOAT_EQ(loan->summary.aprPercent, c.apr);
    // The payment is solved as if the first period were regular, and so is every principal.
    EXPECT_DOUBLE_EQ(loan->payment, 222.44);
    for (size_t k = 1; k < loan->schedule.rows.size(); ++k) {
      ASSERT_DOUBLE_EQ(loan->schedule.rows[k].principal, regular.schedule.rows[k].principal) << k;
    }
    // The first payment carries the odd interest: the finance charges and the total with it.
    EXPECT_NEAR(loan->summary.financeCharges,
                regular.summary.financeCharges + c.firstInterest - 100.00, 1e-6);
    EXPECT_NEAR(loan->summary.totalOfPayments, 10000 + loan->summary.financeCharges, 1e-6);
  }
}

// Two payments, whose first period is as common as the regular one, and a yearly series on
// February's last day, measured from month end to month end: the note rate all the same.
TEST(DatedLoan, FewPaymentsAndMonthEndSeriesDiscloseTheNoteRate) {
  struct Case {
    Frequency frequency;
    double amount, rate, years;
    CalendarDate loanDate, first;
  };
  const Case cases[] = {
      {Frequency::Yearly, 10000, 12, 2, Day(2027, 1, 1), Day(2027, 2, 15)},
      {Frequency::SemiAnnual, 10000, 6.5, 1, Day(2027, 1, 20), Day(2027, 2, 1)},
      {Frequency::Quarterly, 10000, 35, 0.5, Day(2027, 1, 31), Day(2027, 2, 28)},
      {Frequency::BiWeekly, 10000, 12, 0.077, Day(2027, 1, 1), Day(2027, 1, 8)},
      {Frequency::Yearly, 200000, 12, 5, Day(2028, 1, 29), Day(2028, 2, 29)},
      {Frequency::Yearly, 200000, 12, 10, Day(2028, 1, 29), Day(2028, 2, 29)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(FrequencyInfo(c.frequency).name) + " from " + DateText(c.first));
    const auto loan = SolveLoan(Dated(c.frequency, c.amount, c.rate, c.years, c.loanDate, c.first));
    ASSERT_TRUE(loan.ok()) << loan.error().message;
    EXPECT_FLOAT_EQ(loan->summary.aprPercent, static_cast<float>(c.rate));
  }
}

// Interest-free over 1560 weeks: payments that add up to the amount financed but for a double's
// rounding, or to less than the amount disclosed (a rebate in the fees), have their APR searched
// at rates whose discount over so many periods is below the smallest double.
TEST(DatedLoan, InterestFreeOverManyPeriods) {
  struct Case {
    double fees;
    std::optional<int16_t> interestOnly;
    float apr;
  };
  const Case cases[] = {{0, 1, 0.00f}, {-200, std::nullopt, -0.13f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fees);
    LoanTerms terms = Dated(Frequency::Weekly, 10000, 0, 30, Day(2027, 1, 1), Day(2027, 1, 8));
    terms.fees = c.fees;
    terms.interestOnlyCount = c.interestOnly;
    const auto loan = SolveLoan(terms);
    ASSERT_TRUE(loan.ok()) << loan.error().message;
    EXPECT_FLOAT_EQ(loan->summary.aprPercent, c.apr);
  }
}

TEST(DatedLoan, MadeARegularPeriodBeforeItsFirstPaymentItIsTheUndatedLoan) {
  struct Case {
    Frequency frequency;
    CalendarDate loanDate, first;
  };
  const Case cases[] = {
      {Frequency::Monthly, Day(2026, 12, 31), Day(2027, 1, 31)},
      {Frequency::Weekly, Day(2027, 1, 5), Day(2027, 1, 12)},
      {Frequency::BiWeekly, Day(2027, 1, 5), Day(2027, 1, 19)},
      {Frequency::SemiMonthly, Day(2027, 1, 16), Day(2027, 1, 31)},
      {Frequency::Yearly, Day(2027, 3, 1), Day(2028, 3, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FrequencyInfo(c.frequency).name);
    LoanTerms terms = Dated(c.frequency, 25000, 9.5, 4, c.loanDate, c.first);
    terms.fees = 300;
    const SolvedLoan dated = *SolveLoan(terms);
    terms.loanDate.reset();
    const SolvedLoan undated = *SolveLoan(terms);
    EXPECT_EQ(dated.schedule, undated.schedule);
    EXPECT_EQ(dated.payments, undated.payments);
    EXPECT_FALSE(dated.summary.firstPayment);
    EXPECT_FLOAT_EQ(dated.summary.aprPercent, undated.summary.aprPercent);
    EXPECT_EQ(dated.oddFirstPeriod->oddDayCount, 0);
  }
}

TEST(DatedLoan, SolvesTakeTheGivenPaymentAsTheRegularOne) {
  // The rate of 5000 repaid by 24 payments of 230, made a month and 10 days before the first.
  LoanTerms terms = Dated(Frequency::Monthly, 5000, 0, 2, Day(1978, 1, 1), Day(1978, 2, 10));
  terms.rate.reset();
  terms.payment = 230;
  const SolvedLoan byRate = *SolveLoan(terms);
  EXPECT_EQ(byRate.solved, SolvedFigure::Rate);
  EXPECT_DOUBLE_EQ(byRate.payment, 230);
  ASSERT_TRUE(byRate.summary.firstPayment);
  EXPECT_GT(*byRate.summary.firstPayment, 230);
  EXPECT_FLOAT_EQ(
      byRate.summary.aprPercent,
      static_cast<float>(std::nearbyint(byRate.periodicRateFraction * 1200 * 100) / 100));
}

TEST(DatedLoan, RefusesALoanDateWithoutAFirstPaymentOnOrAfterIt) {
  LoanTerms missing = Dated(Frequency::Weekly, 1000, 10, 1, Day(2027, 1, 1), Day(2027, 1, 1));
  missing.firstPayment.reset();
  const LoanTerms before = Dated(Frequency::Weekly, 1000, 10, 1, Day(2027, 1, 8), Day(2027, 1, 7));
  // Prepaid, a first payment on the loan date would credit 31 days of January's per diem, more
  // than the month's interest: a negative finance charge.
  const LoanTerms credited = Dated(Frequency::Monthly, 10000, 12, 1.0 / 12, Day(2027, 2, 1),
                                   Day(2027, 2, 1), OddDays::Prepaid);
  for (const LoanTerms& terms : {missing, before, credited}) {
    const auto refused = SolveLoan(terms);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().field, LoanField::DueDate);
  }
  // On the loan date itself, the first period has no interest.
  const auto same =
      SolveLoan(Dated(Frequency::Weekly, 1000, 10, 1, Day(2027, 1, 8), Day(2027, 1, 8)));
  ASSERT_TRUE(same.ok());
  EXPECT_DOUBLE_EQ(same->schedule.rows[1].interest, 0);
}

TEST(DatedLoan, AnExtraWithTheFirstPaymentKeepsItsOddInterest) {
  const SolvedLoan loan =
      *SolveLoan(Dated(Frequency::Monthly, 10000, 12, 5, Day(2027, 1, 1), Day(2027, 2, 15)));
  const auto paid = PayWithExtras(loan, {0, 1, {{1, 100}}},
                                  LoanCalendar{.periodsPerYear = 12,
                                               .firstPayment = Day(2027, 2, 15),
                                               .made = {},
                                               .inAdvance = false,
                                               .dated = true});
  ASSERT_TRUE(paid.ok());
  EXPECT_DOUBLE_EQ(paid->rows[0].interest, 147.13);
  EXPECT_DOUBLE_EQ(paid->rows[0].payment, 369.57);
  EXPECT_DOUBLE_EQ(paid->rows[0].principal, 222.44);
}

uint64_t PropertySeed() {
  const char* text = std::getenv("QM_PROPERTY_SEED");
  return text != nullptr ? std::strtoull(text, nullptr, 10) : 20240613;
}

// The present value at the loan date, at unit-period rate i, of the loan's payments.
double WorthOfPayments(const std::vector<DatedFlow>& flows, const std::vector<FlowTime>& times,
                       double i) {
  double worth = 0;
  for (size_t k = 1; k < flows.size(); ++k) {
    worth += flows[k].amount / ((1 + times[k].fraction * i) * std::pow(1 + i, times[k].periods));
  }
  return worth;
}

// Random loan dates, frequencies and solve modes, no fees, the odd days in the first payment:
// the loan's flows at its note rate are worth the amount financed, so the APR is the note rate
// to the hundredth wherever the rows' cent rounding cannot move it past a rounding edge; and
// every principal is above 0, the final payment at most twice the others, the totals the sums of
// the rows.
TEST(DatedLoan, EveryLoanWithoutFeesDisclosesItsNoteRateAndKeepsEveryRule) {
  constexpr int kLoans = 400;
  const uint64_t seed = PropertySeed();
  std::mt19937_64 random(seed);
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  auto cents = [](double amount) { return std::nearbyint(amount * 100) / 100; };
  int solved = 0, noteRates = 0, longFirst = 0, shortFirst = 0;
  for (int n = 0; n < kLoans; ++n) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ", loan " + std::to_string(n) +
                 " (QM_PROPERTY_SEED reruns it)");
    const auto frequency = static_cast<Frequency>(random() % kPaymentFrequencies.size());
    const PaymentFrequency& f = FrequencyInfo(frequency);
    const int perYear = f.periodsPerYear;
    // At least three payments, so that the payment period is the most common between the flows.
    const int count =
        3 + static_cast<int>(random() % static_cast<uint64_t>(std::min(600, 30 * perYear)));
    const double years = static_cast<double>(count) / perYear;
    if (PaymentCountOfTerm(static_cast<int16_t>(perYear), static_cast<float>(years)) != count) {
      continue;
    }
    const double amount = cents(std::exp(uniform(std::log(1000.0), std::log(1e7))));
    const double rate = cents(uniform(0.25, 35));
    const int year = 1990 + static_cast<int>(random() % 100);
    const int month = 1 + static_cast<int>(random() % 12);
    const CalendarDate loanDate{
        year, month,
        1 + static_cast<int>(random() % static_cast<uint64_t>(LastDayOfMonth(month, year)))};
    // The first payment up to two periods after the loan date.
    const int days = static_cast<int>(random() % static_cast<uint64_t>(730 / perYear + 1));
    const CalendarDate firstDue = AddDays(loanDate, days);

    LoanTerms terms = Dated(frequency, amount, rate, years, loanDate, firstDue);
    const SolvedLoan computed = *SolveLoan(terms);
    // One solve mode, its payment near the computed one.
    switch (random() % 4) {
      case 0:
        break;
      case 1:
        terms.rate.reset();
        terms.payment = cents(computed.payment * uniform(0.97, 1.05));
        break;
      case 2:
        terms.years.reset();
        terms.payment = cents(computed.payment * uniform(1.0, 1.5));
        break;
      case 3:
        terms.amount.reset();
        terms.payment = cents(computed.payment * uniform(0.5, 2));
        break;
    }
    const auto result = SolveLoan(terms);
    if (!result.ok()) continue;
    const SolvedLoan& loan = *result;
    if (loan.paymentCount < 3) continue;
    ++solved;
    SCOPED_TRACE(std::string(f.name) + " loan of " + std::to_string(loan.amountFinanced) +
                 " made " + DateText(loanDate) + ", first due " + DateText(firstDue) + ", " +
                 std::to_string(loan.paymentCount) + " payments of " +
                 std::to_string(loan.payment));
    const FlowTime length = loan.oddFirstPeriod->length;
    if (length.periods > 1 || (length.periods == 1 && length.fraction > 0)) ++longFirst;
    if (length.periods == 0) ++shortFirst;

    // Every row repays principal, the final payment is at most twice the others, and the totals
    // are the rows' sums.
    const std::vector<AmortizationRow>& rows = loan.schedule.rows;
    int64_t interestCents = 0, principalCents = 0;
    for (int k = 1; k <= loan.paymentCount; ++k) {
      ASSERT_GT(rows[static_cast<size_t>(k)].principal, 0) << "row " << k;
      interestCents += std::llround(rows[static_cast<size_t>(k)].interest * 100);
      principalCents += std::llround(rows[static_cast<size_t>(k)].principal * 100);
    }
    principalCents += std::llround(rows[static_cast<size_t>(loan.paymentCount)].balance * 100);
    EXPECT_LE(loan.summary.lastPayment, 2 * loan.payment);
    EXPECT_EQ(std::llround(loan.summary.financeCharges * 100), interestCents);
    EXPECT_EQ(principalCents, std::llround(loan.amountFinanced * 100));
    EXPECT_EQ(std::llround(loan.summary.totalOfPayments * 100), principalCents + interestCents);

    // The APR: the flows at the note rate are worth the amount financed, but for the cents the
    // rows' interest was rounded by (half a cent each at most); that margin in rate, against
    // how fast their worth falls with it, is how far the exact APR may lie from the note rate.
    const std::vector<DatedFlow> flows =
        DatedLoanFlows(*loan.oddFirstPeriod, frequency, loan.netAmount, loan.payments);
    const UnitPeriod unit = FindUnitPeriod(flows);
    ASSERT_DOUBLE_EQ(unit.periodsPerYear, perYear);
    const std::vector<FlowTime> times = TimesOfFlows(flows, unit);
    const double i = loan.periodicRateFraction;
    const double h = 1e-7 * i;
    const double slope =
        (WorthOfPayments(flows, times, i - h) - WorthOfPayments(flows, times, i + h)) / (2 * h);
    const double margin = 0.005 * (loan.paymentCount + 1) / slope * perYear * 100 + 1e-7;
    const auto apr = TransactionAnnualRate(flows);
    ASSERT_TRUE(apr.ok());
    const double note = i * perYear * 100;
    EXPECT_NEAR(apr->exactPercent, note, margin);
    const double hundredth = std::nearbyint(note * 100) / 100;
    if (std::fabs(note - hundredth) + margin < 0.005) {
      ++noteRates;
      EXPECT_FLOAT_EQ(loan.summary.aprPercent, static_cast<float>(hundredth));
    }
  }
  EXPECT_GT(solved, kLoans / 2);
  EXPECT_GT(noteRates, solved / 2);
  EXPECT_GT(longFirst, 0);
  EXPECT_GT(shortFirst, 0);
  std::cout << solved << " dated loans solved (" << longFirst << " with a long first period, "
            << shortFirst << " with a short one), " << noteRates
            << " of them checked to show their note rate\n";
}

}  // namespace
}  // namespace qm

#include "finance/extra_payments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "finance/loan_solution.h"

namespace qm {
namespace {

SolvedLoan Solved(double amount, double rate, double years, Frequency frequency,
                  double balloon = 0) {
  LoanTerms terms;
  terms.frequency = frequency;
  terms.amount = amount;
  terms.rate = rate;
  terms.years = years;
  // A balloon of 0 stands for none and leaves the field at its default. The payment is the one
  // figure left out, so it is what SolveLoan finds.
  if (balloon != 0) terms.balloon = balloon;
  return SolveLoan(terms).value();
}

// An independent model: whole cents, each period's interest on the balance rounded to the
// nearest cent, the payment and its extra to interest and then principal, the payment that
// would overpay taking just what is owed; the last period of the loan takes all that is owed.
struct ModelRow {
  int64_t payment, extra, interest, balance;
};
// extraCents is indexed by payment number, so it needs count + 1 entries and entry 0 goes unused.
// Fewer than count rows come back when the balance reaches 0 early.
std::vector<ModelRow> Model(int64_t amountCents, double periodicRate, int64_t paymentCents,
                            int count, const std::vector<int64_t>& extraCents) {
  std::vector<ModelRow> rows;
  int64_t balance = amountCents;
  for (int k = 1; k <= count && balance > 0; ++k) {
    const auto interest =
        static_cast<int64_t>(std::floor(static_cast<double>(balance) * periodicRate + 0.5));
    const int64_t owed = balance + interest;
    const int64_t extra = extraCents[static_cast<size_t>(k)];
    const int64_t regular = k == count ? owed : paymentCents;
    int64_t payment = regular + extra;
    int64_t paidExtra = extra;
    // The extra counts only for what the regular payment leaves. With 130000 cents owed, a regular
    // 126414 and an extra of 20000, the payment is 130000 and its extra 3586; the min makes the
    // extra 0 when the regular payment alone covers the debt.
    if (payment >= owed) {
      payment = owed;
      paidExtra = owed - std::min(regular, owed);
    }
    balance = owed - payment;
    rows.push_back({payment, paidExtra, interest, balance});
  }
  return rows;
}

// Rounds instead of truncating, so a product that falls a hair short of a whole cent does not lose
// that cent.
int64_t Cents(double amount) {
  return std::llround(amount * 100);
}

TEST(ExtraPayments, AgreeWithAModelOfTheSchedule) {
  struct Case {
    const char* name;
    ExtraPayments extras;
  };
  const Case cases[] = {
      {"200 with every payment", {200, 1, {}}},
      {"200 from payment 61", {200, 61, {}}},
      {"one-off extras", {0, 1, {{12, 5000}, {24, 5000}, {120, 25000}}}},
      {"both, and a one-off beyond what is owed", {150, 13, {{36, 1e6}}}},
  };
  const SolvedLoan loan = Solved(200000, 6.5, 30, Frequency::Monthly);
  ASSERT_EQ(loan.payment, 1264.14);
  ASSERT_EQ(loan.paymentCount, 360);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int64_t> extras(361, 0);
    for (int k = c.extras.recurringFrom; k <= 360; ++k)
      extras[size_t(k)] += Cents(c.extras.recurring);
    // Added, not assigned, as a one-off can fall on a payment that already has the recurring
    // extra: payment 36 of the last case gets 150 + 1000000.
    for (const auto& one : c.extras.oneOffs) extras[size_t(one.payment)] += Cents(one.amount);
    // The model takes the rate and payment from the solved loan, so this test judges the paying
    // off alone, not the solving.
    const std::vector<ModelRow> model = Model(Cents(loan.amountFinanced), loan.periodicRateFraction,
                                              Cents(loan.payment), 360, extras);
    const auto paid = PayWithExtras(loan, c.extras, LoanCalendar{12, {1992, 1, 15}, {}});
    ASSERT_TRUE(paid) << paid.error().reason;
    ASSERT_EQ(paid->rows.size(), model.size());
    int64_t interest = 0;
    for (size_t i = 0; i < model.size(); ++i) {
      SCOPED_TRACE(i + 1);
      EXPECT_EQ(Cents(paid->rows[i].payment), model[i].payment);
      EXPECT_EQ(Cents(paid->rows[i].extra), model[i].extra);
      EXPECT_EQ(Cents(paid->rows[i].interest), model[i].interest);
      EXPECT_EQ(Cents(paid->rows[i].balance), model[i].balance);
      interest += model[i].interest;
    }
    EXPECT_EQ(paid->paymentCount, static_cast<int16_t>(model.size()));
    EXPECT_LT(paid->paymentCount, 360);
    EXPECT_EQ(Cents(paid->interestPaid), interest);
    EXPECT_EQ(Cents(paid->interestSaved), Cents(loan.schedule.financeCharges) - interest);
    EXPECT_GT(paid->interestSaved, 0);
    // The last payment clears the loan exactly and is never more than a payment and its extra.
    EXPECT_EQ(paid->rows.back().balance, 0);
    const int last = paid->paymentCount;
    EXPECT_LE(Cents(paid->rows.back().payment), Cents(loan.payment) + extras[size_t(last)]);
    ASSERT_TRUE(paid->lastPaymentDate);
    EXPECT_EQ(*paid->lastPaymentDate,
              *DateOfPayment(LoanCalendar{12, {1992, 1, 15}, {}}, last).due);
  }
}

// 200 with every payment takes 200000 at 6.5 % over 30 years to 250 payments.
TEST(ExtraPayments, TwoHundredAMonthOnAThirtyYearLoan) {
  const SolvedLoan loan = Solved(200000, 6.5, 30, Frequency::Monthly);
  const auto paid = PayWithExtras(loan, {200, 1, {}}, LoanCalendar{12, {2027, 1, 1}, {}});
  ASSERT_TRUE(paid);
  EXPECT_EQ(paid->paymentCount, 250);
  // The calendar's date is the due date of payment 1, so payment 250 falls 249 months later: 20
  // years and 9 months after January 2027.
  EXPECT_EQ(paid->lastPaymentDate, (CalendarDate{2047, 10, 1}));
  EXPECT_NEAR(paid->interestPaid + paid->interestSaved, loan.schedule.financeCharges, 1e-6);
}

// Without extras the rows are the loan's own, the final payment (or the balloon due with the
// last payment) clearing what is left; a weekly loan has no dates.
TEST(ExtraPayments, NoneLeaveTheLoansOwnPayments) {
  for (const SolvedLoan& loan :
       {Solved(10000, 12, 5, Frequency::Monthly), Solved(10000, 12, 5, Frequency::Monthly, 4000),
        Solved(5000, 9, 2, Frequency::Weekly)}) {
    SCOPED_TRACE(loan.balloonPayment);
    const auto paid = PayWithExtras(loan, {}, LoanCalendar{loan.periodsPerYear, {1992, 1, 15}, {}});
    ASSERT_TRUE(paid);
    ASSERT_EQ(paid->paymentCount, loan.paymentCount);
    EXPECT_EQ(paid->interestSaved, 0);
    EXPECT_NEAR(paid->totalPaid, loan.summary.totalOfPayments, 1e-6);
    // With a balloon, summary.lastPayment is the balloon due beside the last regular payment, so
    // the last row holds both; without one it is the final payment itself.
    EXPECT_EQ(paid->rows.back().payment, loan.summary.balloon
                                             ? loan.payment + loan.summary.lastPayment
                                             : loan.summary.lastPayment);
    // The schedule's rows begin with the opening balance, so its row k matches row k - 1 here. The
    // last payment is left out, as it was checked above.
    for (int k = 1; k < loan.paymentCount; ++k) {
      EXPECT_EQ(paid->rows[size_t(k - 1)].payment, loan.payment);
      EXPECT_EQ(paid->rows[size_t(k - 1)].balance, loan.schedule.rows[size_t(k)].balance);
    }
    EXPECT_EQ(paid->lastPaymentDate.has_value(), loan.periodsPerYear == 12);
  }
}

TEST(ExtraPayments, RefusesNegativeAmountsAndPaymentsTheLoanDoesNotHave) {
  const SolvedLoan loan = Solved(10000, 12, 5, Frequency::Monthly);
  struct Case {
    ExtraPayments extras;
    const char* reason;
  };
  const Case cases[] = {
      {{-1, 1, {}}, "an extra payment must not be negative"},
      {{100, 61, {}}, "the loan has no payment 61: its payments are numbered 1 to 60"},
      {{100, 0, {}}, "the loan has no payment 0: its payments are numbered 1 to 60"},
      {{0, 1, {{61, 5}}}, "the loan has no payment 61: its payments are numbered 1 to 60"},
      {{0, 1, {{3, -5}}}, "the extra payment -5 must not be negative"},
      // Beyond the largest amount a field holds, however many digits.
      {{100000000000, 1, {}}, "an extra payment must be at most 99999999999.99"},
      {{1e31, 1, {}}, "an extra payment must be at most 99999999999.99"},
      {{0, 1, {{3, 100000000000}}},
       "the extra payment 100000000000 must be at most 99999999999.99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const auto paid = PayWithExtras(loan, c.extras, {});
    ASSERT_FALSE(paid);
    EXPECT_EQ(paid.error().reason, c.reason);
  }
}

// An extra up to the largest amount, more than is owed, repays the loan with its payment: just
// what is owed, the principal the balance before it.
TEST(ExtraPayments, TheLargestExtraRepaysTheLoanWithItsPayment) {
  const SolvedLoan loan = Solved(10000, 12, 5, Frequency::Monthly);
  const double largest = 99999999999.99;
  struct Case {
    ExtraPayments extras;
    ExtraPaymentRow last;
  };
  const Case cases[] = {
      {{largest, 1, {}}, {10100.00, 9877.56, 10000.00, 100.00, 0}},
      {{0, 1, {{3, largest}}}, {9851.44, 9629.00, 9753.90, 97.54, 0}},
      {{largest, 2, {{2, largest}}}, {9976.34, 9753.90, 9877.56, 98.78, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extras.recurringFrom);
    const auto paid = PayWithExtras(loan, c.extras, LoanCalendar{12, {1992, 1, 15}, {}});
    ASSERT_TRUE(paid) << paid.error().reason;
    ASSERT_FALSE(paid->rows.empty());
    EXPECT_EQ(paid->rows.back(), c.last);
    EXPECT_EQ(paid->paymentCount, static_cast<int16_t>(paid->rows.size()));
    double total = 0;
    for (const ExtraPaymentRow& row : paid->rows) total += row.payment;
    EXPECT_NEAR(paid->totalPaid, total, 1e-6);
    EXPECT_LT(paid->totalPaid, 10400);
  }
}

// The largest loan at the highest rate over the longest term: an extra of 1 a month runs all its
// payments, each row's principal above 0 and the balance falling by it to nothing, the totals
// those of the rows.
TEST(ExtraPayments, TheLargestLoanKeepsEveryFigure) {
  const SolvedLoan loan = Solved(99999999999.99, 35, 50, Frequency::Monthly);
  ASSERT_EQ(loan.paymentCount, 600);
  const auto paid = PayWithExtras(loan, {1, 1, {}}, LoanCalendar{12, {1992, 1, 15}, {}});
  ASSERT_TRUE(paid) << paid.error().reason;
  ASSERT_EQ(paid->paymentCount, 600);
  int64_t balance = Cents(loan.amountFinanced);
  int64_t interest = 0;
  int64_t total = 0;
  for (size_t i = 0; i < paid->rows.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const ExtraPaymentRow& row = paid->rows[i];
    ASSERT_GT(row.principal, 0);
    ASSERT_EQ(Cents(row.payment), Cents(row.principal) + Cents(row.interest));
    ASSERT_EQ(Cents(row.extra), i + 1 < paid->rows.size() ? 100 : 0);
    balance -= Cents(row.principal);
    ASSERT_EQ(Cents(row.balance), balance);
    interest += Cents(row.interest);
    total += Cents(row.payment);
  }
  EXPECT_EQ(balance, 0);
  EXPECT_EQ(Cents(paid->interestPaid), interest);
  EXPECT_EQ(Cents(paid->totalPaid), total);
  EXPECT_GT(paid->totalPaid, 1.7e12);
  EXPECT_GT(paid->interestSaved, 0);
  EXPECT_EQ(Cents(paid->interestSaved), Cents(loan.schedule.financeCharges) - interest);
}

}  // namespace
}  // namespace qm

// The amortization walk: a schedule's rows one payment at a time, rounded to the cent.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace qm {

// One payment of an amortization schedule, each figure rounded to the cent.
struct AmortizationRow {
  double principal = 0;
  double interest = 0;
  double balance = 0;  // owed after the payment
  bool operator==(const AmortizationRow&) const = default;
};

// The rows of a schedule of payment (already rounded to the cent) on amountFinanced at
// periodicRate, one payment at a time: each row's interest is the previous balance times the
// rate, its principal the payment less the interest, its balance the previous less the principal,
// each rounded to the cent. Nothing stops it at a repaid balance.
class AmortizationWalk {
 public:
  AmortizationWalk(double amountFinanced, double periodicRate, double payment);
  AmortizationRow Next();
  double NextBalance();  // Next's balance alone
  double Balance() const { return balance_; }

 private:
  double rate_;
  double payment_;
  double balance_;
  int64_t paymentCents_ = 0;
  int64_t balanceCents_ = 0;
  bool paymentExact_ = false;
  bool balanceExact_ = false;
};

// Told after each row is built: the row's number and how many there are.
using ScheduleProgress = std::function<void(int row, int rows)>;

// The schedule of up to paymentCount payments of payment (already rounded to the cent) on
// amountFinanced at periodicRate: row 0 holds only the amount as its balance; each later row's
// interest is the previous balance times the rate, its principal the payment less the interest,
// its balance the previous less the principal, each rounded to the cent. A payment that would
// take the balance to 0 or below is the last: it repays what is owed (its principal is the
// previous balance, its balance 0) and the schedule ends there, so no row is overpaid (a
// negative amount, which the entry allows through negative fees, keeps every row).
struct AmortizationSchedule {
  std::vector<AmortizationRow> rows;  // 0..the payments made, at most paymentCount
  double financeCharges = 0;          // the sum of the rows' interest
  bool operator==(const AmortizationSchedule&) const = default;
};
AmortizationSchedule BuildAmortizationSchedule(double amountFinanced, double periodicRate,
                                               double payment, int paymentCount,
                                               const ScheduleProgress& progress = {});

// What the walk of BuildAmortizationSchedule leaves without keeping its rows: the payments it made
// (its rows after row 0), its last row (row 0 when none) and the sum of the interest, bit for bit
// the schedule's.
struct AmortizationTotals {
  int payments = 0;
  AmortizationRow last;
  double financeCharges = 0;
  bool operator==(const AmortizationTotals&) const = default;
};
AmortizationTotals AmortizationTotalsOf(double amountFinanced, double periodicRate, double payment,
                                        int paymentCount);

// The figures of one walk of AmortizationTotalsOf.
struct AmortizationWalkTerms {
  double amountFinanced = 0;
  double periodicRate = 0;
  double payment = 0;
  int paymentCount = 0;
};
// AmortizationTotalsOf of each of walks, into totals (as many), bit for bit: several walks at a
// time, their rows interleaved, so that each row's wait on the one before it is spent on others.
// The vectors the walks are made in: the widest the processor has, or the narrowest (which every
// processor of its kind has); the figures are the same either way.
enum class WalkVectors { Widest, Narrowest };
void AmortizationTotalsOfMany(std::span<const AmortizationWalkTerms> walks,
                              std::span<AmortizationTotals> totals,
                              WalkVectors vectors = WalkVectors::Widest);

// The rows a loan's schedule keeps: every one, or only what a summary reads (row 0 and the last
// row, when there is a payment).
enum class ScheduleRows { All, Ends };

// A loan's schedule with the payment and count it settles on.
struct LoanSchedule {
  double payment = 0;        // rounded to the cent
  int16_t paymentCount = 0;  // the payments the schedule holds
  AmortizationSchedule schedule;
};
// The schedule of a loan whose payment was worked out from its figures (computed) or typed. A
// computed payment is rounded to the nearest cent and then raised by whole cents as long as the
// schedule would leave more than one payment owing beyond the balloon, so that it repays the
// loan within its count with a final payment of at most twice the others; a typed one stands.
LoanSchedule BuildLoanSchedule(double amountFinanced, double periodicRate, double payment,
                               int16_t paymentCount, double balloon, bool paymentComputed,
                               const ScheduleProgress& progress = {},
                               ScheduleRows kept = ScheduleRows::All);

// How a computed payment is settled: rounded to the nearest cent (or a cent above the first
// interest where that takes it whole), then raised by whole cents as long as the schedule would
// leave more than one payment owing beyond the balloon. A payment whose schedule surely does not
// is settled at once; otherwise each trial's schedule is walked and its end told, a walk at a
// time, so that the walks can be made apart.
class PaymentSettling {
 public:
  PaymentSettling(double amountFinanced, double periodicRate, double payment, int count,
                  double balloon);
  // The payment whose schedule's end is to be told next; none once the payment is settled.
  std::optional<double> Trial() const {
    return done_ ? std::nullopt : std::optional<double>(settled_);
  }
  // How the trial's schedule ends: a payment before the last repaid the loan, and the balance
  // after the last row.
  void Ended(bool early, double balance);
  double Payment() const { return settled_; }

 private:
  static constexpr int kMostAttempts = 100;
  void Check();

  double amountFinanced_, periodicRate_, balloon_;
  double settled_;
  double growth_ = 1, accumulation_ = 0;  // what one cent more takes off the last balance
  int attempt_ = 0;
  bool done_ = false;
};

// BuildLoanSchedule keeping its ends alone, a walk at a time, so that the walks can be made
// apart (AmortizationTotalsOfMany): the trials of a computed payment, then the payment's own
// where its last trial was another.
class LoanEndsWalks {
 public:
  LoanEndsWalks(double amountFinanced, double periodicRate, double payment, int16_t paymentCount,
                double balloon, bool paymentComputed);
  // The walk to make next; none once the schedule is known.
  std::optional<AmortizationWalkTerms> Next() const;
  // The totals of Next's walk.
  void Walked(const AmortizationTotals& totals);
  // Once Next gives none: row 0 and the last row, with the payment.
  LoanSchedule Schedule() const;
  double Payment() const;

 private:
  void Advance();

  double amountFinanced_, periodicRate_;
  int count_;
  double typed_;  // a typed payment, rounded to the cent
  std::optional<PaymentSettling> settling_;
  std::optional<AmortizationTotals> walked_;
  double walkedFor_ = 0;
  std::optional<double> next_;
};

// The payment a loan of these figures takes when none is typed: SolvePayment's, settled by
// BuildLoanSchedule.
double ComputedLoanPayment(double amountFinanced, double periodicRate, int16_t paymentCount,
                           double balloon);

}  // namespace qm

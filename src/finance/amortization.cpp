#include "finance/amortization.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "finance/formulas.h"
#include "format/cents.h"

namespace qm {

namespace {

constexpr double kExactLimit = 3e8;
constexpr int64_t kExactCentsLimit = 30000000000;
// An interest in cents well below kExactLimit dollars and far enough from a half cent that the
// balance's double in dollars times the rate rounds to the same cents without the text: the
// products differ by at most 4 units in the last place of 2.9e10 (1.3e-5 cents), and the
// dollars' product is left to the text within 1e-3 cents of a half (CentsOfMagnitude), so
// 1.5e-3 cents from it is enough. And the shift that rounds a double below 2^51 to a whole
// number.
constexpr double kExactInterestCents = 2.9e10;
constexpr double kFarFromHalf = 0.4985;
constexpr double kRoundingShift = 6755399441055744.0;

// The whole cents of an amount that is whole cents as a double (what RoundToCents gives),
// small enough that the sums and differences of a row stay far below 10^9.
// An amount that is some whole cents over 100 times 100 lies far within a half of them, so the
// nearest whole number (the shift's rounding) is those cents.
bool ExactCents(double amount, int64_t& cents) {
  if (!(std::fabs(amount) < kExactLimit)) return false;
  const double nearest = (amount * 100 + kRoundingShift) - kRoundingShift;
  cents = static_cast<int64_t>(nearest);
  return nearest / 100 == amount;
}

// The payment after a balance of previous: its interest at periodicRate, the principal the
// payment leaves, and the balance after it, each rounded to the cent.
AmortizationRow AmortizationRowAfter(double previous, double periodicRate, double payment) {
  const double interest = RoundToCents(previous * periodicRate);
  const double principal = RoundToCents(payment - interest);
  return {principal, interest, RoundToCents(previous - principal)};
}

// Where a run of rows in whole cents stopped: the row it left to the rounding by the text (past
// the count when none), whether the balance still fits the whole cents, and whether the last row
// built repaid the loan.
struct CentsRun {
  int next = 0;
  bool exact = true;
  bool repaid = false;
};

// The rows from `from` on while each interest rounds from the whole cents alone: the interest in
// cents is the balance in cents times the rate, rounded, which away from a half cent is what the
// previous balance's double times the rate rounds to (the two products differ by far less than a
// thousandth of a cent). The balance in cents is kept as a double too, exact below 2^53, so that
// a row waits only on the multiplication, its rounding (adding 1.5 x 2^52) and one addition; the
// integers and the rows' doubles are worked out beside them. A zero interest is
// left to the rounding by the text, which keeps the sign of -0.00.
template <class Rows>
CentsRun RowsInCents(Rows& rows, int from, int count, double periodicRate, int64_t paymentCents,
                     int64_t& balanceCents, bool owed, double& financeCharges) {
  double owedCents = static_cast<double>(balanceCents);
  const auto paidCents = static_cast<double>(paymentCents);
  // The balance and the sum of the interest are kept here, where the rows written cannot touch
  // them, and handed back when the run stops.
  int64_t balance = balanceCents;
  double charges = financeCharges;
  const auto stop = [&](CentsRun run) {
    balanceCents = balance;
    financeCharges = charges;
    return run;
  };
  for (int r = from; r <= count; ++r) {
    const double interest = owedCents * periodicRate;
    const double shifted = interest + kRoundingShift;
    const double rounded = shifted - kRoundingShift;
    if (!(std::fabs(interest) < kExactInterestCents &&
          std::fabs(interest - rounded) < kFarFromHalf && rounded != 0)) {
      return stop({r, true, false});
    }
    // The next balance, balance - payment + interest: whole numbers below 2^53 all, so the sums
    // are exact in any order, and the shift's is taken off beside the multiplication.
    const double left = owedCents - paidCents - kRoundingShift;
    owedCents = left + shifted;
    const auto interestCents = static_cast<int64_t>(rounded);
    const int64_t principalCents = paymentCents - interestCents;
    balance -= principalCents;
    AmortizationRow row{static_cast<double>(principalCents) / 100,
                        static_cast<double>(interestCents) / 100,
                        static_cast<double>(balance) / 100};
    // The payment that would take an owed balance to nothing or below repays just what is left
    // and is the last.
    const bool last = owed && balance <= 0;
    if (last) {
      row.principal = rows.BalanceBefore(r);
      row.balance = 0;
    }
    rows.Set(r, row);
    charges += row.interest;
    if (last) return stop({r + 1, true, true});
    if (!(balance < kExactCentsLimit && balance > -kExactCentsLimit)) {
      return stop({r + 1, false, false});
    }
  }
  return stop({count + 1, true, false});
}

// A row that the whole cents alone do not decide, after a balance of previous (whose whole cents
// are balanceCents where balanceExact): in whole cents where the interest's cents are clear of a
// half cent, else rounded by AmortizationRowAfter. balanceExact and balanceCents are left saying
// the same of the row's balance.
AmortizationRow RowAfterBalance(double previous, double periodicRate, double payment,
                                int64_t paymentCents, bool paymentExact, bool& balanceExact,
                                int64_t& balanceCents) {
  const double product = previous * periodicRate;
  int64_t interestCents = 0;
  if (balanceExact && std::fabs(product) < kExactLimit && WholeCentsOf(product, interestCents) &&
      interestCents != 0) {
    // (A zero interest is left to the rounding, which keeps the sign of -0.00.)
    const int64_t principalCents = paymentCents - interestCents;
    balanceCents -= principalCents;
    const AmortizationRow row{static_cast<double>(principalCents) / 100,
                              static_cast<double>(interestCents) / 100,
                              static_cast<double>(balanceCents) / 100};
    balanceExact = std::fabs(row.balance) < kExactLimit;
    return row;
  }
  const AmortizationRow row = AmortizationRowAfter(previous, periodicRate, payment);
  balanceExact = paymentExact && ExactCents(row.balance, balanceCents);
  return row;
}

}  // namespace

// Once the balance and the payment are whole cents, the principal (the payment less the interest)
// and the balance after it are whole-cent differences that the doubles hold to far better than a
// thousandth of a cent: rounding them gives exactly these cents, so they are worked out as
// integers, bit for bit what AmortizationRowAfter gives.
AmortizationWalk::AmortizationWalk(double amountFinanced, double periodicRate, double payment)
    : rate_(periodicRate), payment_(payment), balance_(amountFinanced) {
  paymentExact_ = ExactCents(payment, paymentCents_);
  balanceExact_ = paymentExact_ && ExactCents(amountFinanced, balanceCents_);
}

AmortizationRow AmortizationWalk::Next() {
  const AmortizationRow row = RowAfterBalance(balance_, rate_, payment_, paymentCents_,
                                              paymentExact_, balanceExact_, balanceCents_);
  balance_ = row.balance;
  return row;
}

double AmortizationWalk::NextBalance() {
  return Next().balance;
}

namespace {

// The rows a walk keeps: every one, in the schedule.
class AllRows {
 public:
  explicit AllRows(AmortizationSchedule& schedule) : schedule_(schedule) {}
  void Start(int count, double amountFinanced) {
    schedule_.rows.assign(static_cast<size_t>(count) + 1, AmortizationRow{});
    schedule_.rows[0].balance = amountFinanced;
  }
  double BalanceBefore(int r) const { return schedule_.rows[static_cast<size_t>(r - 1)].balance; }
  void Set(int r, const AmortizationRow& row) { schedule_.rows[static_cast<size_t>(r)] = row; }
  void EndAt(int r) { schedule_.rows.resize(static_cast<size_t>(r) + 1); }
  double& FinanceCharges() { return schedule_.financeCharges; }

 private:
  AmortizationSchedule& schedule_;
};

// The rows a walk keeps: the last one alone, with their count.
class LastRow {
 public:
  explicit LastRow(AmortizationTotals& totals) : totals_(totals) {}
  void Start(int count, double amountFinanced) {
    totals_.payments = count;
    totals_.last = {0, 0, amountFinanced};
  }
  // Rows are set in order, so the one before r is the last set.
  double BalanceBefore(int) const { return totals_.last.balance; }
  void Set(int, const AmortizationRow& row) { totals_.last = row; }
  void EndAt(int r) { totals_.payments = r; }
  double& FinanceCharges() { return totals_.financeCharges; }

 private:
  AmortizationTotals& totals_;
};

// The walk of BuildAmortizationSchedule, each row handed to rows.
template <class Rows>
void WalkAmortization(Rows& rows, double amountFinanced, double periodicRate, double payment,
                      int paymentCount, const ScheduleProgress& progress) {
  const int count = std::max(0, paymentCount);
  rows.Start(count, amountFinanced);
  double& financeCharges = rows.FinanceCharges();
  // Once the balance and the payment are whole cents, the principal (the payment less the
  // interest) and the balance after it are whole-cent differences that the doubles hold to far
  // better than a thousandth of a cent: rounding them gives exactly these cents, so they are
  // worked out as integers, bit for bit what AmortizationRowAfter gives.
  int64_t paymentCents = 0;
  int64_t balanceCents = 0;
  const bool paymentExact = ExactCents(payment, paymentCents);
  bool balanceExact = paymentExact && ExactCents(amountFinanced, balanceCents);
  // Only an amount owed is repaid; the rows of a negative amount mirror a loan's unchanged.
  const bool owed = amountFinanced > 0;
  for (int r = 1; r <= count; ++r) {
    if (!progress && balanceExact) {
      // As many rows as the whole cents decide at once, without a call between them.
      const CentsRun run = RowsInCents(rows, r, count, periodicRate, paymentCents, balanceCents,
                                       owed, financeCharges);
      if (run.repaid) {
        rows.EndAt(run.next - 1);
        break;
      }
      balanceExact = run.exact;
      r = run.next;
      if (r > count) break;
    }
    if (progress) progress(r, count);
    const double previous = rows.BalanceBefore(r);
    AmortizationRow row = RowAfterBalance(previous, periodicRate, payment, paymentCents,
                                          paymentExact, balanceExact, balanceCents);
    // The payment that would take an owed balance to nothing or below repays just what is left
    // and is the last.
    const bool last = owed && row.balance <= 0;
    if (last) {
      row.principal = previous;
      row.balance = 0;
    }
    rows.Set(r, row);
    financeCharges += row.interest;
    if (last) {
      rows.EndAt(r);
      break;
    }
  }
}

}  // namespace

AmortizationSchedule BuildAmortizationSchedule(double amountFinanced, double periodicRate,
                                               double payment, int paymentCount,
                                               const ScheduleProgress& progress) {
  AmortizationSchedule schedule;
  AllRows rows(schedule);
  WalkAmortization(rows, amountFinanced, periodicRate, payment, paymentCount, progress);
  return schedule;
}

AmortizationTotals AmortizationTotalsOf(double amountFinanced, double periodicRate, double payment,
                                        int paymentCount) {
  AmortizationTotals totals;
  LastRow rows(totals);
  WalkAmortization(rows, amountFinanced, periodicRate, payment, paymentCount, {});
  return totals;
}

namespace {

// The walks side by side in AmortizationTotalsOfMany, each lane's figures in its own place of
// a vector, so that one instruction makes a row of every lane at once.
constexpr int kLanes = 8;

// The rows of the lanes while their balances are whole cents, as RowsInCents makes them: the
// balance in cents as a double (it is exactly the integer), the interest charged, and the rows
// left. A lane walks an amount owed at a rate above 0 whose first row repays principal: each
// row's interest is then at most the one before, so that every principal is above 0 and the
// balance only falls. A lane without a walk stays where it is.
struct LaneRows {
  alignas(64) double owed[kLanes];
  alignas(64) double periodicRate[kLanes];
  alignas(64) double paidShifted[kLanes];  // the payment in cents, plus kRoundingShift
  alignas(64) double charges[kLanes];
  int64_t left[kLanes];  // the rows still to walk
};

// The rest of a lane's walk: what rows apart from the others need.
struct CentsLane {
  double payment = 0;  // as given
  double paidCents = 0;
  int64_t paymentCents = 0;
  int count = 0;
  int walk = -1;  // which of the walks, or -1 for a lane without one
  // The last row's: made by RowAfterBalance (and then lastRow), or in whole cents (its interest
  // and the balance before it, in cents).
  bool lastByRow = false;
  AmortizationRow lastRow;
  double interest = 0;
  double before = 0;
};

// A lane without a walk: a balance whose interest the payment pays, row after row.
void IdleLane(LaneRows& rows, CentsLane& lane, int l) {
  lane.walk = -1;
  rows.owed[l] = 2000;
  rows.periodicRate[l] = 0.5;
  rows.paidShifted[l] = 1000 + kRoundingShift;
  rows.charges[l] = 0;
  rows.left[l] = std::numeric_limits<int64_t>::max();
}

// Starts lane l on a walk, or walks it at once where a lane does not take it: figures that are not
// whole cents, an amount not owed, a rate of 0 or so large that an interest could leave the
// whole cents, or a first row that repays no principal.
bool StartLane(LaneRows& rows, CentsLane& lane, int l, const AmortizationWalkTerms& terms, int walk,
               AmortizationTotals& totals) {
  const int count = std::max(0, terms.paymentCount);
  int64_t paymentCents = 0;
  int64_t balanceCents = 0;
  // Every balance below kExactCentsLimit then makes an interest below kExactInterestCents.
  const double largestRate = 0.96 * kExactInterestCents / static_cast<double>(kExactCentsLimit);
  const double rate = terms.periodicRate;
  if (count == 0 || !(terms.amountFinanced > 0) || !(rate > 0 && rate < largestRate) ||
      !ExactCents(terms.payment, paymentCents) || !ExactCents(terms.amountFinanced, balanceCents) ||
      !(static_cast<double>(paymentCents) > static_cast<double>(balanceCents) * rate + 1)) {
    totals = AmortizationTotalsOf(terms.amountFinanced, rate, terms.payment, terms.paymentCount);
    return false;
  }
  lane = CentsLane{};
  lane.payment = terms.payment;
  lane.paidCents = static_cast<double>(paymentCents);
  lane.paymentCents = paymentCents;
  lane.count = count;
  lane.walk = walk;
  rows.owed[l] = static_cast<double>(balanceCents);
  rows.periodicRate[l] = rate;
  rows.paidShifted[l] = lane.paidCents + kRoundingShift;
  rows.charges[l] = 0;
  rows.left[l] = count;
  return true;
}

// The totals of a lane whose walk ended: its rows made, the last of them repaid or not.
AmortizationTotals EndLane(const LaneRows& rows, const CentsLane& lane, int l, bool repaid) {
  AmortizationTotals totals;
  totals.payments = lane.count - static_cast<int>(rows.left[l]);
  totals.financeCharges = rows.charges[l];
  if (lane.lastByRow) {
    totals.last = lane.lastRow;
  } else if (repaid) {
    totals.last = {lane.before / 100, lane.interest / 100, 0};
  } else {
    totals.last = {(lane.paidCents - lane.interest) / 100, lane.interest / 100, rows.owed[l] / 100};
  }
  return totals;
}

// What became of a lane's row.
enum class LaneRow { Walking, Repaid, Ended, Inexact };

// A row that the whole cents alone do not decide, as WalkAmortization makes it.
LaneRow RoundedLaneRow(LaneRows& rows, CentsLane& lane, int l) {
  const double previous = rows.owed[l] / 100;
  auto balanceCents = static_cast<int64_t>(rows.owed[l]);
  bool balanceExact = true;
  AmortizationRow row = RowAfterBalance(previous, rows.periodicRate[l], lane.payment,
                                        lane.paymentCents, true, balanceExact, balanceCents);
  --rows.left[l];
  // Every lane walks an amount owed, which the row that takes it to 0 or below repays.
  const bool last = row.balance <= 0;
  if (last) {
    row.principal = previous;
    row.balance = 0;
  }
  rows.charges[l] += row.interest;
  lane.lastByRow = true;
  lane.lastRow = row;
  if (last) return LaneRow::Repaid;
  if (!balanceExact) return LaneRow::Inexact;
  rows.owed[l] = static_cast<double>(balanceCents);
  return rows.left[l] == 0 ? LaneRow::Ended : LaneRow::Walking;
}

// The next row of lane l alone: in whole cents as RowsInCents makes it, where they decide it.
LaneRow NextLaneRow(LaneRows& rows, CentsLane& lane, int l) {
  const double interest = rows.owed[l] * rows.periodicRate[l];
  const double shifted = interest + kRoundingShift;
  const double rounded = shifted - kRoundingShift;
  if (!(std::fabs(interest - rounded) < kFarFromHalf && rounded != 0)) {
    return RoundedLaneRow(rows, lane, l);
  }
  lane.before = rows.owed[l];
  rows.owed[l] = (rows.owed[l] - rows.paidShifted[l]) + shifted;
  rows.charges[l] += rounded / 100;
  --rows.left[l];
  lane.interest = rounded;
  lane.lastByRow = false;
  if (rows.owed[l] <= 0) return LaneRow::Repaid;
  if (!(std::fabs(rows.owed[l]) < static_cast<double>(kExactCentsLimit))) {
    return LaneRow::Inexact;
  }
  return rows.left[l] == 0 ? LaneRow::Ended : LaneRow::Walking;
}

// Two lanes' figures, a vector of the processor's narrowest width.
using LanePair = double __attribute__((vector_size(2 * sizeof(double))));
constexpr int kPairs = kLanes / 2;

LanePair PairAt(const double* lanes, int pair) {
  LanePair v;
  std::memcpy(&v, lanes + 2 * pair, sizeof v);
  return v;
}
void StorePair(double* lanes, int pair, const LanePair& v) {
  std::memcpy(lanes + 2 * pair, &v, sizeof v);
}

// The next row of the lanes of a pair, in next and rounded, and which of the two it takes as two
// bits (the first lane's the low one): where the whole cents decide its interest (|off| below
// kFarFromHalf, as off * off below its square, which errs by far less than the margin), the
// interest is not 0, and a balance is left owed.
constexpr double kFarSquared = kFarFromHalf * kFarFromHalf;
#if defined(__SSE2__)
int PairRow(const LanePair& owed, const LanePair& rate, const LanePair& paidShifted, LanePair& next,
            LanePair& rounded) {
  const LanePair interest = owed * rate;
  const LanePair shifted = interest + kRoundingShift;
  rounded = shifted - kRoundingShift;
  const LanePair off = interest - rounded;
  next = (owed - paidShifted) + shifted;
  const __m128d none = _mm_setzero_pd();
  const __m128d goes = _mm_and_pd(
      _mm_and_pd(_mm_cmplt_pd(off * off, _mm_set1_pd(kFarSquared)), _mm_cmpneq_pd(rounded, none)),
      _mm_cmpgt_pd(next, none));
  return _mm_movemask_pd(goes);
}
#else
int PairRow(const LanePair& owed, const LanePair& rate, const LanePair& paidShifted, LanePair& next,
            LanePair& rounded) {
  int bits = 0;
  for (int l = 0; l < 2; ++l) {
    const double interest = owed[l] * rate[l];
    const double shifted = interest + kRoundingShift;
    rounded[l] = shifted - kRoundingShift;
    const double off = interest - rounded[l];
    next[l] = (owed[l] - paidShifted[l]) + shifted;
    if (off * off < kFarSquared && rounded[l] != 0 && next[l] > 0) bits |= 1 << l;
  }
  return bits;
}
#endif

// The rows every lane makes together, at most `most` of them, as long as each lane's next row is
// one that the whole cents decide and leaves a balance owed. Says which lanes stopped the rows,
// each still to make its next row (none when `most` were made), and counts the rows made off
// each lane's left.
std::array<bool, kLanes> RowsTogether(LaneRows& rows, int64_t most) {
  LanePair owed[kPairs], charges[kPairs], rate[kPairs], paidShifted[kPairs];
  for (int p = 0; p < kPairs; ++p) {
    owed[p] = PairAt(rows.owed, p);
    charges[p] = PairAt(rows.charges, p);
    rate[p] = PairAt(rows.periodicRate, p);
    paidShifted[p] = PairAt(rows.paidShifted, p);
  }
  std::array<bool, kLanes> stopped{};
  int64_t made = 0;
  for (; made < most; ++made) {
    LanePair next[kPairs], rounded[kPairs];
    int bits = 0;
#pragma GCC unroll 8
    for (int p = 0; p < kPairs; ++p) {
      bits |= PairRow(owed[p], rate[p], paidShifted[p], next[p], rounded[p]) << (2 * p);
    }
    if (bits != (1 << kLanes) - 1) {
      for (int l = 0; l < kLanes; ++l) stopped[static_cast<size_t>(l)] = (bits >> l & 1) == 0;
      break;
    }
#pragma GCC unroll 8
    for (int p = 0; p < kPairs; ++p) {
      owed[p] = next[p];
      charges[p] += rounded[p] / 100;
    }
  }
  for (int p = 0; p < kPairs; ++p) {
    StorePair(rows.owed, p, owed[p]);
    StorePair(rows.charges, p, charges[p]);
  }
  for (int64_t& left : rows.left) left -= made;
  return stopped;
}

#if defined(__x86_64__)
// RowsTogether four lanes to a vector, on a processor with AVX2: the same operations, each the
// same correctly rounded one, and comparisons of the same sense.
__attribute__((target("avx2"))) std::array<bool, kLanes> RowsTogetherWide(LaneRows& rows,
                                                                          int64_t most) {
  constexpr int kQuads = kLanes / 4;
  __m256d owed[kQuads], charges[kQuads], rate[kQuads], paidShifted[kQuads];
  for (int q = 0; q < kQuads; ++q) {
    owed[q] = _mm256_loadu_pd(rows.owed + 4 * q);
    charges[q] = _mm256_loadu_pd(rows.charges + 4 * q);
    rate[q] = _mm256_loadu_pd(rows.periodicRate + 4 * q);
    paidShifted[q] = _mm256_loadu_pd(rows.paidShifted + 4 * q);
  }
  const __m256d shift = _mm256_set1_pd(kRoundingShift);
  const __m256d far = _mm256_set1_pd(kFarSquared);
  const __m256d none = _mm256_setzero_pd();
  const __m256d hundred = _mm256_set1_pd(100);
  std::array<bool, kLanes> stopped{};
  int64_t made = 0;
  for (; made < most; ++made) {
    __m256d next[kQuads], rounded[kQuads];
    int bits = 0;
    for (int q = 0; q < kQuads; ++q) {
      const __m256d interest = _mm256_mul_pd(owed[q], rate[q]);
      const __m256d shifted = _mm256_add_pd(interest, shift);
      rounded[q] = _mm256_sub_pd(shifted, shift);
      const __m256d off = _mm256_sub_pd(interest, rounded[q]);
      next[q] = _mm256_add_pd(_mm256_sub_pd(owed[q], paidShifted[q]), shifted);
      const __m256d goes =
          _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(_mm256_mul_pd(off, off), far, _CMP_LT_OS),
                                      _mm256_cmp_pd(rounded[q], none, _CMP_NEQ_UQ)),
                        _mm256_cmp_pd(next[q], none, _CMP_GT_OS));
      bits |= _mm256_movemask_pd(goes) << (4 * q);
    }
    if (bits != (1 << kLanes) - 1) {
      for (int l = 0; l < kLanes; ++l) stopped[static_cast<size_t>(l)] = (bits >> l & 1) == 0;
      break;
    }
    for (int q = 0; q < kQuads; ++q) {
      owed[q] = next[q];
      charges[q] = _mm256_add_pd(charges[q], _mm256_div_pd(rounded[q], hundred));
    }
  }
  for (int q = 0; q < kQuads; ++q) {
    _mm256_storeu_pd(rows.owed + 4 * q, owed[q]);
    _mm256_storeu_pd(rows.charges + 4 * q, charges[q]);
  }
  for (int64_t& left : rows.left) left -= made;
  return stopped;
}

bool WideVectors() {
  static const bool wide = __builtin_cpu_supports("avx2");
  return wide;
}
#else
std::array<bool, kLanes> RowsTogetherWide(LaneRows& rows, int64_t most) {
  return RowsTogether(rows, most);
}
bool WideVectors() {
  return false;
}
#endif

}  // namespace

void AmortizationTotalsOfMany(std::span<const AmortizationWalkTerms> walks,
                              std::span<AmortizationTotals> totals, WalkVectors vectors) {
  const bool wide = vectors == WalkVectors::Widest && WideVectors();
  // Each row of a walk waits on the one before (a multiplication and two additions); so many
  // walks side by side keep the processor busy meanwhile.
  LaneRows rows;
  CentsLane lanes[kLanes];
  size_t next = 0;
  int walking = 0;
  const auto refill = [&](int l) {
    while (next < walks.size()) {
      const size_t walk = next++;
      if (StartLane(rows, lanes[l], l, walks[walk], static_cast<int>(walk), totals[walk])) {
        return;
      }
    }
    IdleLane(rows, lanes[l], l);
    --walking;
  };
  for (int l = 0; l < kLanes; ++l) {
    ++walking;
    refill(l);
  }
  while (walking > 0) {
    // Together up to every lane's last row, which each makes alone.
    int64_t most = std::numeric_limits<int64_t>::max();
    for (const int64_t left : rows.left) most = std::min(most, left - 1);
    const std::array<bool, kLanes> stopped =
        wide ? RowsTogetherWide(rows, most) : RowsTogether(rows, most);
    for (int l = 0; l < kLanes; ++l) {
      CentsLane& lane = lanes[l];
      if (lane.walk < 0 || !(stopped[static_cast<size_t>(l)] || rows.left[l] == 1)) continue;
      const LaneRow row = NextLaneRow(rows, lane, l);
      if (row == LaneRow::Walking) continue;
      const AmortizationWalkTerms& terms = walks[static_cast<size_t>(lane.walk)];
      AmortizationTotals& walked = totals[static_cast<size_t>(lane.walk)];
      // A balance beyond what the whole cents hold is walked again by the rounding alone.
      walked = row == LaneRow::Inexact
                   ? AmortizationTotalsOf(terms.amountFinanced, terms.periodicRate, terms.payment,
                                          terms.paymentCount)
                   : EndLane(rows, lane, l, row == LaneRow::Repaid);
      refill(l);
    }
  }
}

namespace {

// Whether the cent-rounded schedule surely leaves at most one payment owing beyond the balloon.
// With the payment in whole cents, only the first row's balance and each row's interest are
// rounded, by at most half a cent each, and each such difference from the exact schedule grows
// with the balance up to the last; a double's error in the exact last balance is far below the
// slack allowed for it.
bool SurelySettled(double amountFinanced, double periodicRate, double payment, double balloon,
                   double growth, double accumulation) {
  if (!(periodicRate > 0) || !(growth > 1.0)) return false;
  const double exactLast = amountFinanced * growth - payment * accumulation;
  const double slack = 0.005 * (accumulation + growth) +
                       1e-12 * (std::fabs(amountFinanced) * growth + payment * accumulation) + 1e-6;
  return std::isfinite(exactLast) && std::isfinite(slack) && exactLast + slack - balloon <= payment;
}

// Where BuildAmortizationSchedule's rows end: whether a payment before the last repaid the loan,
// and the balance after the last row.
struct ScheduleEnding {
  bool early = false;
  double balance = 0;
};
ScheduleEnding EndingOf(double amountFinanced, double periodicRate, double payment, int count) {
  AmortizationWalk walk(amountFinanced, periodicRate, payment);
  const bool owed = amountFinanced > 0;
  for (int r = 1; r <= count; ++r) {
    if (owed && walk.NextBalance() <= 0) return {r < count, 0.0};
  }
  return {false, count > 0 ? walk.Balance() : amountFinanced};
}

// Where a built schedule of count payments ends, as EndingOf finds it.
ScheduleEnding EndingOfBuilt(const AmortizationSchedule& schedule, int count) {
  const int made = static_cast<int>(schedule.rows.size()) - 1;
  return {made < count, schedule.rows.back().balance};
}
ScheduleEnding EndingOfBuilt(const AmortizationTotals& totals, int count) {
  return {totals.payments < count, totals.last.balance};
}

// A walk's figures left as none was walked: no rows, or payments of -1.
void Forget(AmortizationSchedule& built) {
  built = {};
}

// The walk of a payment, keeping what built keeps.
void Walk(AmortizationSchedule& built, double amountFinanced, double periodicRate, double payment,
          int count) {
  built = BuildAmortizationSchedule(amountFinanced, periodicRate, payment, count);
}

}  // namespace

PaymentSettling::PaymentSettling(double amountFinanced, double periodicRate, double payment,
                                 int count, double balloon)
    : amountFinanced_(amountFinanced),
      periodicRate_(periodicRate),
      balloon_(balloon),
      settled_(RoundToCents(payment)) {
  if (count == 0) {
    done_ = true;
    return;
  }
  // A payment that its first interest takes whole repays nothing: the least that repays a cent
  // of principal from the first row on. (The first balance need not be whole cents, so the
  // rounded payment can fall on the first interest where the exact one lies above it.)
  // With a balloon as large as the amount, the payment is the interest alone and may be.
  if (amountFinanced > 0 && periodicRate > 0 && balloon < amountFinanced) {
    const AmortizationRow first = AmortizationWalk(amountFinanced, periodicRate, settled_).Next();
    if (!(first.principal > 0)) settled_ = RoundToCents(first.interest + 0.01);
  }
  // What one cent more in every payment takes off the last balance.
  growth_ = std::pow(1.0 + periodicRate, count);
  accumulation_ = periodicRate != 0 && growth_ != 1.0 ? (growth_ - 1.0) / periodicRate : count;
  Check();
}

void PaymentSettling::Check() {
  done_ = attempt_ >= kMostAttempts ||
          SurelySettled(amountFinanced_, periodicRate_, settled_, balloon_, growth_, accumulation_);
}

void PaymentSettling::Ended(bool early, double balance) {
  const double owing = balance - balloon_;
  if (early || !(owing > settled_)) {
    done_ = true;
    return;
  }
  const double cents = std::max(1.0, std::ceil(owing / accumulation_ * 100.0));
  settled_ = RoundToCents(settled_ + cents / 100.0);
  ++attempt_;
  Check();
}

namespace {

// A computed payment, settled by PaymentSettling. Given built, the schedules it walks are built
// there, and it is left holding the schedule of the payment returned when that one was walked
// (and empty otherwise), so that the caller need not walk it again.
template <class Built = AmortizationSchedule>
double SettledPayment(double amountFinanced, double periodicRate, double payment, int count,
                      double balloon, Built* built = nullptr) {
  PaymentSettling settling(amountFinanced, periodicRate, payment, count, balloon);
  double builtFor = 0;
  while (const std::optional<double> trial = settling.Trial()) {
    ScheduleEnding ending;
    if (built != nullptr) {
      Walk(*built, amountFinanced, periodicRate, *trial, count);
      builtFor = *trial;
      ending = EndingOfBuilt(*built, count);
    } else {
      ending = EndingOf(amountFinanced, periodicRate, *trial, count);
    }
    settling.Ended(ending.early, ending.balance);
  }
  const double settled = settling.Payment();
  if (built != nullptr && builtFor != settled) Forget(*built);
  return settled;
}

}  // namespace

LoanEndsWalks::LoanEndsWalks(double amountFinanced, double periodicRate, double payment,
                             int16_t paymentCount, double balloon, bool paymentComputed)
    : amountFinanced_(amountFinanced),
      periodicRate_(periodicRate),
      count_(std::max<int>(0, paymentCount)),
      typed_(RoundToCents(payment)) {
  if (paymentComputed) settling_.emplace(amountFinanced, periodicRate, payment, count_, balloon);
  Advance();
}

std::optional<AmortizationWalkTerms> LoanEndsWalks::Next() const {
  if (!next_) return std::nullopt;
  return AmortizationWalkTerms{amountFinanced_, periodicRate_, *next_, count_};
}

void LoanEndsWalks::Walked(const AmortizationTotals& totals) {
  walked_ = totals;
  walkedFor_ = next_.value_or(0);
  if (settling_ && settling_->Trial()) {
    const ScheduleEnding ending = EndingOfBuilt(totals, count_);
    settling_->Ended(ending.early, ending.balance);
  }
  Advance();
}

void LoanEndsWalks::Advance() {
  if (settling_) {
    if (const std::optional<double> trial = settling_->Trial()) {
      next_ = trial;
      return;
    }
  }
  // The last trial's walk is the schedule's where it was of the payment settled.
  const double settled = Payment();
  if (walked_ && walkedFor_ == settled) {
    next_.reset();
  } else {
    next_ = settled;
  }
}

double LoanEndsWalks::Payment() const {
  return settling_ ? settling_->Payment() : typed_;
}

LoanSchedule LoanEndsWalks::Schedule() const {
  LoanSchedule loan;
  loan.payment = Payment();
  loan.schedule.rows.reserve(2);
  loan.schedule.rows.push_back({0, 0, amountFinanced_});
  if (walked_ && walked_->payments > 0) loan.schedule.rows.push_back(walked_->last);
  if (walked_) loan.schedule.financeCharges = walked_->financeCharges;
  loan.paymentCount = static_cast<int16_t>(walked_ ? walked_->payments : 0);
  return loan;
}

LoanSchedule BuildLoanSchedule(double amountFinanced, double periodicRate, double payment,
                               int16_t paymentCount, double balloon, bool paymentComputed,
                               const ScheduleProgress& progress, ScheduleRows kept) {
  LoanSchedule loan;
  const int count = std::max<int>(0, paymentCount);
  if (kept == ScheduleRows::Ends && !progress) {
    // The same walks, each keeping its last row alone.
    LoanEndsWalks walks(amountFinanced, periodicRate, payment, paymentCount, balloon,
                        paymentComputed);
    while (const std::optional<AmortizationWalkTerms> walk = walks.Next()) {
      walks.Walked(
          AmortizationTotalsOf(walk->amountFinanced, walk->periodicRate, walk->payment, count));
    }
    return walks.Schedule();
  }
  // Without progress to tell, the schedule the settling walked for its payment is kept.
  AmortizationSchedule* walked = progress ? nullptr : &loan.schedule;
  loan.payment = paymentComputed
                     ? SettledPayment(amountFinanced, periodicRate, payment, count, balloon, walked)
                     : RoundToCents(payment);
  if (loan.schedule.rows.empty()) {
    loan.schedule =
        BuildAmortizationSchedule(amountFinanced, periodicRate, loan.payment, count, progress);
  }
  loan.paymentCount = static_cast<int16_t>(loan.schedule.rows.size() - 1);
  return loan;
}

double ComputedLoanPayment(double amountFinanced, double periodicRate, int16_t paymentCount,
                           double balloon) {
  const double payment = SolvePayment(amountFinanced, periodicRate, paymentCount, balloon);
  return SettledPayment(amountFinanced, periodicRate, payment, std::max<int>(0, paymentCount),
                        balloon);
}

}  // namespace qm

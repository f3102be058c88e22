#include "finance/loan_solution.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "finance/compounding.h"
#include "finance/dated_flows.h"
#include "finance/disclosure.h"
#include "finance/formulas.h"
#include "finance/in_advance.h"
#include "finance/loan_terms.h"
#include "finance/rate_search.h"
#include "format/cents.h"
#include "format/cp437.h"
#include "format/number_text.h"
#include "format/picture.h"

namespace qm {

namespace {

// The rate solved from the typed payment: the searched rate and the annual rate it becomes, as
// the rate field shows them; the rate per period at which the payment repays the amount
// financed, to full precision, which the schedule runs at.
struct SolvedRate {
  double searchRatePercent = 0;
  float annualRatePercent = 0;
  double periodicRateFraction = 0;
};

// The APR of a loan whose schedule is built, and whether it is at kLargestSolvedRate either way.
struct LoanApr {
  float aprPercent = 0;
  bool over = false;
};

// How the payments of a built schedule close: a balloon still owing after the last payment, or
// else a final payment apart from the equal ones. A balloon the payments have repaid leaves a
// final payment like any other loan.
struct ClosingPayment {
  bool balloon = false;
  int equalPayments = 0;
  double amount = 0;  // the balloon due, or the final payment
};

LoanRefusal Refuse(LoanField field, LoanRefusal::Reason reason, std::string message) {
  LoanRefusal refusal;
  refusal.field = field;
  refusal.reason = reason;
  refusal.message = std::move(message);
  return refusal;
}

std::string PaymentShown(double payment) {
  bool valid = true;
  return std::string(TrimBlanks(RenderPictureUncut(NumberText(payment), "$$#########,.##", valid)));
}

LoanRefusal BelowMinimum(LoanField field, double minimum) {
  LoanRefusal refusal =
      Refuse(field, LoanRefusal::Reason::BelowMinimum, MinimumPaymentRule(PaymentShown(minimum)));
  refusal.minimum = minimum;
  return refusal;
}

// A payment whose solved rate would be kLargestSolvedRate or more; the maximum is searched apart.
LoanRefusal RateTooLarge(double maximum = 0) {
  LoanRefusal refusal = Refuse(LoanField::Payment, LoanRefusal::Reason::RateTooLarge,
                               MaximumPaymentRule(PaymentShown(maximum)));
  refusal.maximum = maximum;
  return refusal;
}

LoanRefusal TooManyUnknowns(LoanField field) {
  return Refuse(field, LoanRefusal::Reason::TooManyUnknowns,
                "too many unknowns: leave out one of the amount, the rate and the term, and "
                "give the payment");
}

double FromCents(int64_t cents) {
  return static_cast<double>(cents) / 100;
}

// The least (or, not `least`, the greatest) whole-cent payment that `accepted` takes, searched
// from `estimate`: steps that double away from it find a payment refused and one accepted, and
// halving between them finds the accepted one with a refused one a cent beyond. Nothing when no
// payment from a cent to the largest amount is accepted.
template <class Accepted>
std::optional<double> EdgeOfAcceptedPayments(double estimate, bool least, Accepted accepted) {
  const auto takes = [&](int64_t cents) {
    return cents >= 1 && cents <= kLargestCents && accepted(FromCents(cents));
  };
  const double from = std::ceil(estimate * 100 - 1e-6);
  const int64_t start =
      from >= 1 && from <= static_cast<double>(kLargestCents) ? static_cast<int64_t>(from) : 1;
  const int64_t outward = least ? -1 : 1;
  const int64_t farthestInward = least ? kLargestCents : 1;
  int64_t taken = 0;
  int64_t refused = least ? 0 : kLargestCents + 1;  // none is taken beyond the range
  if (takes(start)) {
    taken = start;
    for (int64_t step = 1;; step *= 2) {
      const int64_t cents = start + outward * step;
      if (cents < 1 || cents > kLargestCents) break;
      if (!takes(cents)) {
        refused = cents;
        break;
      }
      taken = cents;
    }
  } else {
    refused = start;
    for (int64_t step = 1;; step *= 2) {
      const int64_t cents =
          least ? std::min(start + step, kLargestCents) : std::max<int64_t>(start - step, 1);
      if (takes(cents)) {
        taken = cents;
        break;
      }
      if (cents == farthestInward) return std::nullopt;
      refused = cents;
    }
  }
  while (taken - refused > 1 || refused - taken > 1) {
    const int64_t middle = taken + (refused - taken) / 2;
    (takes(middle) ? taken : refused) = middle;
  }
  return FromCents(taken);
}

// Where the cent-rounded schedule of count payments ends, as BuildAmortizationSchedule works it.
struct ScheduleEnd {
  bool repays = false;    // the first principal is above 0, and so is every later one
  double beforeLast = 0;  // the balance after payment count - 1 (at most 0 once one repaid it)
  double last = 0;        // after payment count: what the last payment pays beyond the others
};

ScheduleEnd EndOfSchedule(double amount, double periodicRate, double payment, int count) {
  ScheduleEnd end;
  end.beforeLast = end.last = amount;
  AmortizationWalk walk(amount, periodicRate, payment);
  if (count < 1) return end;
  // An interest that takes the whole payment leaves the balance where it is.
  end.repays = walk.Next().principal > 0;
  if (!end.repays) return end;
  double balance = walk.Balance();
  for (int k = 1; k < count; ++k) {
    end.beforeLast = balance;
    // The balance only falls: once repaid before the last payment, it stays so.
    if (balance <= 0) break;
    balance = walk.NextBalance();
  }
  end.last = balance;
  return end;
}

// Where the exact schedule of count payments of payment (whole cents) on amount at rate ends, and
// how far the cent-rounded one's balances can be from it: only the first row's balance and each
// row's interest are rounded, by at most half a cent each, and each such difference grows with
// the balance up to the last; a double's error in the exact balances is far below the margin.
struct ExactEnd {
  double last = 0;        // the balance after the last payment
  double beforeLast = 0;  // after the one before it
  double drift = 0;       // the most the cent-rounded balances differ by
};
ExactEnd ExactEndOf(double amount, double rate, double payment, int count) {
  const double logGrowth = std::log1p(rate);
  const double growth = std::exp(count * logGrowth);
  // Interest-free, the payments simply add up.
  const double accumulation = rate != 0 ? std::expm1(count * logGrowth) / rate : count;
  ExactEnd end;
  end.last = amount * growth - payment * accumulation;
  end.beforeLast = (end.last + payment) / (1 + rate);
  end.drift = 0.005 * (accumulation + growth) +
              1e-9 * (std::fabs(amount) * growth + payment * accumulation) + 1e-6;
  return end;
}

// Whether the cent-rounded schedule surely takes the loan as typed (as SoundFigure asks), judged
// from the exact schedule without walking the rows: the first principal is the first row's own,
// and the drift can neither lift the last payment above twice the others nor repay the loan
// before it.
bool SurelyTakes(double amount, double rate, double payment, int count) {
  if (!(rate > 0) || count < 1) return false;
  AmortizationWalk walk(amount, rate, payment);
  if (!(walk.Next().principal > 0)) return false;
  const ExactEnd end = ExactEndOf(amount, rate, payment, count);
  return std::isfinite(end.drift) && end.last + end.drift <= payment &&
         end.beforeLast - end.drift > 0;
}

// Whether a schedule's end takes the loan as typed, in two parts, each of which holds on one side
// of the figures that repay the loan, since every balance rises with the rate and with the
// amount: Falls (every principal above 0, and a last payment of at most twice the others) up to
// some figure, Lasts (no payment before the last repaying what is owed) from some figure on.
bool Falls(const ScheduleEnd& end, double payment) {
  return end.repays && end.last <= payment;
}
bool Lasts(const ScheduleEnd& end) {
  return end.beforeLast > 0;
}

// Moves `good` towards `bad` as far as `holds` stays true of it, to within `resolution`.
template <class Holds>
void Bisect(double& good, double& bad, double resolution, Holds holds) {
  while (std::fabs(bad - good) > resolution) {
    const double middle = good + (bad - good) / 2;
    if (middle == good || middle == bad) return;
    (holds(middle) ? good : bad) = middle;
  }
}

// The figure nearest `closedForm` (a rate per period or an amount, as `end` takes it), to within
// `resolution`, at which the cent-rounded schedule takes the loan as typed, between `lowest`,
// where the balance cannot but fall, and `highest`, where it cannot fall at all; nothing when no
// figure does. `grain` rounds a figure tried (to whole cents for an amount).
template <class End, class Grain>
std::optional<double> SoundFigure(double closedForm, double lowest, double highest,
                                  double resolution, double payment, End end, Grain grain) {
  const ScheduleEnd at = end(closedForm);
  const bool falls = Falls(at, payment);
  const bool lasts = Lasts(at);
  if (falls && lasts) return closedForm;
  if (falls == lasts) return std::nullopt;  // neither: no figure can do both
  // Too high a figure never falls to a last payment within twice the others, too low a one
  // repays the loan early: the sound figure nearest it is the edge of what it breaks.
  double good = falls ? highest : lowest;
  double bad = closedForm;
  const auto holds = [&](double figure) {
    const ScheduleEnd e = end(figure);
    return falls ? Lasts(e) : Falls(e, payment);
  };
  if (!holds(good)) return std::nullopt;
  Bisect(good, bad, resolution, [&](double figure) { return holds(grain(figure)); });
  good = grain(good);
  const ScheduleEnd e = end(good);
  if (!(Falls(e, payment) && Lasts(e))) return std::nullopt;
  return good;
}

double SameFigure(double figure) {
  return figure;
}

// The rate per period nearest the closed form's at which count payments of payment take the
// cent-rounded schedule of amount as typed.
std::optional<double> SoundRate(double amount, double payment, int16_t count, double closedForm) {
  const double cents = RoundToCents(payment);
  if (SurelyTakes(amount, closedForm, cents, count)) return closedForm;
  const auto end = [&](double rate) { return EndOfSchedule(amount, rate, cents, count); };
  const double highest = cents / amount;
  const std::optional<double> sound =
      SoundFigure(closedForm, 0, highest, (closedForm + highest) * 1e-7, cents, end, SameFigure);
  if (sound) return sound;
  // No rate keeps the count: at every rate whose schedule repays principal from the first row,
  // the cents of principal repay the loan before the last payment. This is where nearly all of
  // each payment is interest, and the first rows' principal, a fraction of a cent at the closed
  // form's rate, is either a whole cent or none. The schedule runs at the highest rate that
  // repays the loan, with every principal above 0 and a last payment within twice the others,
  // and ends where it is repaid.
  const auto falls = [&](double rate) { return Falls(end(rate), cents); };
  double good = 0;
  double bad = highest;
  (falls(closedForm) ? good : bad) = closedForm;
  if (!falls(good)) return std::nullopt;
  Bisect(good, bad, 0, falls);
  return good;
}

// The amount, in whole cents, nearest the closed form's whose cent-rounded schedule count
// payments of payment at periodicRate take as typed.
std::optional<double> SoundAmount(double closedForm, double periodicRate, double payment,
                                  int16_t count) {
  const double cents = RoundToCents(payment);
  if (SurelyTakes(closedForm, periodicRate, cents, count)) return closedForm;
  // Interest-free, no amount is too large for the payments to repay but the largest held.
  const double highest = periodicRate > 0
                             ? std::fmin(RoundToCents(cents / periodicRate) + 0.01, kLargestAmount)
                             : kLargestAmount;
  return SoundFigure(
      closedForm, 0.01, highest, 0.005, cents,
      [&](double amount) { return EndOfSchedule(amount, periodicRate, cents, count); },
      [](double amount) { return RoundToCents(amount); });
}

SolvedRate SearchRateFigure(double amountFinanced, int16_t paymentCount, int16_t periodsPerYear,
                            double payment) {
  SolvedRate r;
  r.searchRatePercent =
      SearchAnnualRate({static_cast<float>(amountFinanced), paymentCount, periodsPerYear, payment});
  r.annualRatePercent = static_cast<float>(r.searchRatePercent);
  r.periodicRateFraction = SolvePeriodicRate(amountFinanced, payment, paymentCount);
  return r;
}

// The rate a payment solves for. The schedule runs at the rate per period at which the cent-
// rounded schedule repays the amount with the payment: the closed form's where that schedule
// takes the loan as typed, else the nearest that does (where none keeps the count, the highest
// whose schedule repays the loan early). The rate shown is the search's where it is within 0.01
// of a percentage point of that rate, else that rate to the hundredth.
// Compounded apart from the payments, the rates shown are the equivalent annual rates compounded
// compoundingPerYear times.
Result<SolvedRate, LoanRefusal> SolveRateFigure(double amountFinanced, int16_t paymentCount,
                                                int16_t periodsPerYear, double payment,
                                                int16_t compoundingPerYear) {
  SolvedRate r = SearchRateFigure(amountFinanced, paymentCount, periodsPerYear, payment);
  const auto tooLarge = [&](double rate) {
    return !(rate * periodsPerYear * 100 < static_cast<double>(kLargestSolvedRate));
  };
  if (tooLarge(r.periodicRateFraction)) return RateTooLarge();
  const std::optional<double> sound =
      SoundRate(amountFinanced, payment, paymentCount, r.periodicRateFraction);
  if (!sound) return BelowMinimum(LoanField::Payment, 0);
  r.periodicRateFraction = *sound;
  if (tooLarge(r.periodicRateFraction)) return RateTooLarge();
  const double runs =
      CompoundedAnnualRate(r.periodicRateFraction, compoundingPerYear, periodsPerYear);
  // The search finds a rate compounded with the payments: compounded apart, it is not shown.
  if (compoundingPerYear != periodsPerYear) r.searchRatePercent = runs;
  if (compoundingPerYear != periodsPerYear || !(r.annualRatePercent >= 0.0f) ||
      !(std::fabs(static_cast<double>(r.annualRatePercent) - runs) <= 0.01)) {
    r.annualRatePercent = static_cast<float>(std::nearbyint(runs * 100) / 100);
  }
  if (!(r.annualRatePercent < kLargestSolvedRate)) return RateTooLarge();
  return r;
}

// The amount a payment solves for: the closed form's to the cent where its cent-rounded schedule
// takes the loan as typed, else the nearest amount whose schedule does.
Result<double, LoanRefusal> SolveAmountFigure(double payment, double periodicRate,
                                              int16_t paymentCount) {
  // Interest-free, the amount is what the payments add up to, each to the cent the schedule
  // takes; the single-precision payment could leave it a cent short.
  const double amount = periodicRate == 0 ? RoundToCents(payment) * paymentCount
                                          : SolveAmount(payment, periodicRate, paymentCount, 0);
  if (!(std::fabs(amount) <= kLargestAmount)) {
    // Beyond the largest amount the fields hold: so large a payment at so low a rate is refused.
    return Refuse(LoanField::Payment, LoanRefusal::Reason::AmountTooLarge,
                  "the solved amount would be too large to hold to the cent");
  }
  const double closedForm = RoundToCents(amount);
  if (!(closedForm > 0)) return BelowMinimum(LoanField::Payment, 0);
  const std::optional<double> sound = SoundAmount(closedForm, periodicRate, payment, paymentCount);
  if (!sound) return BelowMinimum(LoanField::Payment, 0);
  return *sound;
}

// The count a payment solves for: SolveTerm's to the nearest (at least one payment), or more
// where the cent-rounded schedule would leave more than a payment for the last. A payment whose
// first principal is not above 0 never repays the loan, and one that repays it only beyond the
// longest term (or the longest count of payments given) is refused too.
Result<int16_t, LoanRefusal> SolveTermFigure(double payment, double periodicRate,
                                             double amountFinanced,
                                             int16_t longest = kLongestPaymentCount) {
  const double cents = RoundToCents(payment);
  AmortizationWalk walk(amountFinanced, periodicRate, cents);
  const AmortizationRow first = walk.Next();
  if (!(first.principal > 0)) return BelowMinimum(LoanField::Payment, 0);
  double balance = first.balance;
  const double solvedWith = payment > amountFinanced * periodicRate ? payment : cents;
  const double nearest = std::nearbyint(SolveTerm(solvedWith, periodicRate, amountFinanced, 0));
  if (!(nearest <= longest)) return BelowMinimum(LoanField::Payment, 0);
  // A payment of more than about twice the loan repays it within the first payment.
  const int count = nearest < 1 ? 1 : static_cast<int>(nearest);
  // Nearly always the drift of the rounding leaves the last payment within twice the others.
  const ExactEnd exact = ExactEndOf(amountFinanced, periodicRate, cents, count);
  if (std::isfinite(exact.drift) && exact.last + exact.drift <= cents) {
    return static_cast<int16_t>(count);
  }
  int k = 1;
  while (k < count && balance > 0) {
    balance = walk.NextBalance();
    ++k;
  }
  // Repaid early, the schedule ends there; otherwise the count grows until the last payment is
  // at most twice the others.
  if (balance <= 0) return static_cast<int16_t>(count);
  while (balance > cents && k < longest) {
    balance = walk.NextBalance();
    ++k;
  }
  if (balance > cents) return BelowMinimum(LoanField::Payment, 0);
  return static_cast<int16_t>(k);
}

// The balance the schedule holds after the last payment.
double FinalBalance(const std::vector<AmortizationRow>& rows, int16_t paymentCount) {
  const auto last = static_cast<size_t>(paymentCount);
  if (paymentCount >= 0 && last < rows.size()) return rows[last].balance;
  return rows.empty() ? 0.0 : rows.back().balance;
}

// What the last payment of the schedule comes to, the balance it leaves (a balloon) included.
double LastPayment(const std::vector<AmortizationRow>& rows, int16_t paymentCount) {
  const auto last = static_cast<size_t>(std::max<int16_t>(0, paymentCount));
  if (rows.empty()) return 0;
  const AmortizationRow& row = rows[std::min(last, rows.size() - 1)];
  return RoundToCents(row.principal + row.interest + row.balance);
}

ClosingPayment ClosingPaymentOf(const SolvedLoan& loan) {
  const std::vector<AmortizationRow>& rows = loan.schedule.rows;
  ClosingPayment closing;
  const double balance = FinalBalance(rows, loan.paymentCount);
  closing.balloon = loan.balloonPayment > 0 && balance > 0;
  closing.equalPayments = closing.balloon ? loan.paymentCount : loan.paymentCount - 1;
  closing.amount = closing.balloon ? balance : LastPayment(rows, loan.paymentCount);
  // Paid in advance, the balloon falls a period after the last payment, with that period's
  // interest.
  if (closing.balloon && loan.inAdvance) {
    closing.amount = InAdvanceBalloonDue(balance, loan.periodicRateFraction);
  }
  return closing;
}

// The equal payments, then the closing one at the last period. The closing payment stays in the
// list whatever it comes to, so that a schedule without one has no actuarial rate.
ScheduledPayments PaymentsClosingWith(const ClosingPayment& closing, const SolvedLoan& loan) {
  ScheduledPayments payments;
  payments.runs.reserve(3 + loan.segments.size());
  // Paid in advance, each payment a period sooner; the balloon still at the last period's end.
  const int16_t sooner = loan.inAdvance ? 1 : 0;
  if (!loan.segments.empty()) {
    // A loan whose terms change: a run of each of its terms, but interest-only ones of nothing
    // (at a rate of 0), which are no payments.
    for (const TermsSegment& segment : loan.segments) {
      if (segment.count > 0 && segment.payment != 0) {
        payments.runs.push_back({segment.firstPayment, segment.count, segment.payment});
      }
    }
  } else if (closing.equalPayments > 0) {
    payments.runs.push_back({static_cast<int16_t>(1 - sooner),
                             static_cast<int16_t>(closing.equalPayments), loan.payment});
  }
  payments.runs.push_back({static_cast<int16_t>(loan.paymentCount - (closing.balloon ? 0 : sooner)),
                           1, closing.amount});
  // An odd first period's first payment, apart from the equal ones of its run that follow it; or
  // its interest alone, where the interest-only payments of its run come to nothing.
  const PaymentRun front = payments.runs.front();
  if (loan.oddFirstPeriod && front.firstPeriod == 1 && front.count > 0 &&
      payments.runs.size() > 1 && loan.oddFirstPeriod->firstPayment != front.amount) {
    payments.runs.front() = {2, static_cast<int16_t>(front.count - 1), front.amount};
    if (front.count == 1) payments.runs.erase(payments.runs.begin());
    payments.runs.insert(payments.runs.begin(), {1, 1, loan.oddFirstPeriod->firstPayment});
  } else if (loan.oddFirstPeriod && front.firstPeriod > 1 &&
             loan.oddFirstPeriod->firstPayment != 0) {
    payments.runs.insert(payments.runs.begin(), {1, 1, loan.oddFirstPeriod->firstPayment});
  }
  return payments;
}

// A dated loan's APR: the rate of the flows of the amount financed that is disclosed
// (RegZAmountFinanced: the net amount less any prepaid finance charge), advanced at the loan
// date, and the payments on their due dates, to the hundredth and at most kLargestSolvedRate
// either way; 0 when no rate balances them.
float DatedLoanApr(const SolvedLoan& loan, const ScheduledPayments& payments) {
  const OddFirstPeriod& period = *loan.oddFirstPeriod;
  const Result<TransactionApr> apr = TransactionAnnualRate(
      DatedLoanFlows(period, loan.frequency, RegZAmountFinanced(loan), payments));
  if (!apr) return 0;
  const double largest = static_cast<double>(kLargestSolvedRate);
  return static_cast<float>(std::clamp(apr->percent, -largest, largest));
}

// The APR shown: the actuarial rate of the scheduled payments on the amount financed that is
// disclosed (RegZAmountFinanced), to the hundredth. The rate the schedule runs at is tried first:
// with nothing financed besides the net amount, the APR nearly always rounds to it.
LoanApr AprOf(const SolvedLoan& loan, const ScheduledPayments& payments) {
  LoanApr apr;
  // Nothing charged on nothing but the net amount (a loan at 0 % without fees): an APR of 0.
  if (loan.schedule.financeCharges == 0 && loan.netAmount == loan.amountFinanced) {
    apr.aprPercent = 0;
  } else if (loan.oddFirstPeriod) {
    apr.aprPercent = DatedLoanApr(loan, payments);
  } else {
    apr.aprPercent = AprToHundredth(RegZAmountFinanced(loan), payments, loan.periodsPerYear,
                                    loan.periodicRateFraction * loan.periodsPerYear * 100);
  }
  apr.over = std::fabs(apr.aprPercent) >= kLargestSolvedRate;
  return apr;
}

LoanSummaryFigures SummaryOf(const SolvedLoan& loan, const ClosingPayment& closing,
                             const ScheduledPayments& payments) {
  LoanSummaryFigures s;
  const LoanApr apr = AprOf(loan, payments);
  s.aprPercent = apr.aprPercent;
  s.aprOver = apr.over;
  s.financeCharges = loan.schedule.financeCharges;
  // A balloon paid in advance carries its last period's interest beyond the rows'.
  if (closing.balloon && loan.inAdvance) {
    s.financeCharges = RoundToCents(s.financeCharges + closing.amount -
                                    FinalBalance(loan.schedule.rows, loan.paymentCount));
  }
  // The sum of the payments, whatever part of a cent the amount financed holds.
  s.totalOfPayments = RoundToCents(TotalOf(payments));
  s.balloon = closing.balloon;
  s.equalPayments = closing.equalPayments;
  // A loan whose terms change counts the payments of its payment: the run after the interest-only
  // ones.
  for (const TermsSegment& segment : loan.segments) {
    if (!segment.interestOnly) {
      s.equalPayments = segment.count;
      break;
    }
  }
  s.lastPayment = closing.amount;
  if (payments.runs.size() > 1 && payments.runs.front().firstPeriod == 1 &&
      payments.runs.front().count == 1 && loan.oddFirstPeriod && closing.equalPayments > 0 &&
      payments.runs.front().amount != loan.payment) {
    s.firstPayment = payments.runs.front().amount;
    // The first payment is one of the counted run's unless it is an interest-only one.
    if (loan.segments.empty() || !loan.segments.front().interestOnly) --s.equalPayments;
  }
  return s;
}

}  // namespace

std::string MinimumPaymentRule(std::string_view payment) {
  return "the minimum payment is " + std::string(payment);
}

std::string MaximumPaymentRule(std::string_view payment) {
  return "the maximum payment is " + std::string(payment);
}

LoanCalendar CalendarOfLoan(const SolvedLoan& loan, const CalendarDate& firstPayment,
                            const CalendarDate& made) {
  return LoanCalendar{.periodsPerYear = loan.periodsPerYear,
                      .firstPayment = firstPayment,
                      .made = made,
                      .inAdvance = loan.inAdvance,
                      .dated = loan.oddFirstPeriod.has_value()};
}

ScheduledPayments PaymentsOf(const SolvedLoan& loan) {
  return PaymentsClosingWith(ClosingPaymentOf(loan), loan);
}

int RunPaymentsCounted(const SolvedLoan& loan, const TermsSegment& segment) {
  const bool firstApart = loan.summary.firstPayment && segment.firstPayment == 1;
  return std::max(0, segment.count - (firstApart ? 1 : 0));
}

LoanSummaryFigures SummarizeLoan(const SolvedLoan& loan) {
  const ClosingPayment closing = ClosingPaymentOf(loan);
  return SummaryOf(loan, closing, PaymentsClosingWith(closing, loan));
}

LoanUnknowns UnknownsOf(const LoanTerms& terms) {
  const bool rateUnknown = terms.zeroRateKnown ? !terms.rate.has_value()
                                               : static_cast<float>(terms.rate.value_or(0)) == 0.0f;
  return LoanUnknowns{terms.amount.value_or(0) == 0, rateUnknown, !terms.years.has_value()};
}

namespace {

// The first money figure up to and including `last`, in the entry's order, that is beyond the
// largest amount a field holds (or is no number at all).
std::optional<LoanRefusal> AmountBeyondLimit(const LoanTerms& terms, LoanField last) {
  for (const auto& [field, figure] :
       {std::pair{LoanField::Amount, &terms.amount}, std::pair{LoanField::Fees, &terms.fees},
        std::pair{LoanField::Balloon, &terms.balloon},
        std::pair{LoanField::Payment, &terms.payment}}) {
    if (field > last) break;
    if (*figure && !(std::fabs(**figure) <= kLargestAmount)) {
      return Refuse(field, LoanRefusal::Reason::OutOfRange, AmountLimitRule());
    }
  }
  return std::nullopt;
}

// The checks of the figures in the entry's order, up to and including `last`, each figure taken
// into the loan as it passes; first, the money figures' limit.
std::optional<LoanRefusal> CheckFigures(const LoanTerms& terms, LoanField last, SolvedLoan& loan) {
  using Reason = LoanRefusal::Reason;
  if (auto refusal = AmountBeyondLimit(terms, last)) return refusal;
  const auto past = [last](LoanField field) { return field > last; };
  loan.frequency = terms.frequency;
  loan.periodsPerYear = FrequencyInfo(terms.frequency).periodsPerYear;
  const int16_t perYear = loan.periodsPerYear;
  const LoanUnknowns unknowns = UnknownsOf(terms);
  loan.inAdvance = terms.inAdvance;
  loan.compoundingPerYear = terms.compoundingPerYear.value_or(perYear);
  if (loan.compoundingPerYear < 1) {
    return Refuse(LoanField::Rate, Reason::OutOfRange,
                  "the rate must compound at least once a year");
  }

  // The amount, then its points and fees.
  loan.netAmount = terms.amount.value_or(0);
  if (!unknowns.amount) {
    if (loan.netAmount < 0) {
      return Refuse(LoanField::Amount, Reason::OutOfRange, "the amount must not be negative");
    }
    if (past(LoanField::Points)) return std::nullopt;
    const double points = terms.points.value_or(0);
    loan.pointsFactor = PointsFactorOf(points);
    if (!PointsFactorAllowed(loan.pointsFactor)) {
      return Refuse(LoanField::Points, Reason::OutOfRange, PointsRule());
    }
    loan.additionalFees = static_cast<float>(terms.fees.value_or(0));
    loan.loanFees = LoanFeesOf(points, loan.netAmount, loan.additionalFees);
    loan.amountFinanced = loan.netAmount + loan.loanFees;
    if (past(LoanField::Fees)) return std::nullopt;
    if (!AmountFinancedAllowed(loan.amountFinanced)) {
      LoanRefusal refusal =
          Refuse(LoanField::Fees, Reason::NothingFinanced, std::string(kNothingFinanced));
      refusal.amountFinanced = loan.amountFinanced;
      return refusal;
    }
  }
  if (past(LoanField::Rate)) return std::nullopt;

  // The rate.
  loan.annualRatePercent = static_cast<float>(terms.rate.value_or(0));
  if (unknowns.rate) {
    if (unknowns.amount) return TooManyUnknowns(LoanField::Rate);
  } else {
    if (loan.annualRatePercent > kLargestAnnualRate) {
      return Refuse(LoanField::Rate, Reason::OutOfRange, AnnualRateLimitRule());
    }
    if (!AnnualRateAllowed(loan.annualRatePercent)) {
      return Refuse(LoanField::Rate, Reason::OutOfRange, "the rate must not be negative");
    }
    loan.periodicRateFraction = CompoundedPeriodicRate(static_cast<double>(loan.annualRatePercent),
                                                       loan.compoundingPerYear, perYear);
  }
  if (past(LoanField::Term)) return std::nullopt;

  // The term.
  if (unknowns.term) {
    if (unknowns.amount || unknowns.rate) return TooManyUnknowns(LoanField::Term);
  } else {
    loan.termYears = static_cast<float>(*terms.years);
    const std::optional<int16_t> count = PaymentCountOfTerm(perYear, loan.termYears);
    if (count) loan.paymentCount = *count;
    if (!TermAllowed(loan.termYears, count)) {
      return Refuse(LoanField::Term, Reason::OutOfRange, TermRule());
    }
    if (terms.solvedCount) {
      if (*terms.solvedCount < 1 || *terms.solvedCount > kLongestPaymentCount) {
        return Refuse(LoanField::Term, Reason::OutOfRange, SolvedCountRule());
      }
      loan.paymentCount = *terms.solvedCount;
    }
  }
  if (past(LoanField::Balloon)) return std::nullopt;

  // The balloon: only a loan of three known figures whose payment is computed has one.
  if (unknowns.Count() == 0 && !terms.solveFromPayment) {
    loan.balloonPayment = terms.balloon.value_or(0);
    if (loan.balloonPayment > loan.amountFinanced) {
      return Refuse(LoanField::Balloon, Reason::OutOfRange, std::string(kBalloonRule));
    }
  } else if (terms.balloon.value_or(0) != 0) {
    return Refuse(LoanField::Balloon, Reason::OutOfRange,
                  unknowns.Count() == 0 ? "a balloon needs the payment computed"
                                        : "a balloon needs the amount, the rate and the term");
  }
  return std::nullopt;
}

}  // namespace

std::optional<LoanRefusal> RefusalOfFiguresUpTo(const LoanTerms& terms, LoanField field) {
  SolvedLoan loan;
  return CheckFigures(terms, field, loan);
}

// A solved rate and the typed payment it was solved from, as the loan keeps them.
void TakeSolvedRate(SolvedLoan& loan, const SolvedRate& rate, double typed) {
  loan.searchedRatePercent = rate.searchRatePercent;
  loan.annualRatePercent = rate.annualRatePercent;
  loan.periodicRateFraction = rate.periodicRateFraction;
  loan.payment = typed;
}

namespace {

// SolveFromPayment for payments in advance: the first payment, at the start, repays principal
// alone, and the rest repay what it leaves as payments a period apart do; so each figure is
// solved as that of the loan of the rest, its amount the first payment less.
std::optional<LoanRefusal> SolveInAdvanceFromPayment(SolvedLoan& loan, const LoanUnknowns& unknowns,
                                                     double typed) {
  const int16_t rest = static_cast<int16_t>(loan.paymentCount - 1);
  if (unknowns.rate) {
    loan.solved = SolvedFigure::Rate;
    const double afterFirst = RoundToCents(loan.amountFinanced - RoundToCents(typed));
    // A first payment that repays it all earns no interest: no rate.
    if (!(afterFirst > 0)) return RateTooLarge();
    auto rate =
        SolveRateFigure(afterFirst, rest, loan.periodsPerYear, typed, loan.compoundingPerYear);
    if (!rate) return rate.error();
    TakeSolvedRate(loan, *rate, typed);
    return std::nullopt;
  }
  loan.payment = static_cast<double>(static_cast<float>(typed));
  const double first = RoundToCents(loan.payment);
  if (unknowns.amount) {
    loan.solved = SolvedFigure::Amount;
    double amount = first;
    if (rest >= 1) {
      auto solved = SolveAmountFigure(loan.payment, loan.periodicRateFraction, rest);
      if (!solved) return solved.error();
      amount = RoundToCents(*solved + first);
    }
    if (!(amount <= kLargestAmount)) {
      return Refuse(LoanField::Payment, LoanRefusal::Reason::AmountTooLarge,
                    "the solved amount would be too large to hold to the cent");
    }
    loan.amountFinanced = amount;
    loan.netAmount = amount;
    return std::nullopt;
  }
  loan.solved = SolvedFigure::Term;
  const double afterFirst = RoundToCents(loan.amountFinanced - first);
  if (!(afterFirst > 0)) {
    loan.paymentCount = 1;
    return std::nullopt;
  }
  auto count = SolveTermFigure(loan.payment, loan.periodicRateFraction, afterFirst);
  if (!count || *count >= kLongestPaymentCount) {
    LoanRefusal refusal = count ? BelowMinimum(LoanField::Payment, 0) : count.error();
    refusal.termUnsolved = refusal.reason == LoanRefusal::Reason::BelowMinimum;
    return refusal;
  }
  loan.paymentCount = static_cast<int16_t>(*count + 1);
  return std::nullopt;
}

// Solves the one unknown figure from the typed payment, or says why the payment is refused (a
// payment below what the loan takes without its minimum, which is searched apart).
std::optional<LoanRefusal> SolveFromPayment(SolvedLoan& loan, const LoanUnknowns& unknowns,
                                            double typed) {
  const int16_t perYear = loan.periodsPerYear;
  loan.enteredPayment = typed;
  // With a term typed (the count is 0 when it is unknown), the payments must repay at least the
  // amount without interest, even where the payment then sets the count.
  if (loan.paymentCount > 0 && loan.amountFinanced / loan.paymentCount > typed) {
    return BelowMinimum(LoanField::Payment, 0);
  }
  if (loan.inAdvance) return SolveInAdvanceFromPayment(loan, unknowns, typed);
  if (unknowns.rate) {
    loan.solved = SolvedFigure::Rate;
    auto rate = SolveRateFigure(loan.amountFinanced, loan.paymentCount, perYear, typed,
                                loan.compoundingPerYear);
    if (!rate) return rate.error();
    TakeSolvedRate(loan, *rate, typed);
    return std::nullopt;
  }
  // The amount and the term are solved from the payment held in single precision.
  loan.payment = static_cast<double>(static_cast<float>(typed));
  if (unknowns.amount) {
    loan.solved = SolvedFigure::Amount;
    auto amount = SolveAmountFigure(loan.payment, loan.periodicRateFraction, loan.paymentCount);
    if (!amount) return amount.error();
    loan.amountFinanced = *amount;
    loan.netAmount = loan.amountFinanced;
    return std::nullopt;
  }
  loan.solved = SolvedFigure::Term;
  // With interest-only payments first, the count that repays the amount is the rest of the term.
  auto count = SolveTermFigure(loan.payment, loan.periodicRateFraction, loan.amountFinanced,
                               static_cast<int16_t>(kLongestPaymentCount - loan.interestOnlyCount));
  if (!count) {
    LoanRefusal refusal = count.error();
    refusal.termUnsolved = refusal.reason == LoanRefusal::Reason::BelowMinimum;
    return refusal;
  }
  loan.paymentCount = *count;
  return std::nullopt;
}

// The least payment the payment field takes for the loan, with where its search starts: an even
// share of the amount for a rate, a cent above the first period's interest (or what repays the
// loan over the longest term, or an even share over a typed term) for a term, and the typed
// payment for an amount, whose least payment lies above it.
LoanRefusal LeastPaymentRefusal(const SolvedLoan& checked, const LoanUnknowns& unknowns,
                                double typed) {
  double estimate = typed;
  if (unknowns.rate) {
    estimate = checked.amountFinanced / checked.paymentCount;
  } else if (unknowns.term) {
    const double a = checked.amountFinanced;
    const double i = checked.periodicRateFraction;
    const auto longest = static_cast<int16_t>(kLongestPaymentCount - checked.interestOnlyCount);
    estimate = std::fmax(RoundToCents(a * i) + 0.01, SolvePayment(a, i, longest, 0));
    if (checked.paymentCount > 0) estimate = std::fmax(estimate, a / checked.paymentCount);
  }
  const std::optional<double> least = EdgeOfAcceptedPayments(estimate, true, [&](double payment) {
    SolvedLoan loan = checked;
    return !SolveFromPayment(loan, unknowns, payment);
  });
  return BelowMinimum(LoanField::Payment, least.value_or(estimate));
}

// The greatest payment the payment field takes for a rate, searched from the payment at the
// largest rate a solution may find.
LoanRefusal GreatestPaymentRefusal(const SolvedLoan& checked, const LoanUnknowns& unknowns) {
  // The largest rate per period: compounded apart, the rate shown may reach the limit first.
  const double largestRate =
      std::fmin(static_cast<double>(kLargestSolvedRate) / 100 / checked.periodsPerYear,
                CompoundedPeriodicRate(static_cast<double>(kLargestSolvedRate),
                                       checked.compoundingPerYear, checked.periodsPerYear));
  const double estimate = (checked.inAdvance ? InAdvancePayment : SolvePayment)(
      checked.amountFinanced, largestRate, checked.paymentCount, 0);
  const std::optional<double> greatest =
      EdgeOfAcceptedPayments(estimate, false, [&](double payment) {
        SolvedLoan loan = checked;
        return !SolveFromPayment(loan, unknowns, payment);
      });
  return RateTooLarge(greatest.value_or(estimate));
}

// A loan date needs the first payment's date, on or after it.
std::optional<LoanRefusal> RefusalOfLoanDate(const LoanTerms& terms) {
  if (!terms.loanDate) return std::nullopt;
  if (!terms.firstPayment) {
    return Refuse(LoanField::DueDate, LoanRefusal::Reason::OutOfRange,
                  "a loan made on a loan date needs the first payment's date");
  }
  if (terms.inAdvance && !CheckInAdvanceDates(*terms.loanDate, *terms.firstPayment)) {
    return Refuse(LoanField::DueDate, LoanRefusal::Reason::OutOfRange,
                  std::string(kInAdvanceDatesRule));
  }
  if (DaysBetween(*terms.loanDate, *terms.firstPayment) < 0) {
    return Refuse(LoanField::DueDate, LoanRefusal::Reason::OutOfRange,
                  "the first payment must not fall before the loan date");
  }
  return std::nullopt;
}

// The odd first period of a loan solved as if its first period were regular: with the odd days
// in the first payment, the first row's interest becomes the odd period's.
void DateTheLoan(SolvedLoan& loan, const CalendarDate& loanDate, const CalendarDate& firstDue,
                 OddDays oddDays) {
  if (loan.schedule.rows.size() < 2) return;
  if (loan.inAdvance) {
    // The first payment falls on the loan date: the periods are all regular.
    OddFirstPeriod period;
    period.loanDate = loanDate;
    period.firstDue = firstDue;
    period.firstPayment = loan.payment;
    period.inAdvance = true;
    loan.oddFirstPeriod = period;
    return;
  }
  AmortizationRow& first = loan.schedule.rows[1];
  // The first row's own payment: the loan's, or for terms that change, its first run's (an
  // interest-only one's being its interest).
  const double firstRegular =
      loan.segments.empty() ? loan.payment : RoundToCents(first.principal + first.interest);
  const RegularLoan regular{loan.frequency,      loan.paymentCount,
                            loan.amountFinanced, loan.periodicRateFraction,
                            firstRegular,        first.interest};
  const OddFirstPeriod period = OddFirstPeriodOf(regular, loanDate, firstDue, oddDays);
  loan.schedule.financeCharges += period.firstInterest - first.interest;
  first.interest = period.firstInterest;
  loan.oddFirstPeriod = period;
}

// Why terms that change over the loan are refused: a solve with rate steps, whose payment changes
// at each, or an interest-only count or a step the loan's payments do not have.
std::optional<LoanRefusal> RefusalOfChangingTerms(const LoanTerms& terms,
                                                  const LoanUnknowns& unknowns,
                                                  const SolvedLoan& loan) {
  const bool termSolved = unknowns.term || (unknowns.Count() == 0 && terms.solveFromPayment);
  if (!terms.rateSteps.empty() && (unknowns.Count() > 0 || terms.solveFromPayment)) {
    LoanRefusal refusal = Refuse(LoanField::Rate, LoanRefusal::Reason::OutOfRange,
                                 RateStepSolveRule(unknowns.amount ? "amount"
                                                   : unknowns.rate ? "rate"
                                                                   : "term"));
    refusal.changingTerm = ChangingTermsRefusal::Term::RateStep;
    return refusal;
  }
  const std::optional<ChangingTermsRefusal> refused =
      CheckChangingTerms(terms.interestOnlyCount, terms.rateSteps,
                         termSolved ? std::nullopt : std::optional<int16_t>(loan.paymentCount));
  if (!refused) return std::nullopt;
  const bool step = refused->term == ChangingTermsRefusal::Term::RateStep;
  LoanRefusal refusal = Refuse(step ? LoanField::Rate : LoanField::Term,
                               LoanRefusal::Reason::OutOfRange, refused->message);
  refusal.changingTerm = refused->term;
  refusal.step = refused->step;
  return refusal;
}

// The runs of a changing loan's terms cut to its regular payments: the final payment, apart from
// them, closes the last.
void FitSegments(std::vector<TermsSegment>& segments, int regularPayments) {
  for (TermsSegment& segment : segments) {
    const int room = std::max(0, regularPayments - segment.firstPayment + 1);
    segment.count = static_cast<int16_t>(std::min<int>(segment.count, room));
  }
}

}  // namespace

namespace {

// What SolveLoan does once the schedule is built: its closing payment, its payments and the
// summary.
void CloseLoan(SolvedLoan& loan) {
  const ClosingPayment closing = ClosingPaymentOf(loan);
  FitSegments(loan.segments, closing.equalPayments);
  loan.payments = PaymentsClosingWith(closing, loan);
  loan.summary = SummaryOf(loan, closing, loan.payments);
}

// A loan whose schedule's ends are walked: the schedule they give, then the rest.
void EndWalks(LoanInSolving& solving) {
  SolvedLoan& loan = solving.loan;
  LoanSchedule scheduled = solving.ends->Schedule();
  loan.payment = scheduled.payment;
  loan.paymentCount = scheduled.paymentCount;
  loan.schedule = std::move(scheduled.schedule);
  solving.ends.reset();
  CloseLoan(loan);
}

}  // namespace

Result<LoanInSolving, LoanRefusal> StartSolvingLoan(const LoanTerms& terms, ScheduleRows kept) {
  LoanInSolving started;
  SolvedLoan& loan = started.loan;
  if (auto refusal = AmountBeyondLimit(terms, LoanField::Payment)) return *refusal;
  if (auto refusal = CheckFigures(terms, LoanField::Balloon, loan)) return *refusal;
  if (auto refusal = RefusalOfLoanDate(terms)) return *refusal;
  const LoanUnknowns unknowns = UnknownsOf(terms);
  // A single payment in advance falls on the day of the loan and earns nothing: no rate repays
  // the loan with it rather than another.
  if (loan.inAdvance && unknowns.rate && loan.paymentCount == 1) {
    return Refuse(LoanField::Term, LoanRefusal::Reason::OutOfRange,
                  "a single payment in advance carries no interest: no rate to solve");
  }
  const bool changing = terms.interestOnlyCount.value_or(0) > 0 || !terms.rateSteps.empty();
  // The rate per period of the payment after the interest-only ones.
  double paymentRate = loan.periodicRateFraction;
  if (changing) {
    // Terms that change are walked in arrears, at the rate of the payments' own frequency.
    if (terms.inAdvance || (!terms.rateSteps.empty() && terms.compoundingPerYear &&
                            *terms.compoundingPerYear != loan.periodsPerYear)) {
      return Refuse(LoanField::Rate, LoanRefusal::Reason::OutOfRange,
                    std::string(kChangingTermsTimingRule));
    }
    if (auto refusal = RefusalOfChangingTerms(terms, unknowns, loan)) return *refusal;
    // The figures are solved over the payments after the interest-only ones, which repay the
    // amount; the count is the whole term's again once solved.
    loan.interestOnlyCount = terms.interestOnlyCount.value_or(0);
    if (loan.paymentCount > 0) loan.paymentCount -= loan.interestOnlyCount;
    if (!terms.rateSteps.empty()) {
      const double rate =
          AnnualRateAt(loan.annualRatePercent, terms.rateSteps, loan.interestOnlyCount + 1);
      paymentRate =
          PeriodicRateOf(static_cast<double>(static_cast<float>(rate)), loan.periodsPerYear);
    }
  }

  if (unknowns.Count() == 0 && !terms.solveFromPayment) {
    // All three known: the payment that repays the loan.
    loan.solved = SolvedFigure::Payment;
    loan.payment = (loan.inAdvance ? InAdvancePayment : SolvePayment)(
        loan.amountFinanced, paymentRate, loan.paymentCount, loan.balloonPayment);
    loan.enteredPayment = terms.payment.value_or(0);
    loan.actualPaymentDiffers = loan.enteredPayment != 0 && loan.enteredPayment != loan.payment;
  } else {
    // One unknown, or the payment typed over three known figures, which sets the term: the
    // payment is required.
    LoanUnknowns solving = unknowns;
    if (solving.Count() == 0) solving.term = true;
    if (!terms.payment) {
      if (unknowns.amount || unknowns.term) return TooManyUnknowns(LoanField::Payment);
      return LeastPaymentRefusal(loan, solving, 0);
    }
    const SolvedLoan checked = loan;
    if (auto refusal = SolveFromPayment(loan, solving, *terms.payment)) {
      switch (refusal->reason) {
        case LoanRefusal::Reason::BelowMinimum: {
          LoanRefusal least = LeastPaymentRefusal(checked, solving, *terms.payment);
          least.termUnsolved = refusal->termUnsolved;
          return least;
        }
        case LoanRefusal::Reason::RateTooLarge:
          return GreatestPaymentRefusal(checked, solving);
        default:
          return *refusal;
      }
    }
  }

  if (changing) {
    ChangingLoan walked{loan.amountFinanced,
                        loan.annualRatePercent,
                        loan.periodicRateFraction,
                        loan.periodsPerYear,
                        static_cast<int16_t>(loan.paymentCount + loan.interestOnlyCount),
                        loan.balloonPayment,
                        loan.interestOnlyCount,
                        terms.rateSteps,
                        std::nullopt};
    if (loan.solved != SolvedFigure::Payment) walked.typedPayment = loan.payment;
    ChangingSchedule built = BuildChangingSchedule(walked);
    loan.payment = built.payment;
    loan.paymentCount = built.paymentCount;
    loan.schedule = std::move(built.schedule);
    loan.segments = std::move(built.segments);
  } else if (!loan.inAdvance && !terms.loanDate && kept == ScheduleRows::Ends) {
    // Its ends alone: the walks are left to the caller.
    started.ends.emplace(loan.amountFinanced, loan.periodicRateFraction, loan.payment,
                         loan.paymentCount, loan.balloonPayment,
                         loan.solved == SolvedFigure::Payment);
    if (!started.Walk()) EndWalks(started);
    return started;
  } else {
    const bool computed = loan.solved == SolvedFigure::Payment;
    LoanSchedule scheduled =
        loan.inAdvance
            ? BuildInAdvanceSchedule(loan.amountFinanced, loan.periodicRateFraction, loan.payment,
                                     loan.paymentCount, loan.balloonPayment, computed)
            : BuildLoanSchedule(loan.amountFinanced, loan.periodicRateFraction, loan.payment,
                                loan.paymentCount, loan.balloonPayment, computed, {},
                                ScheduleRows::All);
    loan.payment = scheduled.payment;
    loan.paymentCount = scheduled.paymentCount;
    loan.schedule = std::move(scheduled.schedule);
  }
  if (terms.loanDate) {
    DateTheLoan(loan, *terms.loanDate, *terms.firstPayment, terms.oddDays);
    // A credit beyond the first row's interest would charge the first period less than nothing.
    if (loan.oddFirstPeriod && loan.oddFirstPeriod->oddDays == OddDays::Prepaid &&
        -loan.oddFirstPeriod->prepaidInterest > loan.schedule.rows[1].interest) {
      return Refuse(LoanField::DueDate, LoanRefusal::Reason::OutOfRange,
                    std::string(kPrepaidCreditRule));
    }
  }
  CloseLoan(loan);
  return started;
}

void ContinueSolvingLoan(LoanInSolving& solving, const AmortizationTotals& walked) {
  solving.ends->Walked(walked);
  if (!solving.Walk()) EndWalks(solving);
}

void FinishSolvingLoan(LoanInSolving& solving) {
  while (const std::optional<AmortizationWalkTerms> walk = solving.Walk()) {
    ContinueSolvingLoan(solving, AmortizationTotalsOf(walk->amountFinanced, walk->periodicRate,
                                                      walk->payment, walk->paymentCount));
  }
}

Result<SolvedLoan, LoanRefusal> SolveLoan(const LoanTerms& terms, ScheduleRows kept) {
  Result<LoanInSolving, LoanRefusal> solving = StartSolvingLoan(terms, kept);
  if (!solving) return std::move(solving.error());
  FinishSolvingLoan(*solving);
  return std::move(solving->loan);
}

}  // namespace qm

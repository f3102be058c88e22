/*
 * Builds the schedule of a loan whose terms change by cutting its payments into runs at each
 * change and carrying the balance from one run to the next. ChangesOf finds where runs start and
 * StepInForce the rate of each; an interest-only run leaves the balance alone, and any other has
 * its payment set for the balance then owed. The runs are recorded in ascending order, which
 * SegmentAt relies on. CheckChangingTerms is a separate check that BuildChangingSchedule does not
 * call, so callers run it themselves.
 */
#include "finance/changing_terms.h"

#include <algorithm>

#include "finance/formulas.h"
#include "finance/loan_terms.h"
#include "format/cents.h"

namespace qm {

namespace {

// The payments at which the terms change: 1, the first after the interest-only ones, and each
// step's, in order and once each, within the loan's payments.
std::vector<int> ChangesOf(const ChangingLoan& loan, int count) {
  std::vector<int> starts = {1};
  // When the interest-only payments fill the whole loan there is no payment after them, so no
  // change is added.
  if (loan.interestOnlyCount > 0 && loan.interestOnlyCount < count) {
    starts.push_back(loan.interestOnlyCount + 1);
  }
  for (const RateStep& step : loan.rateSteps) {
    if (step.fromPayment >= 2 && step.fromPayment <= count) starts.push_back(step.fromPayment);
  }
  // A rate step may fall on the first payment after the interest-only ones; without removing the
  // repeat, a run of length 0 would result. With 360 payments, 12 of them interest-only, and steps
  // at 13 and 61, the starts are 1, 13 and 61.
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  return starts;
}

// The steps may be in any order, as the largest fromPayment up to k wins; of two at the same
// payment, the later in the list does. The pointer is into the caller's vector and lasts only as
// long as that does; null means the loan's first rate still holds.
const RateStep* StepInForce(const std::vector<RateStep>& steps, int k) {
  const RateStep* found = nullptr;
  for (const RateStep& step : steps) {
    if (step.fromPayment <= k && (found == nullptr || step.fromPayment >= found->fromPayment)) {
      found = &step;
    }
  }
  return found;
}

}  // namespace

double AnnualRateAt(double firstRatePercent, const std::vector<RateStep>& steps, int k) {
  const RateStep* step = StepInForce(steps, k);
  return step != nullptr ? step->annualRatePercent : firstRatePercent;
}

// Takes the last run that starts at or before k, so the runs must be in ascending order. Their
// counts are not looked at: a k beyond the last run still gives that run, and null comes back only
// when no run starts by k.
const TermsSegment* SegmentAt(const std::vector<TermsSegment>& segments, int k) {
  const TermsSegment* found = nullptr;
  for (const TermsSegment& segment : segments) {
    if (segment.firstPayment <= k) found = &segment;
  }
  return found;
}

ChangingSchedule BuildChangingSchedule(const ChangingLoan& loan) {
  ChangingSchedule built;
  const int count = std::max<int>(0, loan.paymentCount);
  const int interestOnly = std::clamp<int>(loan.interestOnlyCount, 0, count);
  std::vector<AmortizationRow>& rows = built.schedule.rows;
  rows.reserve(static_cast<size_t>(count) + 1);
  // Row 0 is the opening balance and not a payment, so row r is payment r and the payment count is
  // one less than the rows.
  rows.push_back({0, 0, loan.amountFinanced});
  double balance = loan.amountFinanced;
  bool amortizing = false;  // a run after the interest-only ones has begun
  const std::vector<int> starts = ChangesOf(loan, count);
  for (size_t j = 0; j < starts.size() && count > 0; ++j) {
    const int first = starts[j];
    const bool last = j + 1 == starts.size();
    // A run ends just before the next start, or at the loan's last payment. Starts of 1, 13 and 61
    // in 360 payments give lengths 12, 48 and 300.
    const int length = (last ? count + 1 : starts[j + 1]) - first;
    TermsSegment segment;
    segment.firstPayment = static_cast<int16_t>(first);
    // Testing the first payment is enough for the whole run, since the end of the interest-only
    // payments always starts a new one.
    segment.interestOnly = first <= interestOnly;
    if (const RateStep* step = StepInForce(loan.rateSteps, first)) {
      // The rate is narrowed to single precision before the periodic rate is taken from it, so the
      // rows run at exactly the rate the segment reports.
      segment.annualRatePercent = static_cast<float>(step->annualRatePercent);
      segment.periodicRateFraction =
          PeriodicRateOf(static_cast<double>(segment.annualRatePercent), loan.periodsPerYear);
    } else {
      // The loan's periodic rate is used as given and not derived again from the annual rate,
      // because a solved rate can differ from the rounded one in the field.
      segment.annualRatePercent = loan.annualRatePercent;
      segment.periodicRateFraction = loan.periodicRateFraction;
    }
    const double rate = segment.periodicRateFraction;
    if (segment.interestOnly) {
      // The interest alone: the balance stays as it is, so every payment of the run is the same.
      segment.payment = RoundToCents(balance * rate);
      for (int k = 0; k < length; ++k) rows.push_back({0, segment.payment, balance});
      segment.count = static_cast<int16_t>(length);
      built.segments.push_back(segment);
      continue;
    }
    // The payment repays what is owed over the payments left, to the balloon; a balance the
    // payments before have already brought to the balloon or below is kept there, each payment
    // then its interest alone (the balloon due is what is left).
    const int left = count - first + 1;
    const double balloon = std::min(loan.balloon, balance);
    // A typed payment holds only for the first run that repays principal; every later run works
    // out its own.
    const std::optional<double> typed = amortizing ? std::nullopt : loan.typedPayment;
    AmortizationSchedule part;
    // Only the last run is settled to end on the balloon. An earlier one has its payment worked
    // out over all the payments left but only its own rows built: the run from 13 to 60 above is
    // priced over 348 payments and holds 48.
    if (last) {
      const double estimate =
          typed ? *typed : SolvePayment(balance, rate, static_cast<int16_t>(left), balloon);
      LoanSchedule settled =
          BuildLoanSchedule(balance, rate, estimate, static_cast<int16_t>(left), balloon, !typed);
      segment.payment = settled.payment;
      part = std::move(settled.schedule);
    } else {
      segment.payment =
          typed ? RoundToCents(*typed)
                : ComputedLoanPayment(balance, rate, static_cast<int16_t>(left), balloon);
      part = BuildAmortizationSchedule(balance, rate, segment.payment, length);
    }
    if (!amortizing) built.payment = segment.payment;
    amortizing = true;
    // The part's own row 0 repeats the balance already in the last row, so it is skipped.
    rows.insert(rows.end(), part.rows.begin() + 1, part.rows.end());
    // Counted from the rows and not taken from length, because a payment large enough can repay
    // the loan early; the test below compares the two.
    segment.count = static_cast<int16_t>(part.rows.size() - 1);
    built.segments.push_back(segment);
    balance = part.rows.back().balance;
    // Repaid before the next change: the schedule ends there.
    if (segment.count < length || !(balance > 0)) break;
  }
  // The interest of every row, summed in their order.
  for (size_t r = 1; r < rows.size(); ++r) built.schedule.financeCharges += rows[r].interest;
  built.paymentCount = static_cast<int16_t>(rows.size() - 1);
  return built;
}

std::optional<ChangingTermsRefusal> CheckChangingTerms(std::optional<int16_t> interestOnlyCount,
                                                       const std::vector<RateStep>& steps,
                                                       std::optional<int16_t> paymentCount) {
  using Term = ChangingTermsRefusal::Term;
  if (interestOnlyCount) {
    // With no payment count yet, the longest loan allowed sets the limit. A loan of 360 payments
    // allows up to 359 interest-only ones.
    const int most = paymentCount ? *paymentCount - 1 : kLongestPaymentCount - 1;
    if (*interestOnlyCount < 0 || *interestOnlyCount > most) {
      std::string rule = "the interest-only payments must be from 0 to " + std::to_string(most);
      rule += paymentCount ? ": the loan has " + std::to_string(*paymentCount) +
                                 " payments, and the last must repay it"
                           : ", leaving a payment to repay the loan";
      return ChangingTermsRefusal{Term::InterestOnly, 0, rule};
    }
  }
  for (size_t i = 0; i < steps.size(); ++i) {
    const RateStep& step = steps[i];
    const auto refuse = [&](std::string rule) {
      return ChangingTermsRefusal{Term::RateStep, i, std::move(rule)};
    };
    // The rate is tested in single precision, as BuildChangingSchedule will use it. The upper
    // limit goes first so that the refusal after it can speak of a negative rate.
    const float rate = static_cast<float>(step.annualRatePercent);
    if (rate > kLargestAnnualRate) return refuse(AnnualRateLimitRule());
    if (!AnnualRateAllowed(rate)) return refuse("the rate must not be negative");
    if (step.fromPayment == 1) {
      return refuse("the rate from payment 1 is the loan's own rate: give it as the rate");
    }
    if (step.fromPayment < 1 || (paymentCount && step.fromPayment > *paymentCount)) {
      return refuse("the loan has no payment " + std::to_string(step.fromPayment) +
                    (paymentCount
                         ? ": its payments are numbered 1 to " + std::to_string(*paymentCount)
                         : std::string()));
    }
    // Each step is compared only with those before it, so the second of a pair is the one refused
    // and its index is reported.
    for (size_t j = 0; j < i; ++j) {
      if (steps[j].fromPayment == step.fromPayment) {
        return refuse("a rate from payment " + std::to_string(step.fromPayment) +
                      " is given twice");
      }
    }
  }
  return std::nullopt;
}

// The figure is placed straight after "solves the", so it is passed as a bare noun without an
// article.
std::string RateStepSolveRule(const std::string& figure) {
  return "the payment is worked out again at each rate step, so no one payment solves the " +
         figure + ": give the amount, the rate and the term";
}

}  // namespace qm

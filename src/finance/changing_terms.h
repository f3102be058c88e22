// Loans whose terms change over their life: interest-only payments first, then rate steps, each
// change re-solving the payment on the balance then owed; the terms in force at each payment and
// the schedule they give.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "finance/amortization.h"

namespace qm {

// From payment number fromPayment on (payments are numbered from 1 over the whole loan), the
// annual rate is annualRatePercent, held in single precision as the rate field holds it.
struct RateStep {
  int16_t fromPayment = 2;
  double annualRatePercent = 0;
  bool operator==(const RateStep&) const = default;
};

// A run of payments under the same terms: count payments of payment from firstPayment on, at a
// rate (the rate field's, and the rate per period the rows run at); interest-only ones repay no
// principal. A loan's final payment (or its balloon) is apart from the runs, as the summary
// gives it.
struct TermsSegment {
  int16_t firstPayment = 1;
  int16_t count = 0;
  float annualRatePercent = 0;
  double periodicRateFraction = 0;
  double payment = 0;
  bool interestOnly = false;
  bool operator==(const TermsSegment&) const = default;
};

// What the changing terms' walk is given: the loan's figures, its first rate (as the rate field
// holds it and per period, which a solved rate sets apart from the field's), the interest-only
// count, the rate steps, and the payment after the interest-only ones when it is typed rather
// than worked out.
struct ChangingLoan {
  double amountFinanced = 0;
  float annualRatePercent = 0;
  double periodicRateFraction = 0;
  int16_t periodsPerYear = 12;
  int16_t paymentCount = 0;  // every payment, interest-only ones included
  double balloon = 0;
  int16_t interestOnlyCount = 0;
  std::vector<RateStep> rateSteps;  // in the order of their payments
  std::optional<double> typedPayment;
};

// The schedule of a loan whose terms change: the rows of every payment, the runs of its terms
// (each count the rows it holds), the payment after the interest-only ones and the payments the
// schedule holds.
struct ChangingSchedule {
  AmortizationSchedule schedule;
  std::vector<TermsSegment> segments;
  double payment = 0;
  int16_t paymentCount = 0;
};

// The interest-only payments pay each period's interest on the amount financed (principal 0, the
// balance unchanged). From the first payment after them, and again at each rate step, the
// payment is worked out anew to repay the balance the schedule then owes over the payments left,
// to the balloon, and settled as BuildLoanSchedule settles a computed payment: the last run's
// final payment is at most twice the payment it follows. A typed payment (a loan without rate
// steps) stands. A payment that repays the loan before the last ends the schedule there.
ChangingSchedule BuildChangingSchedule(const ChangingLoan& loan);

// The annual rate in force at payment number k: the first rate, or the last step's at or before
// k.
double AnnualRateAt(double firstRatePercent, const std::vector<RateStep>& steps, int k);

// The run that payment number k falls in, or nothing past the runs (the final payment's period
// is the last run's).
const TermsSegment* SegmentAt(const std::vector<TermsSegment>& segments, int k);

// Why the changing terms are refused: which of them, and the rule, in the engine's words.
struct ChangingTermsRefusal {
  enum class Term { InterestOnly, RateStep };
  Term term = Term::InterestOnly;
  size_t step = 0;  // the rate step's index, in the order given
  std::string message;
};

// The changing terms checked against a loan of paymentCount payments (nothing when the count is
// still to be solved): an interest-only count from 0 to one less than the payments, so that one
// is left to repay the amount; steps at payments from 2 to the last (payment 1's rate is the
// loan's own), one step a payment, each rate within the rate field's limits.
std::optional<ChangingTermsRefusal> CheckChangingTerms(std::optional<int16_t> interestOnlyCount,
                                                       const std::vector<RateStep>& steps,
                                                       std::optional<int16_t> paymentCount);

// The words of the refusal of a solve with rate steps, the figure named ("amount").
std::string RateStepSolveRule(const std::string& figure);

// Terms that change are walked in arrears, compounded with the payments: the rule of payments in
// advance with them, or rate steps compounded apart.
inline constexpr std::string_view kChangingTermsTimingRule =
    "terms that change are paid in arrears, compounded with the payments";

}  // namespace qm

// SolveLoan: loan terms in, a solved loan out (the unknown figure, the schedule, the summary and
// the APR), or the refusal that names the figure and the rule.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "finance/amortization.h"
#include "finance/calendar.h"
#include "finance/changing_terms.h"
#include "finance/frequency.h"
#include "finance/loan_terms.h"
#include "finance/odd_first_period.h"
#include "finance/scheduled_payments.h"
#include "format/result.h"

namespace qm {

// Why a loan's figures are refused.
struct LoanRefusal {
  enum class Reason {
    OutOfRange,       // a figure outside what its field takes
    TooManyUnknowns,  // more than one of amount, rate and term, or one without a payment
    BelowMinimum,     // a payment the loan cannot take: minimum is the least it takes
    RateTooLarge,     // a solved rate of kLargestSolvedRate or more: maximum is the most it takes
    AmountTooLarge,   // the solved amount would not hold to the cent
    NothingFinanced,  // the fees leave an amount financed of 0 or less
  };
  LoanField field = LoanField::Amount;
  Reason reason = Reason::OutOfRange;
  double minimum = 0;
  double maximum = 0;
  double amountFinanced = 0;  // NothingFinanced: what the fees leave
  // BelowMinimum: the payment reached the solving of a term and pays too little beyond each
  // period's interest, rather than falling short of an even share of the amount.
  bool termUnsolved = false;
  std::string message;  // one line: the rule that was broken
  // A refusal of the interest-only count or of a rate step (by its index) rather than of the
  // field.
  std::optional<ChangingTermsRefusal::Term> changingTerm;
  size_t step = 0;
};

// The words of a payment's bound, the payment written as the caller shows it: the refusals
// write it through the screen's picture ("$1,234.56"), the command line plain ("$1234.56").
std::string MinimumPaymentRule(std::string_view payment);
std::string MaximumPaymentRule(std::string_view payment);

// What the summary shows of a loan whose schedule is built: the totals, the APR (the actuarial
// rate of the scheduled payments on RegZAmountFinanced, to the hundredth), the count of equal
// payments and the last payment (the final payment, absorbing what the rounded schedule leaves
// owing or repaying what is left; or the balloon due, when the payments leave one).
struct LoanSummaryFigures {
  double financeCharges = 0;
  double totalOfPayments = 0;
  float aprPercent = 0;
  bool aprOver =
      false;  // at kLargestSolvedRate (or below its negative, for a rebate past the interest)
  bool balloon = false;
  int equalPayments = 0;
  double lastPayment = 0;
  // An odd first period's first payment, when it is apart from the equal payments and differs.
  std::optional<double> firstPayment;
  bool operator==(const LoanSummaryFigures&) const = default;
};
// A loan as the entry screen takes it: each figure as its field reads (nothing for a field left
// empty). The amount or rate 0 counts as unknown, like an empty field, unless zeroRateKnown says
// that a rate of 0 is an interest-free loan (the command line, where an unknown is left out).
// solveFromPayment says that the payment field was just left: the payment is then required and
// solves the figure left unknown or, with none unknown, the number of payments, each payment at
// least an even share of the amount financed over the typed term. Otherwise a loan with none
// unknown has its payment computed, and a payment given only says whether it differs.
// solvedCount is a count of payments that a payment set over the typed term earlier: it stands
// for the term's own count until the term is typed again.
struct LoanTerms {
  Frequency frequency = Frequency::Monthly;
  std::optional<double> amount, points, fees, rate, years, balloon, payment;
  std::optional<int16_t> solvedCount;
  bool zeroRateKnown = false;
  bool solveFromPayment = false;
  // Interest compounded this many times a year (with the payments when not given), and payments
  // in advance, each at the start of its period.
  std::optional<int16_t> compoundingPerYear;
  bool inAdvance = false;
  // The day the loan is made, with its first payment's due date (needed then, and not before
  // it), and how the odd first period's interest is dealt with. Without a loan date the loan is
  // made one regular period before its first payment.
  std::optional<CalendarDate> loanDate, firstPayment;
  OddDays oddDays = OddDays::FirstPayment;
  // Terms that change over the loan's life: the first interestOnlyCount payments pay the interest
  // alone, and each rate step sets the rate from its payment on (only with the payment solved).
  // A given payment is the payment after the interest-only ones.
  std::optional<int16_t> interestOnlyCount;
  std::vector<RateStep> rateSteps;
};

// Which figure was worked out.
enum class SolvedFigure { Payment, Amount, Rate, Term };

// Which of the amount, the rate and the term are left to be solved: an amount or a rate of 0
// (a rate not given, with zeroRateKnown) and a term not given.
struct LoanUnknowns {
  bool amount = false, rate = false, term = false;
  int Count() const { return (amount ? 1 : 0) + (rate ? 1 : 0) + (term ? 1 : 0); }
};
LoanUnknowns UnknownsOf(const LoanTerms& terms);

// Why the figures up to and including `field`, in the entry's order, are refused, as SolveLoan
// would refuse them: the amount, points, rate, term and balloon by their own rules, the fees when
// they leave nothing financed, and the unknowns (too many by the rate and the term). Nothing when
// they can be taken; the payment and the solving are SolveLoan's.
std::optional<LoanRefusal> RefusalOfFiguresUpTo(const LoanTerms& terms, LoanField field);

// A loan worked out as the screens work it out: figures, schedule and summary.
struct SolvedLoan {
  SolvedFigure solved = SolvedFigure::Payment;
  Frequency frequency = Frequency::Monthly;
  int16_t periodsPerYear = 12;
  double netAmount = 0;
  float pointsFactor = 0;
  float additionalFees = 0;
  double loanFees = 0;
  double amountFinanced = 0;
  float annualRatePercent = 0;      // in percent, as the rate field shows it
  double periodicRateFraction = 0;  // per period, as a fraction: what the schedule runs at
  float termYears = 0;
  int16_t paymentCount = 0;
  double balloonPayment = 0;
  double enteredPayment = 0;  // as typed; 0 when none
  double searchedRatePercent =
      0;               // a solved rate as the rate search found it, before single precision
  double payment = 0;  // rounded to the cent, as every payment of the schedule
  int16_t compoundingPerYear = 12;  // the periods a year the rate compounds in
  bool inAdvance = false;           // each payment at the start of its period
  // paymentCount is the count of the schedule: a payment that repays the loan early ends it.
  // A payment was typed with all three figures known and the computed one differs from it.
  bool actualPaymentDiffers = false;
  AmortizationSchedule schedule;  // every row, or row 0 and the last alone (ScheduleRows::Ends)
  ScheduledPayments payments;     // those of the schedule, whose actuarial rate is the APR
  LoanSummaryFigures summary;
  // A loan made on a loan date: its odd first period (the schedule's first row carries its
  // interest), its payments falling on due dates whatever the frequency.
  std::optional<OddFirstPeriod> oddFirstPeriod;
  // A loan whose terms change: the interest-only count and the runs of its terms, each count its
  // regular payments (the final payment or the balloon apart); none for any other loan. The
  // rate fields are the first payment's, and the payment is the one after the interest-only
  // ones; summary.equalPayments counts that payment's run.
  int16_t interestOnlyCount = 0;
  std::vector<TermsSegment> segments;
  bool operator==(const SolvedLoan&) const = default;
};
// Solves the one figure left unknown (or the payment), builds the schedule, lists the payments and
// summarizes the loan; or says which figure is refused and why. A figure is solved against the
// cent-rounded schedule the loan will have: every payment repays principal, and the last is at
// most twice the others; a solved amount also keeps the typed count of payments, and so does a
// solved rate wherever whole cents of principal allow it (where nearly all of each payment is
// interest, the schedule at the highest rate that repays the loan ends early). A typed payment
// with which no figure does this is refused with the least payment that does, or for a rate of
// kLargestSolvedRate or more, the most. With ScheduleRows::Ends, a loan of none of the loan date,
// payments in advance and changing terms keeps only its schedule's row 0 and last row (the
// summary's), and every figure but the schedule's rows the same.
Result<SolvedLoan, LoanRefusal> SolveLoan(const LoanTerms& terms,
                                          ScheduleRows kept = ScheduleRows::All);

// SolveLoan a walk at a time, for a batch that walks many loans' schedules at once:
// StartSolvingLoan does all of it but, for a loan of none of the loan date, payments in advance
// and changing terms that keeps its schedule's ends alone (ScheduleRows::Ends), the walks of its
// schedule (LoanEndsWalks), the first of which Walk gives; ContinueSolvingLoan takes each walk's
// totals (AmortizationTotalsOf's, or AmortizationTotalsOfMany's), after which Walk gives the
// next, or none once the loan is solved.
struct LoanInSolving {
  SolvedLoan loan;
  std::optional<LoanEndsWalks> ends;  // the walks of its schedule, while they are being made
  std::optional<AmortizationWalkTerms> Walk() const { return ends ? ends->Next() : std::nullopt; }
};
Result<LoanInSolving, LoanRefusal> StartSolvingLoan(const LoanTerms& terms,
                                                    ScheduleRows kept = ScheduleRows::All);
void ContinueSolvingLoan(LoanInSolving& solving, const AmortizationTotals& walked);
// The walks left (if any) made one at a time.
void FinishSolvingLoan(LoanInSolving& solving);

// The payments of a loan whose schedule is built, by period: the equal payments, then the final
// payment at the last period, or with the last of them the balloon due. Paid in advance, payment
// k falls at period k - 1 (the first at 0) and a balloon at the last period's end.
ScheduledPayments PaymentsOf(const SolvedLoan& loan);
// When a solved loan's payments fall: the first due on firstPayment (a monthly or a dated
// loan's), an undated loan of another frequency made on `made`; paid in advance or dated as the
// loan is.
LoanCalendar CalendarOfLoan(const SolvedLoan& loan, const CalendarDate& firstPayment,
                            const CalendarDate& made);
// The payments of a run of a changing loan that the summary counts at the run's payment: the
// first payment, when it is apart (an odd first period's), is not one of them.
int RunPaymentsCounted(const SolvedLoan& loan, const TermsSegment& segment);
// The summary of a loan whose figures and schedule are set, as SolveLoan writes it.
LoanSummaryFigures SummarizeLoan(const SolvedLoan& loan);

}  // namespace qm

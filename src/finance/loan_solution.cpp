#include "finance/loan_solution.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "finance/formulas.h"
#include "finance/loan_terms.h"
#include "finance/rate_search.h"
#include "format/cents.h"
#include "format/number_text.h"
#include "format/picture.h"

namespace qm {

namespace {

// The rate solved from the typed payment: the searched rate and the annual rate it becomes, as
// the rate field shows them; the rate per period at which the payment repays the amount
// financed, to full precision, which the schedule runs at.
struct SolvedRate {
  double searchRate = 0;
  float annualRate = 0;
  double periodicRate = 0;
};

// The APR of a loan whose schedule is built: the searched rate, and the APR shown.
struct LoanApr {
  double searchRate = 0;
  float aprPercent = 0;
  bool over = false;  // at the limit of 200, either way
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

LoanRefusal BelowMinimum(LoanField field, double minimum) {
  std::string shown = FormatPicture(NumberText(minimum), "$$#########,.##");
  shown.erase(0, shown.find_first_not_of(' '));
  LoanRefusal refusal =
      Refuse(field, LoanRefusal::Reason::BelowMinimum, "the minimum payment is " + shown);
  refusal.minimum = minimum;
  return refusal;
}

LoanRefusal TooManyUnknowns(LoanField field) {
  return Refuse(field, LoanRefusal::Reason::TooManyUnknowns,
                "too many unknowns: leave out one of the amount, the rate and the term, and "
                "give the payment");
}

// The smallest whole-cent payment, from the cent below `from` up, that `accepted` takes.
template <class Accepted>
double SmallestAcceptedCents(double from, Accepted accepted) {
  double cents = RoundToCents(std::floor(from * 100.0) / 100.0 - 0.01);
  for (int step = 0; step < 1000 && !accepted(cents); ++step) cents = RoundToCents(cents + 0.01);
  return cents;
}

// The payment count a payment solves for, rounded; nothing when it is not above the interest.
std::optional<double> SolvedCount(double payment, double periodicRate, double amountFinanced,
                                  double balloon) {
  if (!(payment > amountFinanced * periodicRate)) return std::nullopt;
  return std::nearbyint(SolveTerm(payment, periodicRate, amountFinanced, balloon));
}

double EvenShareMinimum(double amountFinanced, int16_t paymentCount) {
  if (paymentCount < 1) return 0;
  const double share = amountFinanced / paymentCount;
  // The rate search starts from the share of the amount held in single precision: a payment
  // below that would solve for a negative rate.
  const auto searched = static_cast<double>(
      static_cast<float>(static_cast<double>(static_cast<float>(amountFinanced)) / paymentCount));
  return SmallestAcceptedCents(std::fmax(share, searched), [&](double cents) {
    return !(share > cents) && !(searched > cents);
  });
}

double TermMinimum(double periodicRate, double amountFinanced, double balloon) {
  // The payment is read in single precision; its count must fit the longest term.
  const auto accepted = [&](double cents) {
    const auto count = SolvedCount(static_cast<double>(static_cast<float>(cents)), periodicRate,
                                   amountFinanced, balloon);
    return count && *count <= kLongestPaymentCount;
  };
  const double interest = amountFinanced * periodicRate;
  const double longest = SolvePayment(amountFinanced, periodicRate, kLongestPaymentCount, balloon);
  return SmallestAcceptedCents(std::fmax(interest, longest), accepted);
}

SolvedRate SearchRateFigure(double amountFinanced, int16_t paymentCount, int16_t periodsPerYear,
                            double payment) {
  SolvedRate r;
  r.searchRate =
      SearchAnnualRate({static_cast<float>(amountFinanced), paymentCount, periodsPerYear, payment});
  r.annualRate = static_cast<float>(r.searchRate);
  // The schedule runs at the rate that repays the amount with the payment, not at the rounded
  // rate shown.
  r.periodicRate = SolvePeriodicRate(amountFinanced, payment, paymentCount);
  return r;
}

// Why a searched rate cannot be taken: a negative rate (the payments repay less than the amount:
// the minimum is an even share of it), or one of kLargestSolvedRate or more.
std::optional<LoanRefusal> RefusalOfSolvedRate(const SolvedRate& rate, double amountFinanced,
                                               int16_t paymentCount) {
  if (rate.annualRate < 0.0f) {
    return BelowMinimum(LoanField::Payment, EvenShareMinimum(amountFinanced, paymentCount));
  }
  if (!(rate.annualRate < kLargestSolvedRate)) {
    return Refuse(LoanField::Payment, LoanRefusal::Reason::RateTooLarge,
                  "the solved rate would be 10,000 percent or more");
  }
  return std::nullopt;
}

Result<SolvedRate, LoanRefusal> SolveRateFigure(double amountFinanced, int16_t paymentCount,
                                                int16_t periodsPerYear, double payment) {
  const SolvedRate r = SearchRateFigure(amountFinanced, paymentCount, periodsPerYear, payment);
  if (auto refusal = RefusalOfSolvedRate(r, amountFinanced, paymentCount)) return *refusal;
  return r;
}

Result<double, LoanRefusal> SolveAmountFigure(double payment, double periodicRate,
                                              int16_t paymentCount, double balloon) {
  const double amount = SolveAmount(payment, periodicRate, paymentCount, balloon);
  if (!(std::fabs(amount) <= kLargestAmount)) {
    // RoundToCents would make it 0: so large a payment at so low a rate is refused.
    return Refuse(LoanField::Payment, LoanRefusal::Reason::AmountTooLarge,
                  "the solved amount would be too large to hold to the cent");
  }
  return RoundToCents(amount);
}

Result<int16_t, LoanRefusal> SolveTermFigure(double payment, double periodicRate,
                                             double amountFinanced, double balloon) {
  // A payment not above the interest never repays the loan, and one just above it would outrun
  // any schedule: either way the minimum is the smallest payment that repays it within the
  // longest term.
  const std::optional<double> count = SolvedCount(payment, periodicRate, amountFinanced, balloon);
  if (!count || !(*count <= kLongestPaymentCount)) {
    return BelowMinimum(LoanField::Payment, TermMinimum(periodicRate, amountFinanced, balloon));
  }
  // A payment of more than about twice the loan repays it within the first payment.
  return static_cast<int16_t>(*count < 1 ? 1 : *count);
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
  return closing;
}

// The equal payments, then the closing one at the last period. The closing payment stays in the
// list whatever it comes to, so that a schedule without one has no actuarial rate.
ScheduledPayments PaymentsClosingWith(const ClosingPayment& closing, const SolvedLoan& loan) {
  ScheduledPayments payments;
  payments.runs.reserve(2);
  if (closing.equalPayments > 0) {
    payments.runs.push_back({1, static_cast<int16_t>(closing.equalPayments), loan.payment});
  }
  payments.runs.push_back({loan.paymentCount, 1, closing.amount});
  return payments;
}

// The searched rate on the net amount, and the APR shown: the searched rate (the nominal rate
// with a balloon) where it is within 1/8 of a percentage point of the actuarial rate of the
// payments; otherwise that rate.
LoanApr AprOf(const SolvedLoan& loan, const ScheduledPayments& payments) {
  LoanApr apr;
  apr.searchRate = SearchAnnualRate(
      {static_cast<float>(loan.netAmount), loan.paymentCount, loan.periodsPerYear, loan.payment});
  apr.aprPercent = SoundApr(ReportedApr(apr.searchRate, loan.balloonPayment, loan.annualRate),
                            loan.netAmount, payments, loan.periodsPerYear);
  apr.over = std::fabs(apr.aprPercent) >= kAprLimit;
  return apr;
}

LoanSummaryFigures SummaryOf(const SolvedLoan& loan, const ClosingPayment& closing,
                             const ScheduledPayments& payments) {
  LoanSummaryFigures s;
  const LoanApr apr = AprOf(loan, payments);
  s.searchRate = apr.searchRate;
  s.aprPercent = apr.aprPercent;
  s.aprOver = apr.over;
  s.financeCharges = loan.schedule.financeCharges;
  s.totalOfPayments = loan.amountFinanced + s.financeCharges;
  s.balloon = closing.balloon;
  s.equalPayments = closing.equalPayments;
  s.lastPayment = closing.amount;
  return s;
}

}  // namespace

ScheduledPayments PaymentsOf(const SolvedLoan& loan) {
  return PaymentsClosingWith(ClosingPaymentOf(loan), loan);
}

LoanSummaryFigures SummarizeLoan(const SolvedLoan& loan) {
  const ClosingPayment closing = ClosingPaymentOf(loan);
  return SummaryOf(loan, closing, PaymentsClosingWith(closing, loan));
}

LoanUnknowns UnknownsOf(const LoanTerms& terms) {
  return LoanUnknowns{terms.amount.value_or(0) == 0,
                      static_cast<float>(terms.rate.value_or(0)) == 0.0f, !terms.years.has_value()};
}

namespace {

// The checks of the figures in the entry's order, up to and including `last`, each figure taken
// into the loan as it passes.
std::optional<LoanRefusal> CheckFigures(const LoanTerms& terms, LoanField last, SolvedLoan& loan) {
  using Reason = LoanRefusal::Reason;
  const auto past = [last](LoanField field) { return field > last; };
  loan.frequency = terms.frequency;
  loan.periodsPerYear = FrequencyInfo(terms.frequency).periodsPerYear;
  const int16_t perYear = loan.periodsPerYear;
  const LoanUnknowns unknowns = UnknownsOf(terms);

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
      return Refuse(LoanField::Points, Reason::OutOfRange, "the points must be from 0 to 35");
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
  loan.annualRate = static_cast<float>(terms.rate.value_or(0));
  if (unknowns.rate) {
    if (unknowns.amount) return TooManyUnknowns(LoanField::Rate);
  } else {
    if (loan.annualRate > kLargestAnnualRate) {
      return Refuse(LoanField::Rate, Reason::OutOfRange, "the rate must be 35 or less");
    }
    if (!AnnualRateAllowed(loan.annualRate)) {
      return Refuse(LoanField::Rate, Reason::OutOfRange, "the rate must not be negative");
    }
    loan.periodicRate = PeriodicRateOf(static_cast<double>(loan.annualRate), perYear);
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
      return Refuse(LoanField::Term, Reason::OutOfRange,
                    "the term must be from 0.0192 to 50 years and from 1 to 2600 payments");
    }
  }
  if (past(LoanField::Balloon)) return std::nullopt;

  // The balloon: only a loan of three known figures has one.
  if (unknowns.Count() == 0) {
    loan.balloonPayment = terms.balloon.value_or(0);
    if (loan.balloonPayment > loan.amountFinanced) {
      return Refuse(LoanField::Balloon, Reason::OutOfRange,
                    "the balloon must not be more than the amount financed");
    }
  } else if (terms.balloon.value_or(0) != 0) {
    return Refuse(LoanField::Balloon, Reason::OutOfRange,
                  "a balloon needs the amount, the rate and the term");
  }
  return std::nullopt;
}

}  // namespace

std::optional<LoanRefusal> RefusalOfFiguresUpTo(const LoanTerms& terms, LoanField field) {
  SolvedLoan loan;
  return CheckFigures(terms, field, loan);
}

Result<SolvedLoan, LoanRefusal> SolveLoan(const LoanTerms& terms) {
  SolvedLoan loan;
  if (auto refusal = CheckFigures(terms, LoanField::Balloon, loan)) return *refusal;
  const LoanUnknowns unknowns = UnknownsOf(terms);
  const bool amountUnknown = unknowns.amount, rateUnknown = unknowns.rate,
             termUnknown = unknowns.term;
  const int16_t perYear = loan.periodsPerYear;

  if (!amountUnknown && !rateUnknown && !termUnknown) {
    // All three known: the payment that repays the loan.
    loan.solved = SolvedFigure::Payment;
    loan.payment = SolvePayment(loan.amountFinanced, loan.periodicRate, loan.paymentCount,
                                loan.balloonPayment);
    loan.enteredPayment = terms.payment.value_or(0);
    loan.actualPaymentDiffers = loan.enteredPayment != 0 && loan.enteredPayment != loan.payment;
  } else {
    // One unknown: the payment is required.
    const double perPayment = loan.paymentCount > 0 ? loan.amountFinanced / loan.paymentCount : 0.0;
    if (!terms.payment) {
      if (amountUnknown || termUnknown) return TooManyUnknowns(LoanField::Payment);
      return BelowMinimum(LoanField::Payment,
                          EvenShareMinimum(loan.amountFinanced, loan.paymentCount));
    }
    loan.enteredPayment = *terms.payment;
    if (!termUnknown && perPayment > loan.enteredPayment) {
      return BelowMinimum(LoanField::Payment,
                          EvenShareMinimum(loan.amountFinanced, loan.paymentCount));
    }
    if (rateUnknown) {
      loan.solved = SolvedFigure::Rate;
      auto rate =
          SolveRateFigure(loan.amountFinanced, loan.paymentCount, perYear, loan.enteredPayment);
      if (!rate) return rate.error();
      loan.searchedRate = rate->searchRate;
      loan.annualRate = rate->annualRate;
      loan.periodicRate = rate->periodicRate;
      loan.payment = loan.enteredPayment;
    } else {
      // The amount and the term are solved from the payment held in single precision.
      loan.payment = static_cast<double>(static_cast<float>(loan.enteredPayment));
      if (amountUnknown) {
        loan.solved = SolvedFigure::Amount;
        auto amount = SolveAmountFigure(loan.payment, loan.periodicRate, loan.paymentCount, 0);
        if (!amount) return amount.error();
        loan.amountFinanced = *amount;
        loan.netAmount = loan.amountFinanced;
      } else {
        loan.solved = SolvedFigure::Term;
        auto count = SolveTermFigure(loan.payment, loan.periodicRate, loan.amountFinanced, 0);
        if (!count) return count.error();
        loan.paymentCount = *count;
      }
    }
  }

  LoanSchedule scheduled =
      BuildLoanSchedule(loan.amountFinanced, loan.periodicRate, loan.payment, loan.paymentCount,
                        loan.balloonPayment, loan.solved == SolvedFigure::Payment);
  loan.payment = scheduled.payment;
  loan.paymentCount = scheduled.paymentCount;
  loan.schedule = std::move(scheduled.schedule);
  const ClosingPayment closing = ClosingPaymentOf(loan);
  loan.payments = PaymentsClosingWith(closing, loan);
  loan.summary = SummaryOf(loan, closing, loan.payments);
  return loan;
}

}  // namespace qm

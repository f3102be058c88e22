#include "finance/extra_payments.h"

#include <algorithm>
#include <string>

#include "finance/loan_terms.h"
#include "format/cents.h"
#include "format/cp437.h"
#include "format/number_text.h"

namespace qm {

namespace {

// The extra due with payment number k.
double ExtraDue(const ExtraPayments& extras, int k) {
  // Recurring and one-off amounts add up, as do several one-offs with the same number: 100 from
  // payment 3 and a one-off of 50 at payment 3 give 150 there.
  double extra = k >= extras.recurringFrom ? extras.recurring : 0;
  for (const ExtraPayments::OneOff& one : extras.oneOffs) {
    if (one.payment == k) extra += one.amount;
  }
  return RoundToCents(extra);
}

std::string Plain(double amount) {
  return std::string(TrimBlanks(NumberText(amount)));
}

}  // namespace

// One-offs of 0 count as nothing, so a list with entries can still be empty in this sense.
bool ExtraPayments::Empty() const {
  if (recurring != 0) return false;
  return std::all_of(oneOffs.begin(), oneOffs.end(),
                     [](const OneOff& one) { return one.amount == 0; });
}

Status CheckExtras(const SolvedLoan& loan, const ExtraPayments& extras) {
  const int count = loan.paymentCount;
  if (!(extras.recurring >= 0)) return Failure{std::string(kNegativeExtraRule)};
  if (!(extras.recurring <= kLargestAmount)) {
    return Failure{"an extra payment must be at most " + std::string(kLargestAmountText)};
  }
  if (extras.recurringFrom < 1 || extras.recurringFrom > count) {
    return Failure{"the loan has no payment " + std::to_string(extras.recurringFrom) +
                   ": its payments are numbered 1 to " + std::to_string(count)};
  }
  for (const ExtraPayments::OneOff& one : extras.oneOffs) {
    if (!(one.amount >= 0)) {
      return Failure{"the extra payment " + Plain(one.amount) + " must not be negative"};
    }
    if (!(one.amount <= kLargestAmount)) {
      return Failure{"the extra payment " + Plain(one.amount) + " must be at most " +
                     std::string(kLargestAmountText)};
    }
    if (one.payment < 1 || one.payment > count) {
      return Failure{"the loan has no payment " + std::to_string(one.payment) +
                     ": its payments are numbered 1 to " + std::to_string(count)};
    }
  }
  return Succeeded();
}

Result<LoanWithExtras> PayWithExtras(const SolvedLoan& loan, const ExtraPayments& extras,
                                     const LoanCalendar& calendar) {
  if (Status checked = CheckExtras(loan, extras); !checked) return checked.error();
  const std::vector<AmortizationRow>& own = loan.schedule.rows;
  const int count = std::min<int>(loan.paymentCount, static_cast<int>(own.size()) - 1);
  LoanWithExtras paid;
  paid.rows.reserve(static_cast<size_t>(std::max(count, 0)));
  double balance = own.empty() ? 0 : own[0].balance;
  for (int k = 1; k <= count; ++k) {
    const double extra = ExtraDue(extras, k);
    ExtraPaymentRow row;
    if (extra == 0 && balance == own[static_cast<size_t>(k - 1)].balance) {
      // Nothing paid beyond the loan's own payments so far: its own row, as its schedule has it.
      const AmortizationRow& same = own[static_cast<size_t>(k)];
      row.principal = same.principal;
      row.interest = same.interest;
      row.balance = same.balance;
      row.payment = RoundToCents(same.principal + same.interest);
      if (k == count) {
        // The final payment, or the balloon due with the last payment, clears what is left.
        row.payment = RoundToCents(row.payment + same.balance);
        row.principal = RoundToCents(row.principal + same.balance);
        row.balance = 0;
        // Paid in advance, the balloon falls a period later, with that period's interest.
        if (loan.inAdvance && loan.summary.balloon) {
          const double late = RoundToCents(loan.summary.lastPayment - same.balance);
          row.payment = RoundToCents(row.payment + late);
          row.interest = RoundToCents(row.interest + late);
        }
      }
    } else {
      // The terms in force at the payment: the run's of a loan whose terms change.
      const TermsSegment* terms = SegmentAt(loan.segments, k);
      const double rate =
          terms != nullptr ? terms->periodicRateFraction : loan.periodicRateFraction;
      // Paid in advance, the first payment falls before any interest.
      row.interest = loan.inAdvance && k == 1 ? 0 : RoundToCents(balance * rate);
      // An odd first period's interest, and the first payment that carries it.
      const bool oddFirst = k == 1 && loan.oddFirstPeriod.has_value();
      if (oddFirst) row.interest = own[1].interest;
      // And a balloon paid in advance a period after the last payment, with that period's
      // interest on what the payment leaves.
      if (loan.inAdvance && loan.summary.balloon && k == count) {
        const double left = RoundToCents(balance + row.interest - loan.payment);
        if (left > 0) {
          row.interest = RoundToCents(row.interest + RoundToCents(left * rate));
        }
      }
      const double owed = RoundToCents(balance + row.interest);
      // The regular part: the loan's payment, or all that is owed at its last period.
      const double regular = k == count         ? owed
                             : oddFirst         ? loan.oddFirstPeriod->firstPayment
                             : terms != nullptr ? terms->payment
                                                : loan.payment;
      row.extra = extra;
      row.payment = RoundToCents(regular + extra);
      if (row.payment >= owed) {
        // This payment clears the loan: what is owed, the extra taking what the payment leaves.
        row.payment = owed;
        row.extra = RoundToCents(std::max(0.0, owed - std::min(regular, owed)));
        row.principal = balance;
        row.balance = 0;
      } else {
        row.principal = RoundToCents(row.payment - row.interest);
        row.balance = RoundToCents(balance - row.principal);
      }
    }
    balance = row.balance;
    paid.interestPaid = RoundToCents(paid.interestPaid + row.interest);
    paid.totalPaid = RoundToCents(paid.totalPaid + row.payment);
    paid.rows.push_back(row);
    if (balance <= 0) break;
  }
  paid.paymentCount = static_cast<int16_t>(paid.rows.size());
  // Paid in advance, a balloon's last period of interest is the loan's beside its rows'.
  const double charges =
      loan.inAdvance ? loan.summary.financeCharges : loan.schedule.financeCharges;
  paid.interestSaved = RoundToCents(charges - paid.interestPaid);
  if (paid.paymentCount > 0) {
    paid.lastPaymentDate = DateOfPayment(calendar, paid.paymentCount).due;
  }
  return paid;
}

}  // namespace qm

#include "finance/disclosure.h"

#include <algorithm>

#include "finance/scheduled_payments.h"
#include "format/cents.h"

namespace qm {

double RegZAmountFinanced(const SolvedLoan& loan) {
  // The odd days' interest collected at the loan date is the only finance charge prepaid (a
  // credit, for a short first period).
  return loan.oddFirstPeriod ? RoundToCents(loan.netAmount - loan.oddFirstPeriod->prepaidInterest)
                             : loan.netAmount;
}

LoanDisclosure DiscloseLoan(const SolvedLoan& loan, const LoanCalendar& calendar) {
  LoanDisclosure disclosure;
  disclosure.aprPercent = loan.summary.aprPercent;
  disclosure.aprOver = loan.summary.aprOver;
  disclosure.amountFinanced = RegZAmountFinanced(loan);
  disclosure.totalOfPayments = loan.summary.totalOfPayments;
  disclosure.financeCharge = RoundToCents(disclosure.totalOfPayments - disclosure.amountFinanced);
  disclosure.inAdvance = loan.inAdvance;
  // Paid in advance, payment number n falls at period n - 1; the balloon at the last period's end.
  const int numberOfPeriod = loan.inAdvance ? 1 : 0;

  std::vector<PaymentRun> runs = loan.payments.runs;
  std::stable_sort(runs.begin(), runs.end(), [](const PaymentRun& a, const PaymentRun& b) {
    return a.firstPeriod < b.firstPeriod;
  });
  int lastNumber = 0;  // the last payment number the groups so far cover
  for (const PaymentRun& run : runs) {
    // A payment of nothing is no payment the borrower makes.
    if (run.count <= 0 || run.amount == 0) continue;
    const int first = run.firstPeriod + numberOfPeriod;
    const bool balloonInAdvance =
        loan.inAdvance && loan.summary.balloon && run.firstPeriod == loan.paymentCount;
    const int last = first + run.count - 1;
    std::vector<DisclosedPayments>& groups = disclosure.schedule;
    if (!groups.empty() && !groups.back().balloon && !balloonInAdvance && first == lastNumber + 1 &&
        groups.back().amount == run.amount) {
      groups.back().count += run.count;
    } else {
      DisclosedPayments group;
      group.firstNumber = first;
      group.count = run.count;
      group.amount = run.amount;
      // A payment due with one already listed is the balloon that falls with it.
      group.balloon = first <= lastNumber || balloonInAdvance;
      group.firstDue = DateOfPayment(calendar, first).due;
      groups.push_back(group);
    }
    lastNumber = std::max(lastNumber, last);
  }
  return disclosure;
}

}  // namespace qm

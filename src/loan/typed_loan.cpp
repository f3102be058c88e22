/*
 * Turns the entry's texts into LoanTerms, leaving unknown figures unset; PaymentFieldTerms takes
 * the result of TypedLoanTerms and adds only the flag to solve from the payment.
 */
#include "loan/typed_loan.h"

#include "format/number_text.h"

namespace qm {

LoanTerms TypedLoanTerms(const LoanWorksheet& w) {
  LoanTerms terms;
  terms.frequency = w.frequency;
  if (!w.amountUnknown) terms.amount = NumberValue(w.amountText);
  terms.points = NumberValue(w.pointsText);
  terms.fees = NumberValue(w.feesText);
  if (!w.rateUnknown) terms.rate = NumberValue(w.rateText);
  if (!w.termUnknown && !w.termText.empty()) terms.years = NumberValue(w.termText);
  // Zero means no count was solved; a positive one can accompany years from the typed term.
  if (w.solvedPaymentCount > 0) terms.solvedCount = w.solvedPaymentCount;
  terms.balloon = NumberValue(w.balloonText);
  if (w.paymentEntered) terms.payment = NumberValue(w.paymentText);
  return terms;
}

LoanTerms PaymentFieldTerms(const LoanWorksheet& w) {
  LoanTerms terms = TypedLoanTerms(w);
  terms.solveFromPayment = true;
  return terms;
}

}  // namespace qm

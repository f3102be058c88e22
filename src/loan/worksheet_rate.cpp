/*
 * Feeds the worksheet's payment terms into one APR search and stores its inputs and results back
 * there.
 */
#include "loan/worksheet_rate.h"

#include "finance/loan_solution.h"

namespace qm {

void SearchWorksheetRate(LoanWorksheet& w, const std::vector<AmortizationRow>& rows,
                         double principal) {
  // Rounded to single precision, while the search below uses the full double.
  w.searchPrincipal = static_cast<float>(principal);
  w.searchPaymentCount = w.paymentCount;
  const LoanApr apr = AprOfLoan(principal, w.payment, w.paymentCount, w.periodsPerYear,
                                w.balloonPayment, w.annualRate, rows);
  w.searchRate = apr.searchRate;
  w.aprPercent = apr.aprPercent;
}

}  // namespace qm

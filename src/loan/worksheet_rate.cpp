#include "loan/worksheet_rate.h"

#include "finance/rate_search.h"

namespace qm {

void SearchWorksheetRate(LoanWorksheet& w, double principal) {
  w.searchPrincipal = static_cast<float>(principal);
  w.searchPaymentCount = w.paymentCount;
  w.searchRate =
      SearchAnnualRate({w.searchPrincipal, w.searchPaymentCount, w.periodsPerYear, w.payment});
  w.aprPercent = ReportedApr(w.searchRate, w.balloonPayment, w.annualRate);
}

}  // namespace qm

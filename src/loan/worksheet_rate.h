#pragma once

#include <vector>

#include "app/worksheet.h"
#include "finance/amortization.h"

namespace qm {

// Searches the annual rate at which principal is repaid by the worksheet's payments, and keeps
// what was searched (searchPrincipal, searchPaymentCount), the rate (searchRate) and the APR of
// the payments the schedule rows hold (aprPercent), as the summary shows it.
void SearchWorksheetRate(LoanWorksheet& w, const std::vector<AmortizationRow>& rows,
                         double principal);

}  // namespace qm

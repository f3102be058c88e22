#pragma once

#include "app/worksheet.h"

namespace qm {

// Searches the annual rate at which principal is repaid by the worksheet's payments, and keeps
// what was searched (searchPrincipal, searchPaymentCount), the rate (searchRate) and the APR it
// reports (aprPercent).
void SearchWorksheetRate(LoanWorksheet& w, double principal);

}  // namespace qm

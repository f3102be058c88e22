// A loan's schedule as CSV and JSON export it: rows in whole cents that add up to the summary.
#pragma once

#include <cstdint>

#include "finance/loan_solution.h"
#include "format/cents.h"  // CentsOf, for the rows' amounts

namespace qm {

// One row of a loan's schedule as CSV and JSON give it, in whole cents. The rows reconcile: each
// carries what is paid at its period, the last one being the final payment (or the payment with
// the balloon it closes) and leaving a balance of 0, so that the principal column adds up to the
// amount financed, the payments to the total of payments and the interest to the finance charge.
// The screens and the printed report show the schedule's own rows, where the last balance is what
// the final payment clears.
struct ExportedRow {
  int number = 0;
  int64_t payment = 0;
  int64_t principal = 0;
  int64_t interest = 0;
  int64_t balance = 0;
};

// Row `number`, from 1 to the loan's payment count.
ExportedRow ExportedRowOf(const SolvedLoan& loan, int number);

}  // namespace qm

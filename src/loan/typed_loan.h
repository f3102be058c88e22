// The entry's texts turned into the engine's loan terms.
#pragma once

#include "app/worksheet.h"
#include "finance/loan_solution.h"

namespace qm {

// The loan's terms as the entry fields hold them: each figure read from its text, the amount,
// the rate and the term left out where the entry took them as unknown, the count a payment set
// over the typed term, and the payment only once its field was left with a figure in this entry.
LoanTerms TypedLoanTerms(const LoanWorksheet& w);
// The same terms as the payment field leaves them: its payment, required, solves the figure
// left unknown, or the number of payments when none is.
LoanTerms PaymentFieldTerms(const LoanWorksheet& w);

}  // namespace qm

// Loan terms as the engine's tests write them: a frequency and the figures given, the others
// left unknown.
#pragma once

#include <optional>

#include "finance/loan_solution.h"

namespace qm {

// The terms of a loan of these figures; zeroRateKnown says that a rate of 0 is interest-free
// (the command line's reading) rather than unknown (the entry screen's).
LoanTerms LoanTermsOf(Frequency frequency, std::optional<double> amount, std::optional<double> rate,
                      std::optional<double> years, std::optional<double> payment = std::nullopt,
                      bool zeroRateKnown = false);

}  // namespace qm

/*
 * Builds a LoanTerms from separate figures by plain assignment, so a figure passed as nullopt
 * stays unknown and nothing is checked or derived.
 */
#include "support/loan_terms.h"

namespace qm {

LoanTerms LoanTermsOf(Frequency frequency, std::optional<double> amount, std::optional<double> rate,
                      std::optional<double> years, std::optional<double> payment,
                      bool zeroRateKnown) {
  LoanTerms terms;
  terms.frequency = frequency;
  terms.amount = amount;
  terms.rate = rate;
  terms.years = years;
  terms.payment = payment;
  terms.zeroRateKnown = zeroRateKnown;
  return terms;
}

}  // namespace qm

// The loan command's terms that change over the loan: the interest-only count and the rate steps
// read from their options (or a batch's columns) into the engine's terms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_options.h"
#include "finance/changing_terms.h"
#include "format/result.h"

namespace qm {

// What a refusal of a changing term calls its option: the command line's, or a batch's columns.
struct ChangingTermsNames {
  std::string_view interestOnly = "--interest-only", rateFrom = "--rate-from";
};
inline constexpr ChangingTermsNames kChangingTermsColumnNames{"interest_only", "rate_from"};

// The changing terms as read: the interest-only count, and each rate step with its text as given
// (K=R), in the order given.
struct GivenChangingTerms {
  std::optional<int16_t> interestOnlyCount;
  std::vector<RateStep> rateSteps;
  std::vector<std::string> stepTexts;
};

// The count is a whole number of payments; each --rate-from text is one or more K=R joined by
// ';', K a payment number and R a rate (a trailing '%' allowed). The error names the option.
Result<GivenChangingTerms> ChangingTermsOf(const CommandOptions& options,
                                           const ChangingTermsNames& names = {});

}  // namespace qm

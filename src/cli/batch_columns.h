// A batch's header read into its columns: the loan's options it names, the columns passed
// through into the output, and whether the loans are paid with extras.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "cli/command_options.h"
#include "format/result.h"

namespace qm {

// A column of the header: a loan's option, a column passed through, or one without a name.
struct BatchColumn {
  const CommandOption* option = nullptr;  // a loan column's
  std::string name;                       // its name as errors show it, or a pass-through
                                          // column's as the header writes it
  bool passThrough = false;
};

// What a batch's header says of its rows.
struct BatchLayout {
  std::vector<BatchColumn> columns;
  std::vector<size_t> passThrough;  // the indexes of the passed-through columns
  bool extras = false;              // an extra or extra_from column: what extras do is written
  bool loanDates = false;           // a loan_date column: the loan date's fields are written
  bool steps = false;               // an interest_only or rate_from column: the runs of terms
};

// The layout of a header's names, or why it is refused: a name given twice, a pass-through
// column named like one of the output's, or no loan column at all.
Result<BatchLayout> LayoutOf(const std::vector<std::string_view>& names,
                             const BatchSettings& settings);

}  // namespace qm

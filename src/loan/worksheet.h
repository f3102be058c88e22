#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qm {

// The loan being calculated: which calculation runs, the payment frequency, the first payment
// date and the entry screen's prompt lines.
struct LoanWorksheet {
  int16_t calculationKind = 0;  // 1 specific loan, 2 comparison, 3 depreciation, 0 from the title
  int16_t frequencyIndex = 0;
  std::string frequencyName;    // name of the chosen frequency, e.g. "MONTHLY"
  std::string dueDateText;  // first payment date, mmddyyyy
  std::array<std::string, 8> entryPrompts;
};

}  // namespace qm

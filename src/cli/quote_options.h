// The loan command's quote options: the extra payments they give, and the company details read
// from a configuration file for the HTML quote.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "finance/extra_payments.h"
#include "format/result.h"
#include "report/report_description.h"

namespace qm {

// The extra payments the options give: --extra AMOUNT with every payment from --extra-from K
// (1 when not given) on, and each --extra-at K=AMOUNT once. The error names the option.
struct GivenExtras {
  std::optional<std::string> extra, extraFrom;
  std::vector<std::string> extraAt;
  bool Any() const { return extra || extraFrom || !extraAt.empty(); }
};
Result<ExtraPayments> ExtrasOf(const GivenExtras& given);

// The company's details from a configuration file, read and never written; what is wrong with
// it names the file.
Result<ReportCompany> CompanyOfFile(const std::string& path);

}  // namespace qm

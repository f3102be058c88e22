#pragma once

#include <string>

#include "console/terminal.h"
#include "report/report_description.h"

namespace qm {

struct App;

// The report of the App's current calculation (a depreciation or a loan otherwise) as the
// client details choose it, dated now. The first payment's day, month and year are read from
// the texts of displayDate, and the total of payments is the amount financed plus the finance
// charges.
ReportDescription DescribeReport(const App& app, const LocalTime& now,
                                 const std::string& todayText);

}  // namespace qm

// The printed report of the calculation under way, described for the report's text.
#pragma once

#include <string>

#include "console/terminal.h"
#include "report/report_description.h"

namespace qm {

struct Calculation;
struct Session;

// The report of the calculation (a depreciation or a loan otherwise) as its client details choose
// it, headed by the session's company details and dated now. The first payment's day, month and
// year are read from the texts of displayDate, and the total of payments is the amount financed
// plus the finance charges.
ReportDescription DescribeReport(const Session& session, const Calculation& calculation,
                                 const LocalTime& now, const std::string& todayText);

}  // namespace qm

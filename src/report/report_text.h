// The printed report's lines as pure functions of its description.
#pragma once

#include <string>
#include <vector>

#include "report/report_description.h"

namespace qm {

// The lines of the printed report described, as code page 437 bytes without line endings; a
// page break is a line holding only the form feed. The report runs from the company heading to
// the end of the schedule, or, for a summary only, to the "=" line under the schedule title; the
// form feed that ends a printing run is not included. A monthly loan's due dates run from the
// first payment's month and year, each on the first payment's day or its month's last day.
std::vector<std::string> ReportLines(const ReportDescription& report);

// The report's summary alone: the loan's figures, or the equipment and its depreciation, as
// ReportLines words and aligns them, without the heading or the blank lines around them.
std::vector<std::string> ReportSummaryLines(const ReportDescription& report);

// The report's schedule alone, whatever its kind: the two blank lines, the schedule title with
// todayText, the column heading and every row with its calendar-year lines, with no page breaks.
std::vector<std::string> ReportScheduleLines(const ReportDescription& report);

}  // namespace qm

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/terminal.h"

namespace qm {

struct App;

// The lines of one printed report of the current calculation (a depreciation when
// calculationKind is 3, a loan otherwise), as code page 437 bytes without line endings; a page
// break is a line holding only the form feed. The report runs from the company heading to the
// end of the schedule, or, for a summary only (reportKind not 0), to the "=" line under the
// schedule title; the form feed that ends a printing run is not included.
//
// Like the printing run it stands for, it first reads firstPaymentDay, firstPaymentMonth and
// firstPaymentYear again from the texts of displayDate, sets totalOfPayments to amountFinanced
// plus financeCharges, and then advances firstPaymentMonth and firstPaymentYear as the
// calendar of the schedule's due dates.
std::vector<std::string> ReportLines(App& app);

// The calendar year in which payment number `payment` of a loan falls when the loan is made on
// `today` and its payments come one period apart, the first one period after today: 7 days
// apart for 52 payments a year, 14 days for 26, half a month for 24 (the 1st to the 15th of a
// month being its first half), a month for 12 and a year for 1. Any other frequency steps
// 365.25 / periodsPerYear days.
int CalendarYearOfPayment(const LocalTime& today, int periodsPerYear, int payment);

}  // namespace qm

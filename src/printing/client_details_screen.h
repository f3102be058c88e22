// The client details screen that comes before a printed report.
#pragma once

#include "app/next.h"

namespace qm {

struct App;

// Who the report is prepared for: the client's name, street and city line, for a depreciation
// the equipment and its serial number, the first payment date of a monthly loan or the purchase
// date of a depreciation, then the choice of a summary-only report (S) or the table and summary
// (T). Up goes back a field, Esc leaves for the report menu or the depreciation display. The
// texts are kept for the next report. S and T go on to the printing run.
Next RunClientDetails(App& app);

}  // namespace qm

#pragma once

#include "app/next.h"

namespace qm {

struct App;

// Prints the report of the current calculation as client details and reportKind say: the
// printer prompt (Enter prints, Esc leaves for the fresh main menu), the printing notice, the
// report sent to app.printerSetting and the question whether to print another copy (N leaves
// for the report menu or the depreciation display). When the printer fails, the reason is shown
// and the operator may try again from the printer prompt or give up; nothing is lost.
// A request to end the program while the report is sent stops the printer and throws
// QuitRequest.
Next RunPrintReport(App& app);

// Back to the report menu of a loan or the depreciation display, with the depreciation's heading
// on row 2 again.
Next ReturnToTables(App& app);

}  // namespace qm

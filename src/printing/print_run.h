// The printing run: the printer prompt, the report sent, another copy, and failures shown.
#pragma once

#include <string>

#include "app/next.h"
#include "app/worksheet.h"

namespace qm {

struct Calculation;
struct Display;
struct Session;

// Prints the report of the calculation as its client details and reportKind say: the printer
// prompt (Enter prints, Esc leaves for the fresh main menu), the printing notice, the report sent
// to the session's printerSetting and the question whether to print another copy (N leaves for
// the report menu or the depreciation display). When the printer fails, the reason is shown and
// the operator may try again from the printer prompt or give up; nothing is lost. A request to
// end the program, while the report is sent or at any question, returns Next::Exit (the printer
// stopped).
Next RunPrintReport(Session& session, const Calculation& calculation);

// Back to the report menu of a loan or the depreciation display of a calculation of the kind,
// with the depreciation's heading on row 2 again.
Next ReturnToTables(Display& display, CalculationKind kind, const std::string& depreciationHeading);

}  // namespace qm

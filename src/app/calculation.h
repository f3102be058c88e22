// The calculation under way: the typed worksheet, the engine's solved loan or depreciation
// and the client details, kept from one screen to the next.
#pragma once

#include <string>

#include "app/client_details.h"
#include "app/depreciation_figures.h"
#include "app/worksheet.h"
#include "finance/calendar.h"
#include "finance/loan_solution.h"

namespace qm {

// The figures of the calculation under way: what was typed and solved, and the client a report is
// printed for. They stay until the next calculation overwrites them, so
// fields reopen with what was typed last time and a report reads what the screens showed.
struct Calculation {
  LoanWorksheet worksheet;
  // The loan as the engine solved it from what was typed, and the date its first payment is due
  // (a monthly loan's; the client details may change it before printing).
  SolvedLoan loan;
  CalendarDate firstPayment;
  DepreciationFigures depreciation;
  ClientDetails client;
  // The word the frequency list put after each line (" payments" or " depreciation"), which
  // the entry screen's heading repeats.
  std::string frequencySuffix;
};

}  // namespace qm

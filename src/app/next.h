// The screens' destinations: each screen returns the Next one for the program loop to run.
#pragma once

namespace qm {

// Where the program goes when a screen ends. The program loop calls the screen named by the
// last one, so the call stack stays one screen deep.
enum class Next {
  TitleScreen,        // the title texts and the wait on them (the screen is already set up)
  FreshMainMenu,      // today's date into the first payment date, then the returning menu
  ReturningMainMenu,  // the menu list
  Dispatch,           // runs the current menu choice
  Exit,

  // The specific loan
  StartSpecificLoan,  // the frequency choice, then the entry screen
  ReenterFigures,     // the entry screen again with the same frequency
  BuildTables,        // "BUILDING THE TABLES" and the schedule of the current calculation
  AfterTables,        // the report menu of a loan, or the schedule of a depreciation
  LoanSummary,        // the summary screen
  Schedule,           // the scrollable schedule, from its first row
  PayoffTable,        // the payoff table
  ClientDetails,      // the client details before printing
  PrintReport,        // the printer prompt, the printing and the question for another copy

  LoanComparison,  // "Compare different loan values"
  Depreciation,    // "Determine depreciation values"
  CompanySetup,    // Alt+S on the main menu
};

}  // namespace qm

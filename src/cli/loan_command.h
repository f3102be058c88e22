#pragma once

#include <string>
#include <string_view>

#include "cli/command_line.h"
#include "cli/command_options.h"
#include "finance/calendar.h"
#include "finance/loan_solution.h"
#include "format/result.h"

namespace qm {

// The loan the options give, solved as the entry screen solves it. A refusal names the figure
// as prefix + its name ("--rate 40: ..." with prefix "--", "rate 40: ..." with none).
Result<SolvedLoan> SolveGivenLoan(const CommandOptions& options, std::string_view prefix);

// The summary's CSV header and one loan's summary row (without the line end).
extern const std::string_view kLoanSummaryHeader;
void AppendLoanSummaryCsv(std::string& out, const SolvedLoan& loan);
// One loan as a JSON object: its inputs, the solved figure and the summary.
void AppendLoanJson(std::string& out, const CommandOptions& inputs, const SolvedLoan& loan);

CommandOutcome RunLoan(const CommandOptions& options, const CalendarDate& today);
CommandOutcome RunDepreciation(const CommandOptions& options, const CalendarDate& today);
CommandOutcome RunCompare(const CommandOptions& options);

// mm-dd-yyyy.
std::string DateText(int month, int day, int year);

}  // namespace qm

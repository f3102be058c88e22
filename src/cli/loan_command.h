#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "cli/command_line.h"
#include "cli/command_options.h"
#include "cli/output_record.h"
#include "finance/calendar.h"
#include "finance/loan_solution.h"
#include "format/result.h"

namespace qm {

// The loan the options give, solved as the entry screen solves it. A refusal names the figure
// as prefix + its name ("--rate 40: ..." with prefix "--", "rate 40: ..." with none).
Result<SolvedLoan> SolveGivenLoan(const CommandOptions& options, std::string_view prefix);

// The loan figures of the options as typed, nothing for one not given: a loan's JSON inputs.
// The values point into the options' texts.
std::array<OutputField, 7> InputFields(const CommandOptions& options);
// A solved loan's summary: its CSV columns, and in JSON also the inputs it was solved from (the
// fields of InputFields, which must outlive the list) and whether the actual payment differs
// from the one typed.
std::array<OutputField, 17> SummaryFields(const SolvedLoan& loan,
                                          std::span<const OutputField> inputs = {});

CommandOutcome RunLoan(const CommandOptions& options, const CalendarDate& today);
CommandOutcome RunDepreciation(const CommandOptions& options, const CalendarDate& today);
CommandOutcome RunCompare(const CommandOptions& options);

// mm-dd-yyyy.
std::string DateText(int month, int day, int year);

}  // namespace qm

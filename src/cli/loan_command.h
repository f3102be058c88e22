// The loan, depreciation and compare commands run on their options: solved through the engine
// and written as text, CSV, JSON or HTML.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/command_options.h"
#include "cli/quote_options.h"
#include "finance/calendar.h"
#include "finance/extra_payments.h"
#include "finance/loan_solution.h"
#include "format/result.h"

namespace qm {

// What a command printed: its exit status (0; 2 for bad input, with nothing on out) and its
// standard output and standard error texts.
struct CommandOutcome {
  int status = 0;
  std::string out;
  std::string err;
  std::optional<FailureKind> failure;  // what went wrong, when something did
};

// The loan the options give, solved as the entry screen solves it, a rate of 0 being an
// interest-free loan. A refusal names the figure as prefix + its name ("--rate 40: ..." with
// prefix "--", "rate 40: ..." with none); the figures in it are plain numbers.
Result<SolvedLoan> SolveGivenLoan(const CommandOptions& options, std::string_view prefix,
                                  ScheduleRows kept = ScheduleRows::All);
// The same in two steps (StartSolvingLoan's): a batch makes the walks left of many loans at once.
Result<LoanInSolving> StartGivenLoan(const CommandOptions& options, std::string_view prefix,
                                     ScheduleRows kept);

// A monthly loan's first payment: the one given or today; nothing for any other loan. A refusal
// when the last due date would fall after the last year a date can have.
Result<std::optional<CalendarDate>> FirstPaymentOf(const SolvedLoan& loan,
                                                   const CommandOptions& options,
                                                   const CalendarDate& today,
                                                   std::string_view prefix);
// The due date of payment `number` of a monthly loan first due on firstPayment.
std::optional<CalendarDate> DueDateOf(const SolvedLoan& loan,
                                      const std::optional<CalendarDate>& firstPayment, int number);

CommandOutcome RunLoan(const CommandOptions& options, const CalendarDate& today);
CommandOutcome RunDepreciation(const CommandOptions& options, const CalendarDate& today);
CommandOutcome RunCompare(const CommandOptions& options);
// The APR of the flows the options name; input is standard input's text, read for --flows -.
CommandOutcome RunApr(const CommandOptions& options, std::string_view input);

// The loan paid with the extras the options give (nothing when they give none), or the option
// that cannot be paid, by the given names: each part is checked against the loan by the engine.
Result<std::optional<LoanWithExtras>> ExtrasOfLoan(const CommandOptions& options,
                                                   const SolvedLoan& loan,
                                                   const LoanCalendar& calendar,
                                                   const ExtraOptionNames& names = {});

}  // namespace qm

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_options.h"
#include "finance/calendar.h"

namespace qm {

// What a command printed: its exit status (0; 2 for bad input, with nothing on out) and its
// standard output and standard error texts.
struct CommandOutcome {
  int status = 0;
  std::string out;
  std::string err;
};

// Runs `loan`, `depreciation` or `compare` with the options after the command's name. input is
// standard input (a batch's loans); today dates the schedule and is a monthly loan's first
// payment unless one is given.
CommandOutcome RunCommand(CommandKind kind, const std::vector<std::string>& options,
                          std::string_view input, const CalendarDate& today);

// The batch: one loan per CSV row of input after the header, one summary or error per loan.
CommandOutcome RunLoanBatch(std::string_view input, OutputFormat format);

// The command line of the program when its first argument names a command: runs it on the real
// standard input and output, with no terminal and no files, and gives the exit status. Nothing
// when the arguments name no command.
std::optional<int> RunCommandLine(const std::vector<std::string>& arguments);

}  // namespace qm

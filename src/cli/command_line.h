// How the program's arguments are read: the screens, help, version or a command, or a refusal.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "cli/command_options.h"
#include "cli/loan_command.h"
#include "finance/calendar.h"

namespace qm {

// What the arguments of the program ask for. Only no arguments, or arguments that all carry a
// display switch (/M or /B, anywhere in them and in any case), start the screens; -h, --help,
// -V and --version before a command's name print; "help" prints the help of the command after
// it; a command's name runs it with the arguments after it; "--" ends the options, the command's
// name following it. Anything else is refused with the reason.
struct CommandLine {
  enum class Action { Screens, Help, Version, Command, Refuse };
  Action action = Action::Screens;
  std::optional<CommandKind> kind;  // the command run, or the one whose help is asked
  std::vector<std::string> options;
  std::string refusal;  // one line, without "quillmaster: "
};
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// Runs `loan`, `depreciation` or `compare` with the options after the command's name. input is
// a batch's loans (whatever file the options name); today dates the schedule and is a monthly
// loan's first payment unless one is given.
CommandOutcome RunCommand(CommandKind kind, const std::vector<std::string>& options,
                          std::string_view input, const CalendarDate& today);

// A batch of the input text, on as many threads as the settings say: its output, the counts
// on standard error, the status (0 when every row was answered, 3 when some were refused, 2
// when the header is refused).
CommandOutcome RunLoanBatch(std::string_view input, const BatchSettings& settings);

// The program's command line, when it is not the screens': prints the help, the version or a
// command's calculation on the real standard input and output, with no terminal and no files
// but a batch's input, and gives the exit status. Nothing when the arguments start the screens.
std::optional<int> RunCommandLine(const std::vector<std::string>& arguments,
                                  std::string_view versionText);

}  // namespace qm

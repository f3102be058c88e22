// The help texts of the program and its commands, and the hints that end a refusal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/command_options.h"

namespace qm {

// The program's usage: how it starts, its options and its commands, with examples.
std::string ProgramHelp();
// A command's options, each with an example, and examples of the whole command.
std::string CommandHelp(CommandKind kind);
// The line that ends every refusal of the command line: where the help is.
std::string HelpHint(std::optional<CommandKind> kind);
// What a command given without options says: what it needs, with an example.
std::string CommandWithoutOptions(CommandKind kind);
// A batch started at a terminal without a file: how to give it its loans.
std::string BatchUsage();

}  // namespace qm

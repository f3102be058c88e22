// The help texts of the program and its commands, and the hints that end a refusal.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
// A batch's loan columns, named as their options with '_' for '-': "first_payment".
std::vector<std::string> BatchColumnNames();
// Names joined by commas, the last by `last` (" and ").
std::string JoinedNames(const std::vector<std::string>& names, std::string_view last);
// A text wrapped at blanks into lines of at most width, each ending in a line break.
std::string Wrapped(std::string_view text, size_t width);
// A batch started at a terminal without a file: how to give it its loans.
std::string BatchUsage();

}  // namespace qm

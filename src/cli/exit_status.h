// The command line's exit statuses: the one table that maps a failure's kind to its status and
// to the words the help gives it.
#pragma once

#include <string>
#include <string_view>

#include "format/result.h"

namespace qm {

// The status of a command that did all it was asked.
inline constexpr int kDoneStatus = 0;

// The exit status of a failure of this kind; an interruption's is 128 + the signal.
int ExitStatus(FailureKind kind, int signal = 0);

// Whether a failure of this kind is the caller's to mend (a usage error, bad figures): its message
// ends with where the help is.
constexpr bool HintsAtTheHelp(FailureKind kind) {
  return kind == FailureKind::Usage || kind == FailureKind::BadFigures;
}

// The help's paragraph of exit statuses, made from the same table, wrapped within width.
std::string ExitStatusHelp(size_t width);

}  // namespace qm

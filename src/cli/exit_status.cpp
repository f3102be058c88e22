/*
 * Turns a failure's kind into a process exit status and lists those statuses for the help, both
 * from one table. ExitStatus searches the table by kind, and ExitStatusHelp walks it in order and
 * takes the interruption's totals from ExitStatus, so the help and the real statuses agree. Rows
 * that share a status must stay next to each other, because the help joins a row only to the one
 * just before it.
 */
#include "cli/exit_status.h"

#include <csignal>
#include <vector>

#include "cli/help_text.h"

namespace qm {

namespace {

struct ExitStatusRow {
  FailureKind kind;
  int status;  // an interruption's: 128, to which the signal is added
  std::string_view words;
};

// In the order the help lists them; kinds that share a status are listed together.
constexpr ExitStatusRow kExitStatuses[] = {
    {FailureKind::OutputFailed, 1, "the output failed"},
    {FailureKind::InputFailed, 1, "the input failed (a file missing or unreadable)"},
    {FailureKind::Usage, 2, "a usage error"},
    {FailureKind::BadFigures, 2, "bad figures (or a file torn, foreign or too new)"},
    {FailureKind::RefusedRows, 3, "a batch refused some rows"},
    {FailureKind::InaccurateApr, 4, "a disclosed APR is not accurate"},
    {FailureKind::Interrupted, 128, "ended by SIGINT or SIGTERM"},
};

}  // namespace

int ExitStatus(FailureKind kind, int signal) {
  for (const ExitStatusRow& row : kExitStatuses) {
    if (row.kind == kind)
      return kind == FailureKind::Interrupted ? row.status + signal : row.status;
  }
  // A kind with no row in the table still counts as a failure, so it must not yield kDoneStatus.
  return 1;
}

std::string ExitStatusHelp(size_t width) {
  std::string text = "Exit status: " + std::to_string(kDoneStatus) + " done";
  for (size_t i = 0; i < std::size(kExitStatuses); ++i) {
    const ExitStatusRow& row = kExitStatuses[i];
    if (i > 0 && kExitStatuses[i - 1].status == row.status) {
      text.append(" or ").append(row.words);
      continue;
    }
    text += "; ";
    // The signal is added to 128: SIGINT, 2, gives 130 and SIGTERM, 15, gives 143.
    if (row.kind == FailureKind::Interrupted) {
      text += std::to_string(ExitStatus(row.kind, SIGINT)) + " and " +
              std::to_string(ExitStatus(row.kind, SIGTERM));
    } else {
      text += std::to_string(row.status);
    }
    text.append(" ").append(row.words);
  }
  text += ".";
  return Wrapped(text, width);
}

}  // namespace qm

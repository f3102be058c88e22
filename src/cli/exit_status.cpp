#include "cli/exit_status.h"

#include <csignal>
#include <vector>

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
    {FailureKind::Interrupted, 128, "ended by SIGINT or SIGTERM"},
};

}  // namespace

int ExitStatus(FailureKind kind, int signal) {
  for (const ExitStatusRow& row : kExitStatuses) {
    if (row.kind == kind)
      return kind == FailureKind::Interrupted ? row.status + signal : row.status;
  }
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
    if (row.kind == FailureKind::Interrupted) {
      text += std::to_string(ExitStatus(row.kind, SIGINT)) + " and " +
              std::to_string(ExitStatus(row.kind, SIGTERM));
    } else {
      text += std::to_string(row.status);
    }
    text.append(" ").append(row.words);
  }
  text += ".";
  // Wrapped at blanks.
  std::string wrapped;
  std::string line;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view word = std::string_view(text).substr(start, end - start);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      wrapped.append(line).append("\n");
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line.append(word);
    start = end + 1;
  }
  return wrapped.append(line).append("\n");
}

}  // namespace qm

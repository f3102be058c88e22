#include "cli/command_line.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include "cli/command_output.h"
#include "cli/loan_command.h"
#include "cli/output_record.h"

namespace qm {

namespace {

// A batch row may be no longer than this; a longer one is refused, not read.
constexpr size_t kLongestBatchRow = 4096;

struct BatchColumn {
  std::string_view name;
  std::optional<GivenFigure> CommandOptions::*figure;  // nothing for the frequency
};

constexpr BatchColumn kBatchColumns[] = {
    {"frequency", nullptr},
    {"amount", &CommandOptions::amount},
    {"points", &CommandOptions::points},
    {"fees", &CommandOptions::fees},
    {"rate", &CommandOptions::rate},
    {"years", &CommandOptions::years},
    {"balloon", &CommandOptions::balloon},
    {"payment", &CommandOptions::payment},
};

CommandOutcome Refused(const std::string& message) {
  return CommandOutcome{2, {}, "quillmaster: " + message + "\n"};
}

// One batch row's loan, or the reason it cannot be read.
Result<CommandOptions> BatchLoan(const std::vector<const BatchColumn*>& columns,
                                 const std::vector<std::string>& fields) {
  if (fields.size() != columns.size()) {
    return Failure{"the row has " + std::to_string(fields.size()) + " fields and the header " +
                   std::to_string(columns.size())};
  }
  CommandOptions loan;
  for (size_t i = 0; i < columns.size(); ++i) {
    const std::string& text = fields[i];
    if (text.empty()) continue;
    const BatchColumn& column = *columns[i];
    if (column.figure == nullptr) {
      const std::optional<Frequency> frequency = FrequencyNamed(text);
      if (!frequency) {
        return Failure{
            OptionError(column.name, text,
                        "the frequency is monthly, weekly, bi-weekly, semi-monthly or yearly")};
      }
      loan.frequency = *frequency;
      continue;
    }
    loan.*column.figure = ReadFigure(text);
    if (!(loan.*column.figure)) return Failure{OptionError(column.name, text, "not a number")};
  }
  return loan;
}

// A batch row's error column, after the summary's.
constexpr std::string_view kErrorColumn = "error";

// A row that gives no loan: in CSV every summary column empty, then the error.
void AppendBatchError(std::string& out, OutputFormat format,
                      std::span<const OutputField> summaryColumns, const std::string& error) {
  const OutputField errorField[] = {{kErrorColumn, FieldValue::Text(error)}};
  if (format == OutputFormat::Json) {
    AppendJsonObject(out, errorField);
    return;
  }
  AppendCsvEmptyRow(out, summaryColumns);
  out += ',';
  AppendCsvRow(out, errorField);
}

CalendarDate Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// Standard input to its end; false with the reason when it cannot be read.
bool ReadStandardInput(std::string& input, std::string& error) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got > 0) {
      input.append(buffer, static_cast<size_t>(got));
    } else if (got == 0) {
      return true;
    } else if (errno != EINTR) {
      error = std::strerror(errno);
      return false;
    }
  }
}

// Writes all of text to a descriptor; false with errno set when it cannot.
bool WriteAll(int descriptor, std::string_view text) {
  while (!text.empty()) {
    const ssize_t put = write(descriptor, text.data(), text.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(put));
  }
  return true;
}

}  // namespace

CommandOutcome RunLoanBatch(std::string_view input, OutputFormat format) {
  CsvReader reader(input, kLongestBatchRow);
  std::vector<std::string> fields;
  std::string error;
  if (!reader.Next(fields, error)) return Refused("--batch: no loans on standard input");
  if (!error.empty()) return Refused("--batch: the header: " + error);
  std::vector<const BatchColumn*> columns;
  for (const std::string& name : fields) {
    const BatchColumn* found = nullptr;
    for (const BatchColumn& column : kBatchColumns) {
      if (column.name == name) found = &column;
    }
    if (found == nullptr) {
      return Refused("--batch: unknown column \"" + name +
                     "\": the columns are frequency, amount, points, fees, rate, years, balloon "
                     "and payment");
    }
    for (const BatchColumn* seen : columns) {
      if (seen == found) return Refused("--batch: the column " + name + " is given twice");
    }
    columns.push_back(found);
  }

  CommandOutcome outcome;
  std::string& out = outcome.out;
  // The names of the summary's columns: those of any loan's.
  const auto summaryColumns = SummaryFields(SolvedLoan{});
  const OutputField noError[] = {{kErrorColumn, FieldValue()}};
  if (format == OutputFormat::Json) {
    out += "[\n";
  } else {
    AppendCsvHeader(out, summaryColumns);
    out += ',';
    AppendCsvHeader(out, noError);
    out += '\n';
  }
  int loans = 0;
  while (reader.Next(fields, error)) {
    if (format == OutputFormat::Json && loans > 0) out += ",\n";
    ++loans;
    if (!error.empty()) {
      AppendBatchError(out, format, summaryColumns, error);
    } else if (Result<CommandOptions> loan = BatchLoan(columns, fields); !loan) {
      AppendBatchError(out, format, summaryColumns, loan.error().reason);
    } else if (Result<SolvedLoan> solved = SolveGivenLoan(*loan, ""); !solved) {
      AppendBatchError(out, format, summaryColumns, solved.error().reason);
    } else if (format == OutputFormat::Json) {
      const auto inputs = InputFields(*loan);
      AppendJsonObject(out, SummaryFields(*solved, inputs));
    } else {
      AppendCsvRow(out, SummaryFields(*solved));
      out += ',';
      AppendCsvRow(out, noError);
    }
    if (format == OutputFormat::Csv) out += '\n';
  }
  if (loans == 0) return Refused("--batch: no loans on standard input");
  if (format == OutputFormat::Json) out += "\n]\n";
  return outcome;
}

CommandOutcome RunCommand(CommandKind kind, const std::vector<std::string>& options,
                          std::string_view input, const CalendarDate& today) {
  Result<CommandOptions> parsed = ParseCommandOptions(kind, options);
  if (!parsed) return Refused(parsed.error().reason);
  switch (kind) {
    case CommandKind::Loan:
      if (parsed->batch) return RunLoanBatch(input, parsed->format);
      return RunLoan(*parsed, today);
    case CommandKind::Depreciation:
      return RunDepreciation(*parsed, today);
    case CommandKind::Compare:
      return RunCompare(*parsed);
  }
  return Refused("unknown command");
}

std::optional<int> RunCommandLine(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return std::nullopt;
  const std::optional<CommandKind> kind = CommandNamed(arguments.front());
  if (!kind) return std::nullopt;
  // A closed pipe is a write error to report, not a signal to die of.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> options(arguments.begin() + 1, arguments.end());

  std::string input;
  const bool batch = *kind == CommandKind::Loan &&
                     (std::find(options.begin(), options.end(), "--batch") != options.end());
  if (batch) {
    std::string error;
    if (!ReadStandardInput(input, error)) {
      const std::string message = "quillmaster: cannot read standard input: " + error + "\n";
      WriteAll(STDERR_FILENO, message);
      return 1;
    }
  }
  const CommandOutcome outcome = RunCommand(*kind, options, input, Today());
  if (!WriteAll(STDOUT_FILENO, outcome.out)) {
    const std::string message =
        std::string("quillmaster: cannot write to standard output: ") + std::strerror(errno) + "\n";
    WriteAll(STDERR_FILENO, outcome.err + message);
    return 1;
  }
  WriteAll(STDERR_FILENO, outcome.err);
  return outcome.status;
}

}  // namespace qm

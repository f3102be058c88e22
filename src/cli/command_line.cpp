/*
 * Runs the program's command line: it picks the action from the arguments, runs the command, and
 * turns the result into output, messages and an exit status. RunCommandLine works on the real
 * descriptors, while RunCommand and RunLoanBatch do the same work on text in memory and return an
 * outcome. A batch from the command line streams between descriptors, and a signal can stop it:
 * the handler sets a flag and writes to a pipe, the input's wait ends, and the program raises the
 * signal again once the counts are reported. SIGPIPE is ignored before any action runs, so that a
 * closed pipe shows up as EPIPE.
 */
#include "cli/command_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <new>
#include <thread>

#include "cli/command_output.h"
#include "cli/exit_status.h"
#include "cli/help_text.h"

namespace qm {

namespace {

// The signal that asked a batch to stop, and a pipe that the handler writes a byte to, so that a
// wait for input ends however the signal falls.
std::atomic<bool> stopRequested{false};
// 0 until a stop signal arrives.
std::atomic<int> stopSignal{0};
// The pipe's write end, or -1 while there is none for the handler to write to.
std::atomic<int> stopPipeWriter{-1};

extern "C" void OnStopSignal(int signal) {
  // write may change errno, and the code the signal interrupted may be about to read its own.
  const int saved = errno;
  // The number is stored before the flag, so that whoever sees the flag set also finds the signal
  // that set it.
  stopSignal.store(signal);
  stopRequested.store(true);
  const int pipe = stopPipeWriter.load();
  if (pipe >= 0) {
    const char byte = 1;
    // The result can be ignored: if the pipe is full, it already holds bytes that wake the wait.
    [[maybe_unused]] const ssize_t written = write(pipe, &byte, 1);
  }
  errno = saved;
}

// SIGINT and SIGTERM stop a batch at a whole row: the handlers are set (unless the signal was
// ignored when the program started, as for a job in the background), then the default is put
// back so that the program can end by the signal.
class StopSignals {
 public:
  StopSignals() {
    // O_NONBLOCK keeps the handler from hanging on a full pipe. If no pipe can be made, both ends
    // stay -1 and a signal ends the wait by interrupting poll.
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) pipe_[0] = pipe_[1] = -1;
    // The handler must find the pipe from its first call, so this comes before any handler is set.
    stopPipeWriter.store(pipe_[1]);
    for (const int signal : {SIGINT, SIGTERM}) {
      struct sigaction previous {};
      sigaction(signal, nullptr, &previous);
      if (previous.sa_handler == SIG_IGN) continue;
      struct sigaction action {};
      action.sa_handler = OnStopSignal;
      sigemptyset(&action.sa_mask);
      action.sa_flags = 0;  // no SA_RESTART: a blocking read returns
      sigaction(signal, &action, nullptr);
    }
  }
  ~StopSignals() {
    for (const int signal : {SIGINT, SIGTERM}) {
      struct sigaction current {};
      sigaction(signal, nullptr, &current);
      // Only a handler set here is replaced, so a signal that was ignored from the start stays
      // ignored.
      if (current.sa_handler == OnStopSignal) std::signal(signal, SIG_DFL);
    }
    // The writer is withdrawn before the ends are closed; otherwise a late handler could write its
    // byte into whatever descriptor took over the number.
    stopPipeWriter.store(-1);
    for (const int end : pipe_) {
      if (end >= 0) close(end);
    }
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  int reader() const { return pipe_[0]; }

 private:
  int pipe_[2] = {-1, -1};
};

// A descriptor's input, a wait for it ending when a stop is asked.
class DescriptorSource : public ByteSource {
 public:
  DescriptorSource(int descriptor, int stopPipe) : descriptor_(descriptor), stopPipe_(stopPipe) {}
  ssize_t Read(char* buffer, size_t size) override {
    for (;;) {
      // A stop is reported as a read failing with EINTR. Interruptions without a stop are retried
      // within this loop, so the caller does not see them.
      if (stopRequested.load()) {
        errno = EINTR;
        return -1;
      }
      pollfd waits[2] = {{descriptor_, POLLIN, 0}, {stopPipe_, POLLIN, 0}};
      // The timeout of -1 waits without limit. Without a stop pipe, only the first entry is
      // passed.
      const int ready = poll(waits, stopPipe_ >= 0 ? 2 : 1, -1);
      if (ready < 0) {
        if (errno == EINTR) continue;
        return -1;
      }
      // The handler sets the flag before it writes the byte, so a wake by the pipe always leads
      // back to the stop above. When input is ready at the same moment, the stop still wins.
      if (stopRequested.load()) continue;
      const ssize_t got = read(descriptor_, buffer, size);
      // EAGAIN goes back to the poll, so a descriptor set not to block is waited for as well. 0 is
      // the end of the input.
      if (got >= 0 || (errno != EINTR && errno != EAGAIN)) return got;
    }
  }

 private:
  int descriptor_;
  int stopPipe_;
};

// Writes all of text to a descriptor; false with errno set when it cannot. A write cut short by
// a signal goes on, so that the output ends on a whole row.
bool WriteAll(int descriptor, std::string_view text) {
  while (!text.empty()) {
    const ssize_t put = write(descriptor, text.data(), text.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take fewer bytes than it was given, so the loop goes on with the rest.
    text.remove_prefix(static_cast<size_t>(put));
  }
  return true;
}

// A batch's output. A pipe is enlarged first, so that it takes the large blocks the batch
// writes at once.
class DescriptorSink : public ByteSink {
 public:
  explicit DescriptorSink(int descriptor) : descriptor_(descriptor) {
    struct stat status {};
    // The result of fcntl is not checked: if the size is refused, the pipe works as before, with
    // more writes.
    if (fstat(descriptor, &status) == 0 && S_ISFIFO(status.st_mode)) {
      fcntl(descriptor, F_SETPIPE_SZ, kPipeSize);  // where the system allows it
    }
  }
  bool Write(std::string_view bytes) override { return WriteAll(descriptor_, bytes); }
  bool WriteGathered(std::span<const std::string_view> parts) override {
    while (!parts.empty()) {
      iovec vectors[kMostVectors];
      // One writev takes at most 64 parts: 150 whole parts go out as 64, 64 and 22.
      const size_t count = std::min(parts.size(), kMostVectors);
      for (size_t i = 0; i < count; ++i) {
        vectors[i] = {const_cast<char*>(parts[i].data()), parts[i].size()};
      }
      ssize_t put = writev(descriptor_, vectors, static_cast<int>(count));
      if (put < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      // Past the parts written whole, the rest of a part cut short.
      size_t part = 0;
      // With parts of 10, 20 and 30 bytes and 25 written, the first part is passed, 15 bytes count
      // towards the second, and WriteAll sends its last 5.
      while (part < count && static_cast<size_t>(put) >= parts[part].size()) {
        put -= static_cast<ssize_t>(parts[part].size());
        ++part;
      }
      if (part < count && !WriteAll(descriptor_, parts[part].substr(static_cast<size_t>(put)))) {
        return false;
      }
      // Moves past the part that WriteAll finished too. When all were written, part equals count,
      // and the minimum keeps the step within the span.
      parts = parts.subspan(std::min(count, part + 1));
    }
    return true;
  }

 private:
  static constexpr int kPipeSize = 1 << 20;
  static constexpr size_t kMostVectors = 64;
  int descriptor_;
};

// A closed pipe ends the program quietly, by the signal a shell expects of it.
[[noreturn]] void EndByClosedPipe() {
  // RunCommandLine has SIGPIPE ignored, so the default must be put back before the raise can end
  // the program. The _exit is for when the signal does not, as when it is blocked, and gives the
  // status a shell would report.
  std::signal(SIGPIPE, SIG_DFL);
  raise(SIGPIPE);
  _exit(128 + SIGPIPE);
}

// Standard output's text and its status: done, or the output failed with the reason on standard
// error.
int PrintOut(std::string_view text) {
  if (WriteAll(STDOUT_FILENO, text)) return kDoneStatus;
  if (errno == EPIPE) EndByClosedPipe();
  const std::string message =
      std::string("quillmaster: cannot write to standard output: ") + std::strerror(errno) + "\n";
  WriteAll(STDERR_FILENO, message);
  return ExitStatus(FailureKind::OutputFailed);
}

// The result is dropped, as there is nowhere left to report a failure of standard error.
void PrintErr(std::string_view text) {
  WriteAll(STDERR_FILENO, text);
}

// A failure's message on standard error and its status; a usage error or bad input ends with the
// hint to the help.
int Fail(const Failure& failure, std::optional<CommandKind> kind) {
  PrintErr("quillmaster: " + failure.reason + "\n" +
           (HintsAtTheHelp(failure.kind) ? HelpHint(kind) : std::string()));
  return ExitStatus(failure.kind);
}

int Refuse(const std::string& message, std::optional<CommandKind> kind) {
  return Fail(Failure{message, FailureKind::Usage}, kind);
}

CalendarDate Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The fields of tm count years from 1900 and months from 0.
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

int CoreCount() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  // The affinity mask counts the cores this process may run on, which can be fewer than the
  // machine has. The fallback may answer 0 when the number is unknown, hence the minimum of 1.
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(1, CPU_COUNT(&cores));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

bool CarriesDisplaySwitch(std::string_view argument) {
  // Looks for the switch anywhere in the argument and in either case, so "/m" and "/B/M" both
  // count. The bound leaves room for the letter after the '/'.
  for (size_t i = 0; i + 1 < argument.size(); ++i) {
    const char letter =
        static_cast<char>(std::toupper(static_cast<unsigned char>(argument[i + 1])));
    if (argument[i] == '/' && (letter == 'M' || letter == 'B')) return true;
  }
  return false;
}

bool IsHelp(std::string_view argument) {
  return argument == "-h" || argument == "--help";
}

bool IsVersion(std::string_view argument) {
  return argument == "-V" || argument == "--version";
}

std::string Counts(const BatchResult& result) {
  // One answered row reads "1 row answered, 0 refused".
  return std::to_string(result.answered) + (result.answered == 1 ? " row" : " rows") +
         " answered, " + std::to_string(result.refused) + " refused";
}

// What standard error says of a batch that wrote every row it read.
std::string WrittenText(const BatchResult& result) {
  std::string text;
  // An unclosed quote at the input's end is reported ahead of the counts, not in place of them.
  if (result.end == BatchResult::End::Unclosed) {
    text = "quillmaster: --batch: " + result.message + "\n";
  }
  return text + "quillmaster: --batch: " + Counts(result) + "\n";
}

// The status of a batch that ended as result says, its messages on standard error.
int BatchStatus(const BatchResult& result, const std::string& inputName) {
  switch (result.end) {
    case BatchResult::End::Finished:
    case BatchResult::End::Unclosed:
      PrintErr(WrittenText(result));
      // Refused rows give a status of their own, although the batch ran to its end and its output
      // is written.
      return result.refused > 0 ? ExitStatus(FailureKind::RefusedRows) : kDoneStatus;
    case BatchResult::End::Stopped:
      PrintErr("quillmaster: --batch: stopped by a signal after " + Counts(result) + "\n");
      return ExitStatus(FailureKind::Interrupted, std::max(1, stopSignal.load()));
    case BatchResult::End::BadInput:
      return Fail(Failure{"--batch: " + result.message, FailureKind::BadFigures},
                  CommandKind::Loan);
    case BatchResult::End::ReadFailed:
      return Fail(Failure{"--batch: cannot read " + inputName + ": " + std::strerror(result.error),
                          FailureKind::InputFailed},
                  CommandKind::Loan);
    case BatchResult::End::WriteFailed:
      // A reader that went away is not reported as an error: the program ends here, before any
      // message.
      if (result.error == EPIPE) EndByClosedPipe();
      return Fail(
          Failure{std::string("cannot write to standard output: ") + std::strerror(result.error),
                  FailureKind::OutputFailed},
          CommandKind::Loan);
    case BatchResult::End::OutOfMemory:
      // The output could not be made.
      return Fail(Failure{"--batch: out of memory", FailureKind::OutputFailed}, CommandKind::Loan);
  }
  // Each case above returns, so this is reached only by a value that none of them names.
  return ExitStatus(FailureKind::OutputFailed);
}

int RunBatchCommand(const CommandOptions& options) {
  const bool fromStandardInput = options.batchFile.empty() || options.batchFile == "-";
  // Only a batch without a file name shows the usage at a terminal; "-" asks for standard input
  // outright and reads what is typed.
  if (options.batchFile.empty() && isatty(STDIN_FILENO)) {
    PrintErr(BatchUsage());
    return ExitStatus(FailureKind::Usage);
  }
  int descriptor = STDIN_FILENO;
  if (!fromStandardInput) {
    // O_NOCTTY keeps a terminal opened by name from becoming the program's controlling one.
    descriptor = open(options.batchFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
      return Fail(Failure{OptionError("--batch", options.batchFile,
                                      std::string("cannot open it: ") + std::strerror(errno)),
                          FailureKind::InputFailed},
                  CommandKind::Loan);
    }
  }
  BatchSettings settings;
  settings.format = options.format;
  settings.schedule = options.schedule;
  // Without a number of jobs, a batch takes one for each core it may use.
  settings.jobs = options.jobs > 0 ? options.jobs : CoreCount();
  settings.today = Today();
  BatchResult result;
  {
    // Declared first, the handlers outlast the source that polls their pipe. The block ends before
    // the status is made, so the default actions are back by the time the signal is raised again.
    const StopSignals signals;
    DescriptorSource source(descriptor, signals.reader());
    DescriptorSink sink(STDOUT_FILENO);
    result = RunBatch(source, sink, settings, stopRequested);
  }
  if (!fromStandardInput) close(descriptor);
  const int status =
      BatchStatus(result, fromStandardInput ? "standard input" : PrintableText(options.batchFile));
  // The raise must come after BatchStatus, whose message would otherwise be lost with the program.
  if (result.end == BatchResult::End::Stopped) {
    // Ends as the signal would have ended it.
    raise(stopSignal.load());
  }
  return status;
}

// All of standard input, or nothing when it cannot be read.
std::optional<std::string> StandardInputText() {
  std::string text;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    // An empty text is an answer too: standard input was read and held nothing.
    if (got == 0) return text;
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    text.append(buffer, static_cast<size_t>(got));
  }
}

int RunCommandWords(CommandKind kind, const std::vector<std::string>& arguments) {
  const Result<CommandOptions> parsed = ParseCommandOptions(kind, arguments);
  if (!parsed) return Fail(parsed.error(), kind);
  if (parsed->help) return PrintOut(CommandHelp(kind));
  if (parsed->none) return Refuse(CommandWithoutOptions(kind), kind);
  // A batch leaves here, before RunCommand, which would need the whole input in memory; this way
  // it is read and written as it goes.
  if (parsed->batch) return RunBatchCommand(*parsed);
  std::string input;
  // Standard input is read only when the flows are asked from it, so other commands do not wait on
  // a terminal.
  if (parsed->flows == "-") {
    const std::optional<std::string> read = StandardInputText();
    if (!read) {
      return Fail(Failure{"--flows -: standard input cannot be read", FailureKind::InputFailed},
                  kind);
    }
    input = *read;
  }
  const CommandOutcome outcome = RunCommand(kind, arguments, input, Today());
  // A failure of this kind prints its message and the hint, and nothing goes to standard output.
  if (outcome.failure && HintsAtTheHelp(*outcome.failure)) {
    PrintErr(outcome.err + HelpHint(kind));
    return outcome.status;
  }
  const int written = PrintOut(outcome.out);
  PrintErr(outcome.err);
  // Output that could not be written outranks the command's own status, so a caller does not take
  // missing output for success.
  return written != kDoneStatus ? written : outcome.status;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  // -h and -V anywhere before the command are all that is asked.
  for (const std::string& argument : arguments) {
    // The search ends at the command, so "/M -h" asks for the program's help, while the -h of
    // "loan -h" is left to the loan's own options.
    if (argument == "--" || argument == "help" || CommandNamed(argument)) break;
    if (IsHelp(argument)) {
      line.action = CommandLine::Action::Help;
      return line;
    }
    if (IsVersion(argument)) {
      line.action = CommandLine::Action::Version;
      return line;
    }
  }
  auto refuse = [&](std::string message) {
    line.action = CommandLine::Action::Refuse;
    line.refusal = std::move(message);
    return line;
  };
  bool afterDashes = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Only the first "--" is a separator. After it, "/M" and "-x" are no longer taken as switches
    // or options and are refused as unknown commands.
    if (argument == "--" && !afterDashes) {
      afterDashes = true;
      continue;
    }
    if (const std::optional<CommandKind> kind = CommandNamed(argument)) {
      line.action = CommandLine::Action::Command;
      line.kind = kind;
      // Everything after the command is handed over unread; its own parser judges it.
      line.options.assign(arguments.begin() + static_cast<ptrdiff_t>(i) + 1, arguments.end());
      return line;
    }
    if (argument == "help") {
      line.action = CommandLine::Action::Help;
      if (i + 1 < arguments.size()) {
        const std::string& topic = arguments[i + 1];
        line.kind = CommandNamed(topic);
        // "help help" is accepted with no command set, and so shows the program's help.
        if (!line.kind && topic != "help") {
          std::string message = PrintableText(topic) + ": no such command";
          if (const auto nearest = NearestCommand(topic)) {
            message += " (did you mean " + std::string(*nearest) + "?)";
          }
          return refuse(message + ": the commands are loan, depreciation, compare and apr");
        }
        if (i + 2 < arguments.size()) {
          return refuse(PrintableText(arguments[i + 2]) + ": unexpected argument");
        }
      }
      return line;
    }
    // Display switches are passed over here, so arguments made up of nothing else reach the end of
    // the loop with the action the line started with.
    if (!afterDashes && CarriesDisplaySwitch(argument)) continue;
    if (!afterDashes && argument.starts_with("-")) {
      std::string message = PrintableText(argument) + ": unknown option";
      if (argument.starts_with("--")) {
        for (const char* known : {"--help", "--version"}) {
          // Up to two edits still earn a suggestion, so "--hepl" is answered with "--help".
          if (EditDistance(argument, known) <= 2) {
            message += std::string(" (did you mean ") + known + "?)";
          }
        }
      }
      return refuse(message + ": the options are /M, /B, -h, --help, -V and --version");
    }
    std::string message = PrintableText(argument) + ": no such command";
    if (const auto nearest = NearestCommand(argument)) {
      message += " (did you mean " + std::string(*nearest) + "?)";
    }
    return refuse(message + ": the commands are loan, depreciation, compare, apr and help");
  }
  return line;
}

CommandOutcome RunLoanBatch(std::string_view input, const BatchSettings& settings) {
  TextSource source(input);
  TextSink sink;
  // Nothing can stop a batch made in memory, so the flag it is given stays false.
  const std::atomic<bool> never{false};
  const BatchResult result = RunBatch(source, sink, settings, never);
  CommandOutcome outcome;
  switch (result.end) {
    case BatchResult::End::BadInput:
      outcome.status = ExitStatus(FailureKind::BadFigures);
      outcome.failure = FailureKind::BadFigures;
      outcome.err = "quillmaster: --batch: " + result.message + "\n";
      // The early returns leave out empty, dropping anything the sink had collected.
      return outcome;
    case BatchResult::End::OutOfMemory:
      outcome.status = ExitStatus(FailureKind::OutputFailed);
      outcome.failure = FailureKind::OutputFailed;
      outcome.err = "quillmaster: --batch: out of memory\n";
      return outcome;
    default:
      break;
  }
  outcome.out = std::move(sink.text);
  outcome.err = WrittenText(result);
  // Refused rows mark the outcome as failed, but the output keeps the answers and the refusals.
  if (result.refused > 0) outcome.failure = FailureKind::RefusedRows;
  outcome.status = outcome.failure ? ExitStatus(*outcome.failure) : kDoneStatus;
  return outcome;
}

CommandOutcome RunCommand(CommandKind kind, const std::vector<std::string>& options,
                          std::string_view input, const CalendarDate& today) {
  Result<CommandOptions> parsed = ParseCommandOptions(kind, options);
  if (!parsed) {
    return CommandOutcome{ExitStatus(parsed.error().kind),
                          {},
                          "quillmaster: " + parsed.error().reason + "\n",
                          parsed.error().kind};
  }
  switch (kind) {
    case CommandKind::Loan:
      if (parsed->batch) {
        BatchSettings settings;
        settings.format = parsed->format;
        settings.schedule = parsed->schedule;
        // Without a number of jobs this path runs one, where the command line takes one for each
        // core.
        settings.jobs = parsed->jobs > 0 ? parsed->jobs : 1;
        settings.today = today;
        return RunLoanBatch(input, settings);
      }
      return RunLoan(*parsed, today);
    case CommandKind::Depreciation:
      return RunDepreciation(*parsed, today);
    case CommandKind::Compare:
      return RunCompare(*parsed);
    case CommandKind::Apr:
      return RunApr(*parsed, input);
  }
  // Reached only by a kind that none of the cases names.
  return CommandOutcome{
      ExitStatus(FailureKind::Usage), {}, "quillmaster: unknown command\n", FailureKind::Usage};
}

std::optional<int> RunCommandLine(const std::vector<std::string>& arguments,
                                  std::string_view versionText) {
  const CommandLine line = ParseCommandLine(arguments);
  // Without a command the caller gets no status and goes on by itself, with SIGPIPE left as it
  // was.
  if (line.action == CommandLine::Action::Screens) return std::nullopt;
  // A closed pipe is a write error to end on, not a signal to die of mid-row.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    switch (line.action) {
      case CommandLine::Action::Screens:
        break;
      case CommandLine::Action::Help:
        return PrintOut(line.kind ? CommandHelp(*line.kind) : ProgramHelp());
      case CommandLine::Action::Version:
        return PrintOut(std::string(versionText) + "\n");
      case CommandLine::Action::Refuse:
        return Refuse(line.refusal, std::nullopt);
      case CommandLine::Action::Command:
        return RunCommandWords(*line.kind, line.options);
    }
  } catch (const std::bad_alloc&) {
    // The message is a literal passed as a view, so reporting the lack of memory allocates none.
    PrintErr("quillmaster: out of memory\n");
    return ExitStatus(FailureKind::OutputFailed);
  }
  return std::nullopt;
}

}  // namespace qm

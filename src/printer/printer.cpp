#include "printer/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>

#include "format/cp437.h"
#include "format/file_descriptor.h"

extern char** environ;

namespace qm {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kDefaultPrinterFile = "LPT1.PRN";
// The line that is a page break.
constexpr std::string_view kPageBreak = "\f";
constexpr const char* kShell = "/bin/sh";
// How much of a command's output is kept for the reason; the rest is read and dropped.
constexpr size_t kCaptureLimit = 8192;
// The longest reason handed to the screen: two rows of the work area.
constexpr size_t kReasonLimit = 150;
// How often a run that waits looks at its command and at the stop request.
constexpr std::chrono::milliseconds kStopCheck{50};
// How often a device or FIFO that is not there yet is tried again.
constexpr std::chrono::milliseconds kOpenRetry{20};

// Keeps SIGPIPE from this thread while a report is written, so that a reader that went away is
// an EPIPE whatever the program's disposition; a SIGPIPE raised meanwhile is taken back.
class SigpipeBlock {
 public:
  SigpipeBlock() {
    sigemptyset(&set_);
    sigaddset(&set_, SIGPIPE);
    wasPending_ = Pending();
    pthread_sigmask(SIG_BLOCK, &set_, &previous_);
  }
  SigpipeBlock(const SigpipeBlock&) = delete;
  SigpipeBlock& operator=(const SigpipeBlock&) = delete;
  ~SigpipeBlock() {
    if (!wasPending_ && Pending()) {
      const timespec now{};
      while (sigtimedwait(&set_, nullptr, &now) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }

 private:
  static bool Pending() {
    sigset_t pending;
    sigemptyset(&pending);
    return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
  }

  sigset_t set_;
  sigset_t previous_;
  bool wasPending_ = false;
};

std::string ErrorText(int error) {
  return std::strerror(error);
}

std::string LimitText(std::chrono::milliseconds limit) {
  const auto ms = limit.count();
  if (ms >= 60000 && ms % 60000 == 0) return std::to_string(ms / 60000) + " min";
  if (ms >= 1000 && ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
  return std::to_string(ms) + " ms";
}

// The limits of one run as it goes: the idle limit counted from the last progress, the
// ceiling from the start, and the stop request.
class RunClock {
 public:
  enum class Limit { None, Idle, Whole };

  explicit RunClock(const PrintLimits& limits)
      : limits_(limits), start_(Clock::now()), lastProgress_(start_) {}

  void Progress() { lastProgress_ = Clock::now(); }
  bool StopRequested() const { return limits_.stopRequested && limits_.stopRequested(); }
  Limit Passed() const {
    const auto now = Clock::now();
    if (now >= start_ + limits_.whole) return Limit::Whole;
    if (now >= lastProgress_ + limits_.idle) return Limit::Idle;
    return Limit::None;
  }
  // How long a wait may last: up to the nearer limit, and short enough to see a stop request.
  int WaitTimeout() const {
    const auto deadline = std::min(start_ + limits_.whole, lastProgress_ + limits_.idle);
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::clamp(left, std::chrono::milliseconds(0), kStopCheck).count());
  }
  std::string Text(Limit limit) const {
    return LimitText(limit == Limit::Whole ? limits_.whole : limits_.idle);
  }

 private:
  const PrintLimits& limits_;
  Clock::time_point start_;
  Clock::time_point lastProgress_;
};

// One line of code page 437 text from a system text in UTF-8: line breaks and tabs become
// blanks, other control characters go, characters without a code page form become '?', runs
// of blanks shrink to one, and an overlong text is cut with "...".
std::string ScreenLine(std::string_view text) {
  std::string line;
  auto put = [&](char c) {
    if (c == ' ' && (line.empty() || line.back() == ' ')) return;
    line += c;
  };
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    char32_t code = lead;
    size_t length = 1;
    if (lead >= 0x80) {
      length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
      bool valid = length > 0 && i + length <= text.size();
      if (valid) {
        code = lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
          const auto next = static_cast<unsigned char>(text[i + k]);
          valid = valid && (next & 0xC0) == 0x80;
          code = (code << 6) | (next & 0x3F);
        }
      }
      if (!valid) {
        put('?');
        ++i;
        continue;
      }
    }
    i += length;
    if (code == '\n' || code == '\r' || code == '\t') {
      put(' ');
    } else if (code < 0x20 || code == 0x7F) {
      continue;
    } else if (code < 0x80) {
      put(static_cast<char>(code));
    } else if (const auto byte = UnicodeToCp437(code)) {
      put(static_cast<char>(*byte));
    } else {
      put('?');
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  if (line.size() > kReasonLimit) line = line.substr(0, kReasonLimit - 3) + "...";
  return line;
}

// The first two lines of a command's output that hold more than blanks.
std::string FirstLines(std::string_view text) {
  std::string kept;
  int lines = 0;
  while (!text.empty() && lines < 2) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    if (!kept.empty()) kept += ' ';
    kept += line;
    ++lines;
  }
  return kept;
}

PrintFailure Failed(std::string_view reason) {
  return PrintFailure{{ScreenLine(reason)}, false};
}

PrintFailure Stopped() {
  return PrintFailure{{"printing was stopped"}, true};
}

// The reason for a run given up by a limit while `taken` of `total` bytes were taken.
std::string LimitReason(const RunClock& run, RunClock::Limit limit, size_t taken, size_t total) {
  const std::string within = run.Text(limit);
  if (taken == 0) return "the printer did not take the report within " + within;
  const std::string part = std::to_string(taken) + " of " + std::to_string(total) + " bytes";
  if (limit == RunClock::Limit::Whole) {
    return "the printer took only " + part + " of the report within " + within;
  }
  return "the printer stopped taking the report after " + part + " (nothing more within " + within +
         ")";
}

// Opens a file or device for appending without blocking; a symbolic link is refused unless
// followLink. A FIFO without a reader (and a device that is not there) is tried again until
// the idle limit.
PrintResult OpenForAppending(const std::string& path, bool followLink, RunClock& run,
                             FileDescriptor& fd) {
  const int flags = O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY |
                    (followLink ? 0 : O_NOFOLLOW);
  for (;;) {
    const int opened = ::open(path.c_str(), flags, 0666);
    if (opened >= 0) {
      fd.Reset(opened);
      return Done{};
    }
    const int error = errno;
    if (error == EINTR) continue;
    if (error == ELOOP && !followLink) {
      return Failed(path + " is a symbolic link, which is not followed; QUILLMASTER_PRINTER " +
                    "can name the path to print to");
    }
    const RunClock::Limit passed = run.Passed();
    if (error != ENXIO || passed != RunClock::Limit::None) {
      struct stat info {};
      if (error == ENXIO && ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) {
        return Failed("nothing read from " + path + " within " + run.Text(passed));
      }
      return Failed("cannot open " + path + ": " + ErrorText(error));
    }
    if (run.StopRequested()) return Stopped();
    ::poll(nullptr, 0, std::min(run.WaitTimeout(), static_cast<int>(kOpenRetry.count())));
  }
}

PrintResult AppendToPath(const std::string& path, bool followLink, std::string_view bytes,
                         RunClock& run) {
  FileDescriptor fd;
  if (PrintResult opened = OpenForAppending(path, followLink, run, fd); !opened) return opened;
  struct stat info {};
  const bool regular = ::fstat(fd.Get(), &info) == 0 && S_ISREG(info.st_mode);
  // A failed run leaves a regular file as it was; what a device or FIFO took is gone.
  auto takeBack = [&](PrintFailure failure) -> PrintResult {
    if (regular && ::ftruncate(fd.Get(), info.st_size) != 0) {
      failure.reason = ScreenLine(failure.reason + "; the part written stays in " + path + ": " +
                                  ErrorText(errno));
    }
    return failure;
  };
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd.Get(), bytes.data() + written, bytes.size() - written);
    const int error = n < 0 ? errno : n == 0 ? EAGAIN : 0;
    if (error == 0) {
      written += static_cast<size_t>(n);
      run.Progress();
    } else if (error != EINTR && error != EAGAIN && error != EWOULDBLOCK) {
      return takeBack(Failed("cannot write to " + path + ": " + ErrorText(error)));
    }
    if (written == bytes.size()) break;
    if (run.StopRequested()) return takeBack(Stopped());
    if (const RunClock::Limit passed = run.Passed(); passed != RunClock::Limit::None) {
      return takeBack(Failed(LimitReason(run, passed, written, bytes.size())));
    }
    if (error == EAGAIN || error == EWOULDBLOCK) {
      pollfd p{fd.Get(), POLLOUT, 0};
      ::poll(&p, 1, run.WaitTimeout());
    }
  }
  if (regular) {
    // Some file systems report a failed write only when the file is closed: closing a copy
    // first leaves the descriptor to take the report back with.
    FileDescriptor copy(::fcntl(fd.Get(), F_DUPFD_CLOEXEC, 0));
    if (const int error = copy.Close(); error != 0 && error != EINTR) {
      return takeBack(Failed("cannot write to " + path + ": " + ErrorText(error)));
    }
  }
  if (const int error = fd.Close(); error != 0) {
    return Failed("cannot write to " + path + ": " + ErrorText(error));
  }
  return Done{};
}

struct Capture {
  FileDescriptor fd;
  std::string text;

  // Reads what is there; false once the writer has closed its end or on an error.
  bool Drain() {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
      if (n > 0) {
        const size_t room = kCaptureLimit - std::min(kCaptureLimit, text.size());
        text.append(buffer, std::min(room, static_cast<size_t>(n)));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
      fd.Close();
      return false;
    }
  }
};

bool MakePipe(FileDescriptor& readEnd, FileDescriptor& writeEnd) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return false;
  readEnd.Reset(ends[0]);
  writeEnd.Reset(ends[1]);
  return true;
}

void SetNonBlocking(const FileDescriptor& fd) {
  const int flags = ::fcntl(fd.Get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.Get(), F_SETFL, flags | O_NONBLOCK);
}

// The bytes waiting in a pipe, not yet read; 0 when they cannot be counted.
size_t Unread(const FileDescriptor& readEnd) {
  int count = 0;
  if (::ioctl(readEnd.Get(), FIONREAD, &count) != 0 || count < 0) return 0;
  return static_cast<size_t>(count);
}

// Starts `/bin/sh -c command` in a session of its own (no controlling terminal, so it cannot
// write over the screen), with SIGPIPE back to its default and no signal blocked.
int SpawnShell(const std::string& command, const FileDescriptor& input,
               const FileDescriptor& output, const FileDescriptor& error, pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_adddup2(&actions, input.Get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output.Get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, error.Get(), STDERR_FILENO);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(
      &attributes,
      static_cast<short>(POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID));
  std::string arg0 = "sh";
  std::string arg1 = "-c";
  std::string arg2 = command;
  char* argv[] = {arg0.data(), arg1.data(), arg2.data(), nullptr};
  const int result = posix_spawn(&pid, kShell, &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return result;
}

std::string StatusText(int status) {
  if (WIFEXITED(status)) {
    return "the printer command exited with status " + std::to_string(WEXITSTATUS(status));
  }
  if (WIFSIGNALED(status)) {
    const char* name = sigabbrev_np(WTERMSIG(status));
    return "the printer command was ended by signal " + std::to_string(WTERMSIG(status)) +
           (name != nullptr ? std::string(" (SIG") + name + ")" : std::string());
  }
  return "the printer command ended with status " + std::to_string(status);
}

PrintResult PipeToCommand(const std::string& command, std::string_view bytes, RunClock& run) {
  if (command.find_first_not_of(" \t") == std::string::npos) {
    return Failed("no printer command follows the | of the printer setting");
  }
  FileDescriptor inputRead, inputWrite;
  Capture output, error;
  FileDescriptor outputWrite, errorWrite;
  if (!MakePipe(inputRead, inputWrite) || !MakePipe(output.fd, outputWrite) ||
      !MakePipe(error.fd, errorWrite)) {
    return Failed("cannot make a pipe for the printer command: " + ErrorText(errno));
  }
  pid_t pid = -1;
  if (const int spawned = SpawnShell(command, inputRead, outputWrite, errorWrite, pid);
      spawned != 0) {
    return Failed(std::string("cannot start ") + kShell + ": " + ErrorText(spawned));
  }
  // The reading end of the report's pipe stays open here, so that what the command leaves
  // unread can be counted once it has ended; its end is seen through waitpid.
  outputWrite.Close();
  errorWrite.Close();
  SetNonBlocking(inputWrite);
  SetNonBlocking(output.fd);
  SetNonBlocking(error.fd);

  size_t written = 0;
  size_t taken = 0;  // what the command has read of the report
  int writeError = 0;
  int waitError = 0;
  int pollError = 0;
  bool exited = false;
  bool stopped = false;
  RunClock::Limit passed = RunClock::Limit::None;
  int status = 0;
  if (bytes.empty()) inputWrite.Close();
  for (;;) {
    if (run.StopRequested()) {
      stopped = true;
      break;
    }
    pollfd fds[3];
    nfds_t count = 0;
    auto watch = [&](const FileDescriptor& fd, short events) {
      if (fd.Valid()) fds[count++] = pollfd{fd.Get(), events, 0};
    };
    watch(inputWrite, POLLOUT);
    watch(output.fd, POLLIN);
    watch(error.fd, POLLIN);
    const int ready = ::poll(fds, count, run.WaitTimeout());
    if (ready < 0 && errno != EINTR) {
      pollError = errno;
      break;
    }
    if (output.fd.Valid()) output.Drain();
    if (error.fd.Valid()) error.Drain();
    if (inputWrite.Valid()) {
      const ssize_t n = ::write(inputWrite.Get(), bytes.data() + written, bytes.size() - written);
      if (n > 0) {
        written += static_cast<size_t>(n);
        if (written == bytes.size()) inputWrite.Close();
      } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        writeError = errno;
        inputWrite.Close();
      }
    }
    const pid_t waited = ::waitpid(pid, &status, WNOHANG);
    if (waited < 0 && errno != EINTR) waitError = errno;
    exited = waited == pid || waitError != 0;
    // Only what the command reads is progress; its output and error output are not.
    const size_t nowTaken = written - std::min(written, Unread(inputRead));
    if (nowTaken > taken) {
      taken = nowTaken;
      run.Progress();
    }
    if (exited) break;
    passed = run.Passed();
    if (passed != RunClock::Limit::None) break;
  }
  if (exited) {
    // What the command wrote before it ended is read without waiting.
    if (output.fd.Valid()) output.Drain();
    if (error.fd.Valid()) error.Drain();
  } else {
    // The command runs in its own session: end all of it.
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (pollError != 0) {
    return Failed("cannot wait for the printer command: " + ErrorText(pollError));
  }
  if (stopped) return Stopped();

  const std::string said =
      FirstLines(error.text).empty() ? FirstLines(output.text) : FirstLines(error.text);
  if (passed != RunClock::Limit::None) {
    std::string reason = taken < bytes.size()
                             ? LimitReason(run, passed, taken, bytes.size())
                             : "the printer command did not finish within " + run.Text(passed);
    if (!said.empty()) reason += ": " + said;
    return Failed(reason);
  }
  if (waitError != 0) {
    return Failed("cannot learn how the printer command ended: " + ErrorText(waitError));
  }
  const bool succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!succeeded) return Failed(said.empty() ? StatusText(status) : said);
  if (writeError != 0) {
    return Failed("cannot write to the printer command: " + ErrorText(writeError));
  }
  if (taken < bytes.size()) {
    return Failed(said.empty() ? "the printer command stopped reading before the end of the report"
                               : said);
  }
  return Done{};
}

}  // namespace

std::string EncodeReport(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    if (line == kPageBreak) {
      out += line;
    } else {
      for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
          out += c;
        } else {
          AppendUtf8(out, Cp437ToUnicode(byte));
        }
      }
    }
    out += "\r\n";
  }
  return out;
}

PrintResult SendToPrinter(const std::string& printerSetting, std::string_view bytes,
                          const PrintLimits& limits) {
  try {
    const SigpipeBlock sigpipe;
    RunClock run(limits);
    if (!printerSetting.empty() && printerSetting.front() == '|') {
      return PipeToCommand(printerSetting.substr(1), bytes, run);
    }
    if (printerSetting.empty()) return AppendToPath(kDefaultPrinterFile, false, bytes, run);
    return AppendToPath(printerSetting, true, bytes, run);
  } catch (const std::exception& e) {
    return Failed(std::string("the report could not be sent: ") + e.what());
  } catch (...) {
    return PrintFailure{{"the report could not be sent"}, false};
  }
}

PrintResult SendToPrinter(const std::string& printerSetting, std::string_view bytes,
                          std::chrono::milliseconds timeLimit) {
  PrintLimits limits;
  limits.idle = timeLimit;
  return SendToPrinter(printerSetting, bytes, limits);
}

}  // namespace qm

/*
 * Encodes report lines as printer bytes and delivers them, either by appending to a file or device
 * or by piping them into a shell command. Both deliveries write to non-blocking descriptors and
 * wait with poll, and they push their deadline back whenever data moves, so the limit bounds a
 * silence and not the whole transfer. A failure comes back as a value with a reason cleaned up for
 * one screen message. SIGPIPE stays blocked for the whole delivery, so a reader that has gone
 * shows up as a write error.
 */
#include "reports/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>

#include "console/cp437.h"

// POSIX leaves this declaration to the program. SpawnShell passes it on, so the command gets the
// same PATH and other variables as this process.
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
// How often a running command is looked at while nothing else happens.
constexpr std::chrono::milliseconds kChildCheck{50};
// How often a device or FIFO that is not there yet is tried again.
constexpr std::chrono::milliseconds kOpenRetry{20};

// Owns one descriptor, with -1 for none. Copying is disabled because two owners would close the
// same number twice.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Close(); }
  int Get() const { return fd_; }
  bool Open() const { return fd_ >= 0; }
  // Closes the descriptor; the error of the close, or 0.
  int Close() {
    if (fd_ < 0) return 0;
    const int result = ::close(fd_);
    // Cleared even when the close failed: on Linux the number is released anyway, and a second
    // close could hit a descriptor opened since.
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

// Keeps SIGPIPE from this thread while a report is written, so that a reader that went away is
// an EPIPE whatever the program's disposition; a SIGPIPE raised meanwhile is taken back.
class SigpipeBlock {
 public:
  SigpipeBlock() {
    sigemptyset(&set_);
    sigaddset(&set_, SIGPIPE);
    // Read before blocking, so that a SIGPIPE that was already waiting is left for its owner and
    // not taken back by the destructor.
    wasPending_ = Pending();
    pthread_sigmask(SIG_BLOCK, &set_, &previous_);
  }
  SigpipeBlock(const SigpipeBlock&) = delete;
  SigpipeBlock& operator=(const SigpipeBlock&) = delete;
  ~SigpipeBlock() {
    if (!wasPending_ && Pending()) {
      // A zero timeout makes sigtimedwait collect the waiting signal without sleeping. This has to
      // precede restoring the mask, or the signal would be delivered at that moment.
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
  // Whole seconds are shortened: 10000 ms reads "10 s", while 1500 ms stays "1500 ms" and 0 stays
  // "0 ms".
  if (ms >= 1000 && ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
  return std::to_string(ms) + " ms";
}

int PollTimeout(Clock::time_point deadline, std::chrono::milliseconds most) {
  // Rounding up turns the last fraction of a millisecond into 1 and not 0, which would make the
  // caller spin. The clamp matters too: a passed deadline gives 0, because poll takes a negative
  // timeout as waiting forever.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::clamp(left, std::chrono::milliseconds(0), most).count());
}

// One line of code page 437 text from a system text in UTF-8: line breaks and tabs become
// blanks, other control characters go, characters without a code page form become '?', runs
// of blanks shrink to one, and an overlong text is cut with "...".
std::string ScreenLine(std::string_view text) {
  std::string line;
  auto put = [&](char c) {
    // Dropping a blank at the start or after another blank is what shrinks runs while the line is
    // built.
    if (c == ' ' && (line.empty() || line.back() == ' ')) return;
    line += c;
  };
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    char32_t code = lead;
    size_t length = 1;
    if (lead >= 0x80) {
      // The lead byte gives the sequence length. A stray continuation byte (0x80 to 0xBF) gives 0
      // and counts as invalid, as does a sequence that runs past the end of the text.
      length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
      bool valid = length > 0 && i + length <= text.size();
      if (valid) {
        // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For C3 A9 this gives 3, and adding the six bits 0x29 makes 0xE9.
        code = lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
          const auto next = static_cast<unsigned char>(text[i + k]);
          valid = valid && (next & 0xC0) == 0x80;
          code = (code << 6) | (next & 0x3F);
        }
      }
      if (!valid) {
        put('?');
        // Just one byte is skipped, so a valid character right after a broken one is still read.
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
  // 147 characters plus the dots make exactly kReasonLimit. The line is single-byte text by now,
  // so the cut cannot split a character.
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
    // Blank lines are passed over without being counted, so "\nfirst\n\nsecond\nthird" gives
    // "first second".
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    if (!kept.empty()) kept += ' ';
    kept += line;
    ++lines;
  }
  return kept;
}

PrintResult Failure(std::string_view reason) {
  // Reasons can contain paths, system messages or command output, so they go through ScreenLine
  // here and callers need not prepare them.
  return PrintResult{false, ScreenLine(reason)};
}

std::string TimeoutReason(size_t written, size_t total, std::chrono::milliseconds limit) {
  if (written == 0) return "the printer did not take the report within " + LimitText(limit);
  return "the printer stopped taking the report after " + std::to_string(written) + " of " +
         std::to_string(total) + " bytes (nothing more within " + LimitText(limit) + ")";
}

// Opens a file or device for appending without blocking. A FIFO without a reader (and a
// device that is not there) is tried again until the time limit.
PrintResult OpenForAppending(const std::string& path, std::chrono::milliseconds limit, Fd& fd) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    // With O_NONBLOCK a FIFO without a reader fails with ENXIO instead of hanging the program.
    // O_NOCTTY keeps a terminal device from becoming the controlling terminal, and the umask
    // narrows the 0666 of a new file.
    const int opened = ::open(
        path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (opened >= 0) {
      fd.Reset(opened);
      return {true, {}};
    }
    // Saved at once, because the stat below can overwrite errno.
    const int error = errno;
    if (error == EINTR) continue;
    // ENXIO is the one error worth waiting for; others end the attempt immediately. The open comes
    // before the deadline test, so even a zero limit gets one try.
    if (error != ENXIO || Clock::now() >= deadline) {
      struct stat info {};
      if (error == ENXIO && ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) {
        return Failure("nothing read from " + path + " within " + LimitText(limit));
      }
      return Failure("cannot open " + path + ": " + ErrorText(error));
    }
    ::poll(nullptr, 0, PollTimeout(deadline, kOpenRetry));
  }
}

PrintResult AppendToPath(const std::string& path, std::string_view bytes,
                         std::chrono::milliseconds limit) {
  Fd fd;
  if (PrintResult opened = OpenForAppending(path, limit, fd); !opened.ok) return opened;
  size_t written = 0;
  // The time spent opening is not charged to the writing, which starts with the full limit. An
  // empty report skips the loop but still leaves the file created.
  auto deadline = Clock::now() + limit;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd.Get(), bytes.data() + written, bytes.size() - written);
    if (n > 0) {
      written += static_cast<size_t>(n);
      deadline = Clock::now() + limit;
      continue;
    }
    // A write that takes nothing without an error is handled like a full device: wait for POLLOUT
    // and try again.
    const int error = n < 0 ? errno : EAGAIN;
    if (error == EINTR) continue;
    if (error != EAGAIN && error != EWOULDBLOCK) {
      return Failure("cannot write to " + path + ": " + ErrorText(error));
    }
    if (Clock::now() >= deadline) return Failure(TimeoutReason(written, bytes.size(), limit));
    pollfd p{fd.Get(), POLLOUT, 0};
    ::poll(&p, 1, PollTimeout(deadline, limit));
  }
  // Closed explicitly because some file systems, such as NFS, report a failed write only at close;
  // the destructor would drop that error.
  if (const int error = fd.Close(); error != 0) {
    return Failure("cannot write to " + path + ": " + ErrorText(error));
  }
  return {true, {}};
}

// One output stream of the command. Its descriptor must be non-blocking, or Drain would hang on an
// open but empty pipe.
struct Capture {
  Fd fd;
  std::string text;

  // Reads what is there; false once the writer has closed its end or on an error.
  bool Drain(bool& progress) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
      if (n > 0) {
        progress = true;
        // Reading goes on after the limit so that a talkative command does not stall on a full
        // pipe. With 8000 bytes kept, a read of 4096 adds 192.
        const size_t room = kCaptureLimit - std::min(kCaptureLimit, text.size());
        text.append(buffer, std::min(room, static_cast<size_t>(n)));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
      // A closed descriptor is no longer polled by PipeToCommand.
      fd.Close();
      return false;
    }
  }
};

bool MakePipe(Fd& readEnd, Fd& writeEnd) {
  int ends[2];
  // Close-on-exec keeps the command from inheriting the parent's ends. If it held the write end of
  // its own input, it would never see the end of the report. The copies made by dup2 do not carry
  // the flag.
  if (::pipe2(ends, O_CLOEXEC) != 0) return false;
  readEnd.Reset(ends[0]);
  writeEnd.Reset(ends[1]);
  return true;
}

// Used on the parent's ends alone. The two ends of a pipe have separate status flags, so the
// command still reads and writes in the ordinary blocking way.
void SetNonBlocking(const Fd& fd) {
  const int flags = ::fcntl(fd.Get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.Get(), F_SETFL, flags | O_NONBLOCK);
}

// Starts `/bin/sh -c command` in a session of its own (no controlling terminal, so it cannot
// write over the screen), with SIGPIPE back to its default and no signal blocked.
int SpawnShell(const std::string& command, const Fd& input, const Fd& output, const Fd& error,
               pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_adddup2(&actions, input.Get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output.Get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, error.Get(), STDERR_FILENO);
  // An ignored signal stays ignored across exec and a blocked one stays blocked. SigpipeBlock is
  // active at this point, so without the default action and the empty mask the command would run
  // without a working SIGPIPE.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  // The attributes above take effect only with their flags. SETSID also makes the shell the leader
  // of a new process group, which lets a timeout kill its children along with it.
  posix_spawnattr_setflags(
      &attributes,
      static_cast<short>(POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID));
  std::string arg0 = "sh";
  std::string arg1 = "-c";
  std::string arg2 = command;
  char* argv[] = {arg0.data(), arg1.data(), arg2.data(), nullptr};
  // posix_spawn returns the error number itself and not through errno. A command the shell cannot
  // find is not an error here; it shows up later as an exit status.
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
    // The name is null for a signal without an abbreviation, and then the number stands alone;
    // signal 9 reads "signal 9 (SIGKILL)".
    const char* name = sigabbrev_np(WTERMSIG(status));
    return "the printer command was ended by signal " + std::to_string(WTERMSIG(status)) +
           (name != nullptr ? std::string(" (SIG") + name + ")" : std::string());
  }
  return "the printer command ended with status " + std::to_string(status);
}

PrintResult PipeToCommand(const std::string& command, std::string_view bytes,
                          std::chrono::milliseconds limit) {
  if (command.find_first_not_of(" \t") == std::string::npos) {
    return Failure("no printer command follows the | of the printer setting");
  }
  Fd inputRead, inputWrite;
  Capture output, error;
  Fd outputWrite, errorWrite;
  if (!MakePipe(inputRead, inputWrite) || !MakePipe(output.fd, outputWrite) ||
      !MakePipe(error.fd, errorWrite)) {
    return Failure("cannot make a pipe for the printer command: " + ErrorText(errno));
  }
  pid_t pid = -1;
  if (const int spawned = SpawnShell(command, inputRead, outputWrite, errorWrite, pid);
      spawned != 0) {
    return Failure(std::string("cannot start ") + kShell + ": " + ErrorText(spawned));
  }
  // The command has its own copies now. Were these kept open, its output would never reach end of
  // file and a write to a dead command would not fail with EPIPE.
  inputRead.Close();
  outputWrite.Close();
  errorWrite.Close();
  SetNonBlocking(inputWrite);
  SetNonBlocking(output.fd);
  SetNonBlocking(error.fd);

  size_t written = 0;
  int writeError = 0;
  int waitError = 0;
  int pollError = 0;
  bool exited = false;
  bool timedOut = false;
  int status = 0;
  // With nothing to write, the loop would never reach the close that tells the command its input
  // is complete.
  if (bytes.empty()) inputWrite.Close();
  auto deadline = Clock::now() + limit;
  for (;;) {
    pollfd fds[3];
    nfds_t count = 0;
    auto watch = [&](const Fd& fd, short events) {
      if (fd.Open()) fds[count++] = pollfd{fd.Get(), events, 0};
    };
    watch(inputWrite, POLLOUT);
    watch(output.fd, POLLIN);
    watch(error.fd, POLLIN);
    // Once the command has ended, what is left to read is read without waiting.
    const bool finishing = exited && !inputWrite.Open();
    // The end of a process does not wake poll, so the wait is capped at kChildCheck to let waitpid
    // look regularly. With all pipes closed this is just a short sleep.
    const int ready = ::poll(fds, count, finishing ? 0 : PollTimeout(deadline, kChildCheck));
    if (ready < 0 && errno != EINTR) {
      pollError = errno;
      break;
    }
    bool progress = false;
    // The descriptors are tried whatever poll reported; being non-blocking, they return at once
    // when nothing is ready.
    if (output.fd.Open()) output.Drain(progress);
    if (error.fd.Open()) error.Drain(progress);
    if (inputWrite.Open()) {
      const ssize_t n = ::write(inputWrite.Get(), bytes.data() + written, bytes.size() - written);
      if (n > 0) {
        written += static_cast<size_t>(n);
        progress = true;
        if (written == bytes.size()) inputWrite.Close();
      } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        // The loop goes on after a write error, because the command's message and exit status
        // usually explain more than EPIPE does.
        writeError = errno;
        inputWrite.Close();
      }
    }
    // finishing was set before this round's reads, so they came after the exit was noticed and
    // picked up output written just before it.
    if (finishing) break;
    if (!exited) {
      const pid_t waited = ::waitpid(pid, &status, WNOHANG);
      if (waited < 0 && errno != EINTR) waitError = errno;
      // If waitpid fails for good there is nothing more to wait for, so the command counts as
      // ended and the error is reported below.
      if (waited == pid || waitError != 0) exited = true;
      if (exited) progress = true;
    }
    if (progress) deadline = Clock::now() + limit;
    if (Clock::now() >= deadline) {
      timedOut = true;
      break;
    }
  }
  if (timedOut || !exited) {
    // The command runs in its own session: end all of it.
    ::kill(-pid, SIGKILL);
    if (!exited) {
      ::kill(pid, SIGKILL);
      // Collects the killed shell so that it does not remain as a zombie.
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }
  if (pollError != 0) {
    return Failure("cannot wait for the printer command: " + ErrorText(pollError));
  }

  // Error output is preferred, and ordinary output is the fallback when it holds nothing but
  // blanks.
  const std::string said =
      FirstLines(error.text).empty() ? FirstLines(output.text) : FirstLines(error.text);
  if (timedOut) {
    std::string reason = written < bytes.size()
                             ? TimeoutReason(written, bytes.size(), limit)
                             : "the printer command did not finish within " + LimitText(limit);
    if (!said.empty()) reason += ": " + said;
    return Failure(reason);
  }
  if (waitError != 0) {
    return Failure("cannot learn how the printer command ended: " + ErrorText(waitError));
  }
  // The exit status is judged before the write error: a command that fails early often leaves
  // input unread, and its own message is the better reason.
  const bool succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!succeeded) return Failure(said.empty() ? StatusText(status) : said);
  if (writeError == EPIPE) {
    return Failure(said.empty() ? "the printer command stopped reading before the end of the report"
                                : said);
  }
  if (writeError != 0 || written < bytes.size()) {
    return Failure("cannot write to the printer command: " +
                   ErrorText(writeError != 0 ? writeError : EPIPE));
  }
  return {true, {}};
}

}  // namespace

std::string EncodeReport(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    if (line == kPageBreak) {
      out += line;
    } else {
      for (const char c : line) {
        // char may be signed, so bytes from 0x80 up would compare as negative without the cast.
        const auto byte = static_cast<unsigned char>(c);
        // These codes mean the same in code page 437 and UTF-8 and pass unchanged; a byte such as
        // 0x82 becomes the two bytes C3 A9.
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
                          std::chrono::milliseconds timeLimit) {
  try {
    // Must be in place before either delivery starts, and is undone on return or exception.
    const SigpipeBlock sigpipe;
    if (!printerSetting.empty() && printerSetting.front() == '|') {
      return PipeToCommand(printerSetting.substr(1), bytes, timeLimit);
    }
    return AppendToPath(printerSetting.empty() ? kDefaultPrinterFile : printerSetting, bytes,
                        timeLimit);
  } catch (const std::exception& e) {
    return PrintResult{false, ScreenLine(std::string("the report could not be sent: ") + e.what())};
  } catch (...) {
    return PrintResult{false, "the report could not be sent"};
  }
}

}  // namespace qm

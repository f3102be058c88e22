// Measures the real program on a pseudo-terminal of 80 x 25 (TERM=xterm-256color, UTF-8), driven
// as an operator would: one key or one field per write, with short pauses. It prints
//   - the time from start to the first full frame (the title screen's last row received), over
//     a number of starts, in a new directory (QUILLMST.CFG created) and with the file present;
//   - the CPU time over a number of idle seconds on the title screen, on the main menu and in an
//     entry field;
//   - the bytes sent for one Down arrow on the main menu, for one PgDn in a 360-payment schedule
//     and for a whole screen (the first frame, and the redraw after a resize);
//   - the resident memory after the largest tables (a 2600-payment loan, a 9999-period
//     depreciation).
// Usage: terminal_measure PATH-TO-QUILLMASTER [IDLE-SECONDS [STARTS]]
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kTitleLastRow = "<Esc>=Quit";
// Only the main menu shows this text (the loan screens head row 2 with its first line).
constexpr const char* kMenuLine = "different loan values";
constexpr const char* kDown = "\033[B";
constexpr const char* kPageDown = "\033[6~";
constexpr const char* kEsc = "\033";

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Program {
  int fd = -1;
  pid_t pid = -1;
  std::string output;
  Clock::time_point started;

  bool Start(const std::string& binary, const std::string& dir) {
    struct winsize size = {25, 80, 0, 0};
    started = Clock::now();
    pid = forkpty(&fd, nullptr, nullptr, &size);
    if (pid < 0) return false;
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(126);
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("LC_ALL");
      setenv("ESCDELAY", "25", 1);
      execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return true;
  }

  // Reads what arrives until the text is seen after offset `from` (true) or the time is up.
  bool ReadUntil(const std::string& text, int timeoutMs, std::size_t from = 0) {
    auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (output.find(text, from) == std::string::npos) {
      int left = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
      if (left <= 0 || !ReadSome(left)) return false;
    }
    return true;
  }
  // Reads until nothing arrives for quietMs (at most 5 s); returns the bytes read.
  std::size_t ReadUntilQuiet(int quietMs) {
    std::size_t before = output.size();
    auto end = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < end && ReadSome(quietMs)) {
    }
    return output.size() - before;
  }
  // Reads whatever arrives for the given time; returns the bytes read.
  std::size_t ReadFor(int ms) {
    std::size_t before = output.size();
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      int left = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
      if (left <= 0) break;
      ReadSome(left);
    }
    return output.size() - before;
  }
  bool ReadSome(int timeoutMs) {
    struct pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    char buffer[8192];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    output.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  void Send(const std::string& keys) {
    if (write(fd, keys.data(), keys.size()) < 0) std::perror("write");
  }
  // Once the screen has settled (a screen throws away keys typed before it waits), sends the keys
  // and waits for the text to appear in what arrives after them.
  bool SendUntil(const std::string& keys, const std::string& text, int timeoutMs = 3000) {
    ReadUntilQuiet(100);
    const std::size_t from = output.size();
    Send(keys);
    return ReadUntil(text, timeoutMs, from);
  }
  // Types a field's text in one write, then Enter, as an operator would.
  void Field(const std::string& text) {
    if (!text.empty()) {
      Send(text);
      ReadFor(100);
    }
    Send("\r");
    ReadFor(200);
  }
  void Resize(unsigned short rows, unsigned short columns) {
    struct winsize size = {rows, columns, 0, 0};
    ioctl(fd, TIOCSWINSZ, &size);
  }
  // Ends the program and waits for it.
  void Stop() {
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200 && waitpid(pid, &status, WNOHANG) == 0; ++i) ReadFor(10);
    if (waitpid(pid, &status, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    close(fd);
  }
};

// The CPU time the process has used: from /proc/PID/schedstat in nanoseconds where the kernel
// keeps it, else from the clock ticks of /proc/PID/stat.
double CpuSeconds(pid_t pid) {
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  long long nanoseconds = -1;
  if (schedstat >> nanoseconds && nanoseconds >= 0) return static_cast<double>(nanoseconds) * 1e-9;
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string content((std::istreambuf_iterator<char>(in)), {});
  std::istringstream fields(content.substr(content.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A line of /proc/PID/status, such as "VmHWM:     4312 kB", as its number of kB.
long StatusKilobytes(pid_t pid, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(name + ":", 0) == 0) return std::atol(line.c_str() + name.size() + 1);
  }
  return -1;
}

void PrintMemory(const Program& program, const char* when) {
  std::printf("resident memory %s: VmHWM %ld kB, VmRSS %ld kB\n", when,
              StatusKilobytes(program.pid, "VmHWM"), StatusKilobytes(program.pid, "VmRSS"));
}

// The CPU share of one core while the program idles; the terminal's output is read all along,
// as a terminal would, so that an animation never stalls on a full buffer.
struct Idle {
  double cpuSeconds = 0;
  std::size_t bytes = 0;
};
Idle IdleFor(Program& program, int seconds) {
  const double before = CpuSeconds(program.pid);
  Idle idle;
  idle.bytes = program.ReadFor(seconds * 1000);
  idle.cpuSeconds = CpuSeconds(program.pid) - before;
  return idle;
}

void PrintIdle(const char* where, const Idle& idle, int seconds) {
  std::printf("idle %s for %d s: %.3f s of CPU (%.3f %% of one core), %zu bytes sent\n", where,
              seconds, idle.cpuSeconds, 100.0 * idle.cpuSeconds / seconds, idle.bytes);
}

struct Starts {
  std::vector<double> firstFrameMs;
  std::size_t firstFrameBytes = 0;
};

// Starts the program until its first frame; false (and the program ended) when none came.
bool StartToTitle(Program& program, const std::string& binary, const std::string& dir) {
  if (!program.Start(binary, dir)) return false;
  if (program.ReadUntil(kTitleLastRow, 5000)) return true;
  program.Stop();
  return false;
}

// Starts the program `count` times and times each first frame. With a fresh directory each
// start creates QUILLMST.CFG; otherwise they all share one where it already exists.
bool TimeStarts(const std::string& binary, int count, bool freshDirectory, Starts& starts) {
  char sharedTemplate[] = "/tmp/quillmaster-measure-XXXXXX";
  const std::string shared = mkdtemp(sharedTemplate);
  bool ok = true;
  if (!freshDirectory) {
    Program first;  // creates the file
    ok = StartToTitle(first, binary, shared);
    if (ok) first.Stop();
  }
  for (int i = 0; ok && i < count; ++i) {
    char dirTemplate[] = "/tmp/quillmaster-measure-XXXXXX";
    const std::string dir = freshDirectory ? mkdtemp(dirTemplate) : shared;
    Program program;
    ok = StartToTitle(program, binary, dir);
    if (ok) {
      starts.firstFrameMs.push_back(MillisecondsSince(program.started));
      // The frame's last bytes follow the text; the next animation step comes a tick later.
      program.ReadUntilQuiet(15);
      starts.firstFrameBytes = program.output.size();
      program.Stop();
    }
    if (freshDirectory) std::filesystem::remove_all(dir);
  }
  std::filesystem::remove_all(shared);
  return ok;
}

void PrintStarts(const char* what, Starts& starts) {
  std::vector<double>& ms = starts.firstFrameMs;
  std::sort(ms.begin(), ms.end());
  std::printf("first full frame, %s: median %.1f ms (min %.1f, max %.1f, %zu starts)\n", what,
              ms[ms.size() / 2], ms.front(), ms.back(), ms.size());
}

bool Fail(Program& program, const char* what) {
  std::fprintf(stderr, "terminal_measure: %s did not appear\n", what);
  program.Stop();
  return false;
}

// Types a specific loan from the main menu up to its report menu (the tables built).
bool EnterLoan(Program& program, const char* frequencyLine, const std::vector<std::string>& fields,
               bool monthly) {
  if (!program.SendUntil("1", "Do you want to calculate for:")) return false;
  if (!program.SendUntil(frequencyLine, "Enter the NET AMOUNT")) return false;
  program.ReadUntilQuiet(100);
  std::size_t from = program.output.size();
  for (const std::string& field : fields) program.Field(field);
  if (monthly) {
    if (!program.ReadUntil("Enter the DUE DATE", 3000, from)) return false;
    from = program.output.size();
    program.Field("");
  }
  if (!program.ReadUntil("[ENTER]=Continue", 3000, from)) return false;
  return program.SendUntil("\r", "Display the report", 5000);
}

bool MeasureSession(const std::string& binary, const std::string& dir, int idleSeconds) {
  Program program;
  if (!StartToTitle(program, binary, dir)) {
    std::fprintf(stderr, "terminal_measure: the title screen did not appear\n");
    return false;
  }
  program.ReadFor(300);
  PrintMemory(program, "on the title screen");
  PrintIdle("on the title screen", IdleFor(program, idleSeconds), idleSeconds);

  // The title throws away keys typed before it waits: send Enter until the menu comes.
  bool menu = false;
  for (int i = 0; i < 5 && !menu; ++i) menu = program.SendUntil("\r", kMenuLine, 1000);
  if (!menu) return Fail(program, "the main menu");
  program.ReadUntilQuiet(300);
  program.Send(kDown);
  std::printf("one Down arrow on the main menu: %zu bytes sent\n", program.ReadUntilQuiet(300));
  PrintIdle("on the main menu", IdleFor(program, idleSeconds), idleSeconds);

  program.Resize(30, 100);
  program.ReadUntilQuiet(300);
  program.Resize(25, 80);
  std::printf("the whole main menu again after a resize: %zu bytes sent\n",
              program.ReadUntilQuiet(300));

  if (!program.SendUntil("1", "Do you want to calculate for:")) {
    return Fail(program, "the frequency choice");
  }
  if (!program.SendUntil("1", "Enter the NET AMOUNT")) return Fail(program, "the entry screen");
  program.ReadUntilQuiet(300);
  PrintIdle("in the loan amount field", IdleFor(program, idleSeconds), idleSeconds);
  if (!program.SendUntil(kEsc, "Do you want to calculate for:") ||
      !program.SendUntil(kEsc, kMenuLine)) {
    return Fail(program, "the main menu after Esc");
  }
  program.ReadUntilQuiet(300);

  // 100000 at 8 % over 30 years of monthly payments: 360 rows.
  if (!EnterLoan(program, "1", {"100000", "0", "0", "8", "30", ""}, true)) {
    return Fail(program, "the 360-payment loan's report menu");
  }
  if (!program.SendUntil("1", "NET TO BORROWER")) return Fail(program, "the loan summary");
  program.ReadUntilQuiet(300);
  if (!program.SendUntil("\r", "360 MONTHLY Payments")) return Fail(program, "the schedule");
  program.ReadUntilQuiet(300);
  program.Send(kPageDown);
  std::printf("one PgDn in the 360-payment schedule: %zu bytes sent\n",
              program.ReadUntilQuiet(300));
  if (!program.SendUntil(kEsc, "Display the report")) return Fail(program, "the report menu");
  program.ReadUntilQuiet(300);
  PrintMemory(program, "after the 360-payment loan");

  // 150000 at 3 % over 50 years of weekly payments: 2600 rows.
  if (!program.SendUntil("4", kMenuLine)) return Fail(program, "the main menu");
  program.ReadUntilQuiet(300);
  if (!EnterLoan(program, "2", {"150000", "0", "0", "3", "50", ""}, false)) {
    return Fail(program, "the 2600-payment loan's report menu");
  }
  program.ReadUntilQuiet(300);
  PrintMemory(program, "after the 2600-payment loan's tables");

  if (!program.SendUntil("4", kMenuLine)) return Fail(program, "the main menu");
  program.ReadUntilQuiet(300);
  if (!program.SendUntil("3", "Do you want to calculate for:")) {
    return Fail(program, "the depreciation's frequency choice");
  }
  if (!program.SendUntil("1", "PURCHASE PRICE")) return Fail(program, "the depreciation entry");
  program.ReadUntilQuiet(300);
  const std::size_t from = program.output.size();
  for (const char* field : {"2500000", "9999", "100000"}) program.Field(field);
  if (!program.ReadUntil("9999 MONTHLY Depreciation Figures", 5000, from)) {
    return Fail(program, "the depreciation schedule");
  }
  program.ReadUntilQuiet(300);
  PrintMemory(program, "after the 9999-period depreciation's tables");

  if (!program.SendUntil(kEsc, kMenuLine)) return Fail(program, "the main menu");
  program.ReadUntilQuiet(300);
  program.Send("4");
  int status = 0;
  for (int i = 0; i < 200 && waitpid(program.pid, &status, WNOHANG) == 0; ++i) program.ReadFor(10);
  close(program.fd);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PATH-TO-QUILLMASTER [IDLE-SECONDS [STARTS]]\n", argv[0]);
    return 2;
  }
  const std::string binary = std::filesystem::absolute(argv[1]).string();
  const int idleSeconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
  const int startCount = argc > 3 ? std::max(1, std::atoi(argv[3])) : 21;

  Starts fresh, again;
  if (!TimeStarts(binary, startCount, true, fresh) ||
      !TimeStarts(binary, startCount, false, again)) {
    std::fprintf(stderr, "terminal_measure: the title screen did not appear\n");
    return 1;
  }
  PrintStarts("first start (QUILLMST.CFG created)", fresh);
  PrintStarts("QUILLMST.CFG present", again);
  std::printf("the first frame: %zu bytes sent\n", again.firstFrameBytes);
  char dirTemplate[] = "/tmp/quillmaster-measure-XXXXXX";
  const std::string dir = mkdtemp(dirTemplate);
  const bool measured = MeasureSession(binary, dir, idleSeconds);
  std::filesystem::remove_all(dir);
  return measured ? 0 : 1;
}

// Measures the real program on a pseudo-terminal of 80 x 25 (TERM=xterm-256color):
//   - the time from start to its first full frame (the title screen's last row received),
//   - the bytes it sends for one Down arrow on the main menu,
//   - its CPU time while it idles on the main menu for a number of seconds.
// Usage: terminal_measure PATH-TO-QUILLMASTER [IDLE-SECONDS]
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct Program {
  int fd = -1;
  pid_t pid = -1;
  std::string output;

  // Reads what arrives until the text is seen (true) or the time is up.
  bool ReadUntil(const std::string& text, int timeoutMs) {
    auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (output.find(text) == std::string::npos) {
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
};

double CpuSeconds(pid_t pid) {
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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PATH-TO-QUILLMASTER [IDLE-SECONDS]\n", argv[0]);
    return 2;
  }
  const std::string binary = std::filesystem::absolute(argv[1]).string();
  const int idleSeconds = argc > 2 ? std::atoi(argv[2]) : 10;
  char dirTemplate[] = "/tmp/quillmaster-measure-XXXXXX";
  const std::string dir = mkdtemp(dirTemplate);

  struct winsize size = {25, 80, 0, 0};
  Program program;
  const auto start = Clock::now();
  program.pid = forkpty(&program.fd, nullptr, nullptr, &size);
  if (program.pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("ESCDELAY", "25", 1);
    execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (!program.ReadUntil("<Esc>=Quit", 5000)) {
    std::fprintf(stderr, "no title screen\n");
    return 1;
  }
  const double firstFrameMs =
      std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  // The title animates without pause: go straight on to the menu.
  program.Send("\r");
  program.ReadUntil("Calculate a specific loan", 3000);
  program.ReadUntilQuiet(300);
  program.Send("\033[B");
  const std::size_t downBytes = program.ReadUntilQuiet(300);

  const double cpuBefore = CpuSeconds(program.pid);
  std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
  const double cpuAfter = CpuSeconds(program.pid);
  program.ReadUntilQuiet(10);

  program.Send("4");
  int status = 0;
  for (int i = 0; i < 100 && waitpid(program.pid, &status, WNOHANG) == 0; ++i) {
    program.ReadUntilQuiet(20);
  }
  std::filesystem::remove_all(dir);

  std::printf("first full frame: %.1f ms after start\n", firstFrameMs);
  std::printf("one Down arrow on the main menu: %zu bytes sent to the terminal\n", downBytes);
  std::printf("idle on the main menu for %d s: %.3f s of CPU (%.3f %% of one core)\n", idleSeconds,
              cpuAfter - cpuBefore, 100.0 * (cpuAfter - cpuBefore) / idleSeconds);
  return 0;
}

/*
 * Finds processes by a piece of their command line, reading the cmdline file of the entries under
 * /proc. ProcessesGone repeats the whole scan every 10 ms until nothing matches or its minute is
 * up.
 */
#include "support/processes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

namespace qm::test {

namespace {

// A process's command line; empty when it cannot be read, as when the process ends meanwhile
// (the read then fails with ESRCH).
std::string CommandLineOf(const std::filesystem::path& process) {
  std::string line;
  const int fd = open((process / "cmdline").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return line;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    line.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return line;
}

}  // namespace

// The caller's own process is scanned too, so marker must not stand in the tests' own command
// line. Arguments there are separated by NUL bytes, so a marker with a blank matches only inside
// one argument.
bool ProcessRuns(const std::string& marker) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
    if (CommandLineOf(it->path()).find(marker) != std::string::npos) return true;
  }
  return false;
}

bool ProcessesGone(const std::string& marker) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (ProcessRuns(marker)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace qm::test

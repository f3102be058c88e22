#include "support/processes.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

namespace qm::test {

bool ProcessRuns(const std::string& marker) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
    std::ifstream in(it->path() / "cmdline", std::ios::binary);
    const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (line.find(marker) != std::string::npos) return true;
  }
  return false;
}

bool ProcessesGone(const std::string& marker) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (ProcessRuns(marker)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace qm::test

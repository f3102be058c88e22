/*
 * Gives a test its own working directory and a whole program on a scripted terminal. Restart
 * builds the terminal and then the App on it, Type queues keys, and Run plays them until the
 * program exits or the script runs dry. The working directory belongs to the process, so two live
 * TempDirectory objects must end in reverse order of their making.
 */
#include "support/app_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "shell/program_loop.h"

namespace qm::test {

TempDirectory::TempDirectory() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "quillmaster-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so pattern names the new directory
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(path_);
}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  // Leave the directory first, so the process does not stay in one that has been removed.
  std::filesystem::current_path(previous_, ignored);
  // Give back write permission anywhere a test took it away, then remove everything.
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string FileBytes(const std::filesystem::path& path) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) return {};
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

AppTest::AppTest(LocalTime start, std::vector<std::string> arguments) {
  Restart(std::move(arguments), start);
}

void AppTest::Restart(std::vector<std::string> arguments, LocalTime start) {
  // The App works on the terminal, so it must go before the terminal it was built on is replaced.
  app.reset();
  terminal = std::make_unique<ScriptedTerminal>(start);
  app = std::make_unique<App>(*terminal, std::move(arguments));
  exited = false;
}

void AppTest::Type(std::string_view names) {
  for (auto& key : KeysNamed(names)) terminal->TypeKey(key);
}

bool AppTest::Run() {
  // EndOfScript is the normal end of a script that leaves the program waiting. SpinDetected is not
  // caught here and reaches the test.
  try {
    RunApp(*app);
    exited = true;
  } catch (const EndOfScript&) {
    exited = false;
  }
  return exited;
}

}  // namespace qm::test

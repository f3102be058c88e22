#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"

namespace qm::test {

// A fresh working directory per test, so the configuration file starts absent.
class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// A file's bytes; empty when it is missing or a directory.
std::string FileBytes(const std::filesystem::path& path);
// Replaces a file's contents with bytes.
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

// The whole program on the scripted terminal, in its own directory.
class AppTest : public ::testing::Test {
 protected:
  explicit AppTest(LocalTime start = LocalTime{1991, 3, 7, 10, 5, 0, 0},
                   std::vector<std::string> arguments = {});

  // Types the named keys (see KeyNamed).
  void Type(std::string_view names);
  // Runs the program from its start until it waits with nothing left to type; true when it
  // ended through its exit instead.
  bool Run();
  // Checks to make when the program next waits, after the keys typed so far.
  void Then(std::function<void()> check) { terminal->Then(std::move(check)); }
  const CellScreen& Frame() const { return terminal->Frame(); }
  std::string Row(int row) const { return RowText(Frame(), row); }

  void Restart(std::vector<std::string> arguments, LocalTime start);

  TempDirectory directory;
  std::unique_ptr<ScriptedTerminal> terminal;
  std::unique_ptr<App> app;
  bool exited = false;
};

}  // namespace qm::test

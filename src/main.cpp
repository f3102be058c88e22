#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "build_info/version.h"
#include "cli/command_line.h"
#include "console/terminal/ncurses_terminal.h"
#include "shell/program_loop.h"

int main(int argc, char** argv) {
  // A write past the file-size limit fails with EFBIG like any other write, instead of ending the
  // program wherever it happens.
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  // Help, the version and the commands print before any terminal is opened; only no arguments,
  // or display switches alone, start the screens.
  const std::string version = std::string(qm::kProductName) + " " + qm::kReleaseText;
  if (const std::optional<int> status = qm::RunCommandLine(arguments, version)) return *status;
  auto opened = qm::NcursesTerminal::Open();
  if (!opened) {
    std::fprintf(stderr, "quillmaster: %s\n", opened.error().reason.c_str());
    return 1;
  }
  std::unique_ptr<qm::NcursesTerminal> terminal = std::move(opened.value());
  int status = 0;
  {
    qm::App app(*terminal, arguments);
    if (const char* printer = std::getenv("QUILLMASTER_PRINTER")) app.printerSetting = printer;
    status = qm::RunApp(app);
  }
  terminal->Restore();
  return status;
}

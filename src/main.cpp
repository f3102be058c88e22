#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "console/terminal/ncurses_terminal.h"
#include "shell/program_loop.h"

namespace {

constexpr const char* kUsage =
    "Usage: quillmaster [/M | /B]\n"
    "       quillmaster --help | --version\n"
    "\n"
    "A full-screen loan and depreciation calculator for an 80 x 25 terminal.\n"
    "  /M, /B     start in the monochrome scheme (anywhere in the arguments, any case)\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "The company details are kept in QUILLMST.CFG in the current directory.\n";

// Prints a text on standard output and ends it: 0, or 1 with the reason when the text could not
// be written (a full disk, a closed output).
int PrintAndClose(const char* text) {
  errno = 0;
  std::fputs(text, stdout);
  std::fflush(stdout);
  int reason = errno;
  bool failed = std::ferror(stdout) != 0;
  if (std::fclose(stdout) != 0 && !failed) {
    failed = true;
    reason = errno;
  }
  if (!failed) return 0;
  std::fprintf(stderr, "quillmaster: cannot write to standard output: %s\n",
               reason != 0 ? std::strerror(reason) : "write error");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  for (const std::string& argument : arguments) {
    if (argument == "--help") return PrintAndClose(kUsage);
    if (argument == "--version") return PrintAndClose("QUILLMASTER 6.00\n");
  }
  std::string error;
  auto terminal = qm::NcursesTerminal::Open(error);
  if (!terminal) {
    std::fprintf(stderr, "quillmaster: %s\n", error.c_str());
    return 1;
  }
  int status = 0;
  {
    qm::App app(*terminal, arguments);
    if (const char* printer = std::getenv("QUILLMASTER_PRINTER")) app.printerSetting = printer;
    status = qm::RunApp(app);
  }
  terminal->Restore();
  return status;
}

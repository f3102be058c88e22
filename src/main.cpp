#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "build_info/version.h"
#include "cli/command_line.h"
#include "console/terminal/ncurses_terminal.h"
#include "shell/program_loop.h"

namespace {

constexpr const char* kUsage =
    "Usage: quillmaster [/M | /B]\n"
    "       quillmaster loan [--frequency F] [--amount A] [--points P] [--fees F] [--rate R]\n"
    "                        [--years Y] [--balloon B] [--payment X] [--first-payment MM-DD-YYYY]\n"
    "                        [--schedule | --payoff K] [--format text|csv|json]\n"
    "       quillmaster loan --batch [--format csv|json]\n"
    "       quillmaster depreciation [--frequency F] --price P --life N [--scrap S]\n"
    "                        [--format text|csv|json]\n"
    "       quillmaster compare [--frequency F] --amount A --rate R --years Y [--points P]\n"
    "                        [--fees F] [--balloon B] [--format text|csv|json]\n"
    "       quillmaster --help | --version\n"
    "\n"
    "A full-screen loan and depreciation calculator for an 80 x 25 terminal.\n"
    "  /M, /B     start in the monochrome scheme (anywhere in the arguments, any case)\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "Commands (no terminal, no files; bad input exits 2):\n"
    "  loan          solve a loan: leave out one of --amount, --rate and --years and give\n"
    "                --payment; --frequency is monthly, weekly, bi-weekly, semi-monthly or\n"
    "                yearly; --schedule adds the schedule, --payoff K the payoff amounts\n"
    "                after payment K; --first-payment dates a monthly loan (today otherwise)\n"
    "  loan --batch  one loan per CSV row on standard input, columns named like the options\n"
    "  depreciation  straight-line and sum-of-digits schedules; --life counts periods\n"
    "  compare       the payments of 16 rates and 7 amounts around the loan given\n"
    "  --format      text (the default), csv or json\n"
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
  // A write past the file-size limit fails with EFBIG like any other write, instead of ending the
  // program wherever it happens.
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  // A command prints its calculation before any terminal is opened.
  if (const std::optional<int> status = qm::RunCommandLine(arguments)) return *status;
  for (const std::string& argument : arguments) {
    if (argument == "--help") return PrintAndClose(kUsage);
    if (argument == "--version") {
      return PrintAndClose((std::string(qm::kProductName) + " " + qm::kReleaseText + "\n").c_str());
    }
  }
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

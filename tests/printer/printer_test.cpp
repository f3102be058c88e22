#include "printer/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "support/app_fixture.h"
#include "support/processes.h"
#include "support/unprivileged.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The reason a run failed; empty when the report was sent.
std::string ReasonOf(const PrintResult& result) {
  return result ? std::string() : result.error().reason;
}

// A report larger than any pipe's buffer, so that a reader that stops is noticed.
std::string LargeReport() {
  std::string bytes;
  for (int i = 0; bytes.size() < (1u << 20); ++i) bytes += "line " + std::to_string(i) + "\r\n";
  return bytes;
}

// How long a run that a limit or a stop ends may take, however loaded the machine: far less than
// the limits these runs never reach and than the commands' own sleep.
constexpr auto kLate = std::chrono::milliseconds(1min);
// A limit that no run here reaches: it ends on its own, or by a shorter limit or a stop.
constexpr auto kUnreached = 2 * kLate;
// An idle limit that gives a command started on a loaded machine time to read the report or
// say something before the limit passes.
constexpr auto kCommandLimit = std::chrono::milliseconds(3s);
// An idle limit for a device, where nothing but this process acts.
constexpr auto kDeviceLimit = std::chrono::milliseconds(100ms);

// A word no other process's command line holds, to find the printer command's processes by.
std::string Marker() {
  return "qm-printer-" + std::to_string(getpid());
}

TEST(PrinterEncoding, LinesEndInCrLfAndHighBytesBecomeUtf8) {
  const std::vector<std::string> lines = {"PAGE 1", "\xC4\xC4\xB3 caf\x82", "\f", ""};
  EXPECT_EQ(EncodeReport(lines), "PAGE 1\r\n──│ café\r\n\f\r\n\r\n");
  EXPECT_EQ(EncodeReport({}), "");
}

// Control bytes of a stored text print as the glyphs the screen shows; only a line holding
// just the form feed, the report's page break, keeps a control byte.
TEST(PrinterEncoding, ControlBytesPrintAsTheirGlyphs) {
  const std::vector<std::string> lines = {
      "QUILL \x1B]0;x\x07 SONS", std::string("\x1B[2J\x00\x7F\x01\x1F", 8), "\f\f", " \f", "\f"};
  EXPECT_EQ(EncodeReport(lines), "QUILL ←]0;x• SONS\r\n←[2J ⌂☺▼\r\n♀♀\r\n ♀\r\n\f\r\n");
}

TEST(Printer, AppendsToTheDefaultFileAndToAPath) {
  test::TempDirectory directory;
  { std::ofstream("LPT1.PRN", std::ios::binary) << "earlier\r\n"; }
  EXPECT_TRUE(SendToPrinter("", "first\r\n").ok());
  EXPECT_TRUE(SendToPrinter("", "\fsecond\r\n").ok());
  EXPECT_EQ(test::FileBytes("LPT1.PRN"), "earlier\r\nfirst\r\n\fsecond\r\n");

  const std::string path = (directory.Path() / "reports.txt").string();
  EXPECT_TRUE(SendToPrinter(path, "one\r\n").ok());
  const PrintResult second = SendToPrinter(path, "two\r\n");
  EXPECT_TRUE(second.ok()) << ReasonOf(second);
  EXPECT_EQ(test::FileBytes(path), "one\r\ntwo\r\n");
}

TEST(Printer, CommandReceivesTheReportAndItsOutputStaysOffTheScreen) {
  test::TempDirectory directory;
  const std::string report = LargeReport();
  // The command's own output must not reach the program's standard output or error, which are
  // the terminal; send them to a file for the duration.
  const std::string screen = (directory.Path() / "screen").string();
  const int saved[2] = {dup(STDOUT_FILENO), dup(STDERR_FILENO)};
  const int file = open(screen.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  dup2(file, STDOUT_FILENO);
  dup2(file, STDERR_FILENO);
  close(file);
  // Error output larger than a pipe's buffer before the command reads: it is drained while the
  // report is written.
  const PrintResult noisy = SendToPrinter(
      "|echo request id is LPT-1; head -c 200000 /dev/zero >&2; cat > received", report);
  dup2(saved[0], STDOUT_FILENO);
  dup2(saved[1], STDERR_FILENO);
  close(saved[0]);
  close(saved[1]);

  EXPECT_TRUE(noisy.ok()) << ReasonOf(noisy);
  EXPECT_EQ(test::FileBytes("received"), report);
  EXPECT_EQ(test::FileBytes(screen), "");

  const PrintResult empty = SendToPrinter("|cat > nothing", "");
  EXPECT_TRUE(empty.ok()) << ReasonOf(empty);
  EXPECT_EQ(test::FileBytes("nothing"), "");
}

TEST(Printer, FailuresGiveTheirReason) {
  test::TempDirectory directory;
  const std::string report = LargeReport();
  struct Case {
    std::string setting;
    std::string bytes;
    std::string reason;  // the whole reason, or its beginning when it ends in "..."
  };
  const Case cases[] = {
      {"|nosuch-printer-command", "x\r\n", "sh: 1: nosuch-printer-command: not found"},
      {"|cat >/dev/null; echo 'lp: Error - The printer or class does not exist.' >&2; exit 1",
       "x\r\n", "lp: Error - The printer or class does not exist."},
      // Only the first two lines of the error output, on one line.
      {"|cat >/dev/null; printf 'first\\n\\n second \\nthird\\n' >&2; exit 2", "x\r\n",
       "first second"},
      {"|cat >/dev/null; echo only on stdout; exit 1", "x\r\n", "only on stdout"},
      {"|cat >/dev/null; exit 3", "x\r\n", "the printer command exited with status 3"},
      {"|kill -TERM $$", report, "the printer command was ended by signal 15 (SIGTERM)"},
      {"|head -c 10 >/dev/null", report,
       "the printer command stopped reading before the end of the report"},
      // The report fits in the pipe's buffer: the command ends leaving it there.
      {"|head -c 10 >/dev/null", report.substr(0, 4000),
       "the printer command stopped reading before the end of the report"},
      {"|true", "x\r\n", "the printer command stopped reading before the end of the report"},
      {"|", "x\r\n", "no printer command follows the | of the printer setting"},
      {"/dev/full", "x\r\n", "cannot write to /dev/full: No space left on device"},
      {"/nonexistent-directory/LPT1.PRN", "x\r\n",
       "cannot open /nonexistent-directory/LPT1.PRN: No such file or directory"},
      {directory.Path().string(), "x\r\n",
       "cannot open " + directory.Path().string() + ": Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    const PrintResult result = SendToPrinter(c.setting, c.bytes, kUnreached);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(ReasonOf(result), c.reason);
  }
}

TEST(Printer, AReaderThatGoesAwayIsAFailureWhateverSigpipeDoes) {
  const std::string report = LargeReport();
  // The program ignores SIGPIPE; sending must not depend on it.
  for (auto disposition : {SIG_IGN, SIG_DFL}) {
    struct sigaction previous {};
    struct sigaction action {};
    action.sa_handler = disposition;
    sigaction(SIGPIPE, &action, &previous);
    const PrintResult result = SendToPrinter("|exec 0<&-; sleep 0.05", report, kUnreached);
    sigaction(SIGPIPE, &previous, nullptr);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(ReasonOf(result), "the printer command stopped reading before the end of the report");
  }
  sigset_t pending;
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
}

TEST(Printer, AnUnwritablePath) {
  test::TempDirectory directory;
  chmod(directory.Path().c_str(), 0755);
  fs::create_directory("locked");
  chmod("locked", 0555);
  const std::string path = (directory.Path() / "locked" / "LPT1.PRN").string();
  EXPECT_EQ(test::RunUnprivileged([&] {
              const PrintResult result = SendToPrinter(path, "x\r\n");
              return !result.ok() &&
                     ReasonOf(result) == "cannot open " + path + ": Permission denied";
            }),
            0);
  EXPECT_FALSE(fs::exists(path));
}

TEST(Printer, GivesUpOnADestinationThatBlocks) {
  test::TempDirectory directory;
  const std::string fifo = (directory.Path() / "lp0").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string report = LargeReport();
  auto timed = [&](const std::string& setting, const std::string& bytes,
                   std::chrono::milliseconds limit = kDeviceLimit) {
    const auto start = std::chrono::steady_clock::now();
    const PrintResult result = SendToPrinter(setting, bytes, limit);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, limit);
    EXPECT_LT(took, kLate);
    EXPECT_FALSE(result.ok());
    return ReasonOf(result);
  };

  // Nobody has the FIFO open for reading.
  EXPECT_EQ(timed(fifo, "x\r\n"), "nothing read from " + fifo + " within 100 ms");

  // A reader that takes nothing: the FIFO's buffer fills and the writes stop.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const std::string partly = timed(fifo, report);
  EXPECT_EQ(partly.rfind("the printer stopped taking the report after ", 0), 0u) << partly;
  EXPECT_NE(partly.find(" of 1048"), std::string::npos) << partly;
  EXPECT_NE(partly.find("bytes (nothing more within 100 ms)"), std::string::npos) << partly;
  // Now full from the start.
  EXPECT_EQ(timed(fifo, "x\r\n"), "the printer did not take the report within 100 ms");
  close(reader);

  // A command that takes the report but does not end is ended.
  EXPECT_EQ(timed("|cat >/dev/null; exec sleep 600", "x\r\n", kCommandLimit),
            "the printer command did not finish within 3 s");
  // Only what the command reads counts: its output and error output do not keep it going.
  EXPECT_EQ(timed("|echo spooler busy >&2; exec sleep 600", report, kCommandLimit),
            "the printer did not take the report within 3 s: spooler busy");
  EXPECT_EQ(timed("|while :; do echo retrying >&2; sleep 0.01; done", report, kCommandLimit),
            "the printer did not take the report within 3 s: retrying retrying");
  const std::string marker = Marker();
  EXPECT_EQ(timed("|cat >/dev/null; yes " + marker, report, kCommandLimit),
            "the printer command did not finish within 3 s: " + marker + " " + marker);
  EXPECT_TRUE(test::ProcessesGone(marker));
}

TEST(Printer, AWholeRunHasACeiling) {
  const std::string report = LargeReport();
  PrintLimits limits;
  limits.idle = kUnreached;
  limits.whole = kCommandLimit;
  // A byte at a time: the idle limit never passes.
  const PrintResult slow = SendToPrinter("|while :; do head -c 1 >/dev/null; done", report, limits);
  EXPECT_FALSE(slow.ok());
  EXPECT_EQ(ReasonOf(slow).rfind("the printer took only ", 0), 0u) << ReasonOf(slow);
  EXPECT_NE(ReasonOf(slow).find(" of 1048"), std::string::npos) << ReasonOf(slow);
  EXPECT_NE(ReasonOf(slow).find(" bytes of the report within 3 s"), std::string::npos)
      << ReasonOf(slow);
  const std::string marker = Marker();
  const PrintResult endless = SendToPrinter(
      "|cat >/dev/null; while :; do echo " + marker + "; sleep 0.01; done", "x\r\n", limits);
  EXPECT_FALSE(endless.ok());
  EXPECT_EQ(ReasonOf(endless).rfind("the printer command did not finish within 3 s: ", 0), 0u)
      << ReasonOf(endless);
  EXPECT_TRUE(test::ProcessesGone(marker));
}

// A stop request ends a run that waits for a command, a device that is not there or one that
// takes nothing; the command's processes go with it.
TEST(Printer, AStopRequestEndsTheRunAtOnce) {
  test::TempDirectory directory;
  const std::string fifo = (directory.Path() / "lp0").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string report = LargeReport();
  const std::string marker = Marker();
  int reader = -1;
  struct Case {
    std::string name;
    std::string setting;
    std::function<void()> prepare;
  };
  const Case cases[] = {
      {"a command that keeps writing", "|cat >/dev/null; yes " + marker, [] {}},
      {"a command that retries", "|while :; do echo " + marker + " >&2; sleep 3; done", [] {}},
      {"a device without a reader", fifo, [] {}},
      {"a device that takes nothing", fifo,
       [&] { reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    int asked = 0;
    const auto start = std::chrono::steady_clock::now();
    PrintLimits limits;
    limits.idle = kUnreached;
    limits.whole = kUnreached;
    // The stop comes once the run has been asked again while it waits: a run that stopped
    // asking would end by its limits instead, not stopped.
    limits.stopRequested = [&] {
      ++asked;
      return asked >= 2 && std::chrono::steady_clock::now() - start >= 200ms;
    };
    const PrintResult result = SendToPrinter(c.setting, report, limits);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(!result.ok() && result.error().stopped);
    EXPECT_GE(took, 200ms);
    EXPECT_LT(took, kLate);
    EXPECT_GE(asked, 2);
    EXPECT_TRUE(test::ProcessesGone(marker));
  }
  if (reader >= 0) close(reader);
}

}  // namespace
}  // namespace qm

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "printer/printer.h"
#include "support/app_fixture.h"
#include "support/file_size_limit.h"
#include "support/unprivileged.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The reason a run failed; empty when the report was sent.
std::string ReasonOf(const PrintResult& result) {
  return result ? std::string() : result.error().reason;
}

// A limit that no run here reaches: it ends on its own, or by the case's own shorter limit.
constexpr auto kUnreached = std::chrono::milliseconds(2min);
// An idle limit that gives a command started on a loaded machine time to read the report first.
constexpr auto kCommandLimit = std::chrono::milliseconds(3s);
// For a device, where nothing but this process acts.
constexpr auto kDeviceLimit = std::chrono::milliseconds(100ms);

void WriteScript(const std::string& path, const std::string& body) {
  // The temporary stream is closed at the end of this statement, so the script is complete and no
  // longer open for writing when it is run.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "#!/bin/sh\n" << body << "\n";
  chmod(path.c_str(), 0755);
}

// A report larger than any pipe's buffer, every line numbered, so that a loss shows.
std::string LargeReport() {
  std::string bytes;
  // Whole lines are added until the size reaches 1 MiB, so the report never ends in the middle of
  // a line.
  for (int i = 0; bytes.size() < (1u << 20); ++i) bytes += "line " + std::to_string(i) + "\r\n";
  return bytes;
}

// A child process that copies the FIFO, or the reading end given, into a file until every
// writer has gone, or until closeAfter bytes. It does not keep the writing end given.
pid_t StartReader(const std::string& fifo, const std::string& into, int readEnd = -1,
                  std::size_t closeAfter = 0, int writeEnd = -1) {
  pid_t child = fork();
  if (child != 0) return child;
  // A FIFO reports its end only when no process holds it for writing. Keeping this inherited copy
  // would make the child wait for itself.
  if (writeEnd >= 0) close(writeEnd);
  int in = readEnd >= 0 ? readEnd : open(fifo.c_str(), O_RDONLY);
  // A reading end handed over may be non-blocking, and an empty FIFO would then make read fail and
  // end the copy too early.
  fcntl(in, F_SETFL, fcntl(in, F_GETFL) & ~O_NONBLOCK);
  int out = open(into.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  char buffer[4096];
  std::size_t total = 0;
  for (;;) {
    // With a byte limit, single-byte reads let the total hit it exactly; a 4096-byte read could
    // jump past 10.
    ssize_t n = read(in, buffer, closeAfter > 0 ? 1 : sizeof buffer);
    if (n <= 0) break;
    if (write(out, buffer, static_cast<std::size_t>(n)) != n) _exit(1);
    total += static_cast<std::size_t>(n);
    if (closeAfter > 0 && total == closeAfter) break;
  }
  // Exiting closes the reading end, which is how a writer learns that the reader stopped. _exit
  // also skips the exit handlers and buffered output copied from the test process.
  _exit(0);
}

void Finish(pid_t reader) {
  int status = 0;
  // Waiting reaps the child and ensures that its output file is complete before a case reads it.
  waitpid(reader, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Each printer fault is reported with its reason and takes nothing of the report away: once
// the cause is gone, the same setting prints the whole report.
TEST(PrinterFaults, EachIsReportedAndARetrySucceedsOnceItsCauseIsGone) {
  test::TempDirectory directory;
  const std::string dir = directory.Path().string();
  const std::string report = LargeReport();
  const std::string fifo = dir + "/lp0";
  const std::string received = dir + "/received";
  struct Case {
    std::string name;
    std::string setting;
    std::function<void()> prepare;  // makes the fault
    std::string reason;             // the reason's beginning
    std::function<void()> fix;      // removes its cause
    std::function<std::string()> printed;
    std::chrono::milliseconds limit = kUnreached;  // the failing run's idle limit
  };
  pid_t reader = -1;
  int heldReader = -1, heldWriter = -1;
  auto fixedCommand = [&] { WriteScript("lp-stub", "cat > " + received); };
  auto receivedText = [&] { return test::FileBytes(received); };
  // A file that cannot grow past a few kilobytes: a write beyond fails with EFBIG.
  test::FileSizeLimit fileSize;
  auto limitFileSize = [&] { fileSize.Impose(); };
  auto unlimitFileSize = [&] { fileSize.Lift(); };
  const std::string before = "an earlier report\r\n\f\r\n";
  const std::string secret = "root:x:0:0:root:/root:/bin/sh\n";
  const Case cases[] = {
      {"a missing command", "|./lp-stub", [] {}, "sh: 1: ./lp-stub: not found", fixedCommand,
       receivedText},
      {"a command exiting 1", "|./lp-stub",
       [] {
         WriteScript("lp-stub", "cat >/dev/null; echo 'lp: Error - no such printer' >&2; exit 1");
       },
       "lp: Error - no such printer", fixedCommand, receivedText},
      {"a command that closes its input early", "|./lp-stub",
       [] { WriteScript("lp-stub", "head -c 100 >/dev/null"); },
       "the printer command stopped reading before the end of the report", fixedCommand,
       receivedText},
      {"a command that never ends", "|./lp-stub",
       [] { WriteScript("lp-stub", "cat >/dev/null; exec sleep 10"); },
       "the printer command did not finish within 3 s", fixedCommand, receivedText, kCommandLimit},
      {"a command that keeps writing", "|./lp-stub",
       [] { WriteScript("lp-stub", "cat >/dev/null; yes"); },
       "the printer command did not finish within 3 s: y y", fixedCommand, receivedText,
       kCommandLimit},
      {"a file that cannot grow", "reports.txt",
       [&] {
         test::WriteFileBytes("reports.txt", before);
         limitFileSize();
       },
       "cannot write to reports.txt: File too large",
       [&] {
         unlimitFileSize();
         EXPECT_EQ(test::FileBytes("reports.txt"), before);  // as it was before the run
       },
       [&] {
         std::string printed = test::FileBytes("reports.txt");
         EXPECT_EQ(printed.substr(0, before.size()), before);
         return printed.erase(0, before.size());
       }},
      {"LPT1.PRN as a symbolic link", "",
       [&] {
         test::WriteFileBytes("passwd", secret);
         fs::create_symlink("passwd", "LPT1.PRN");
       },
       "LPT1.PRN is a symbolic link, which is not followed; QUILLMASTER_PRINTER can name the "
       "path to print to",
       [] { fs::remove("LPT1.PRN"); },
       [&] {
         EXPECT_EQ(test::FileBytes("passwd"), secret);
         return test::FileBytes("LPT1.PRN");
       }},
      {"a full disk", "lp0", [] { fs::create_symlink("/dev/full", "lp0"); },
       "cannot write to lp0: No space left on device", [] { fs::remove("lp0"); },
       [] { return test::FileBytes("lp0"); }},
      {"a device without a reader", fifo, [&] { mkfifo(fifo.c_str(), 0600); },
       "nothing read from " + fifo + " within 100 ms",
       [&] { reader = StartReader(fifo, received); },
       [&] {
         Finish(reader);
         return receivedText();
       },
       kDeviceLimit},
      {"a device whose reader stops early", fifo,
       [&] {
         mkfifo(fifo.c_str(), 0600);
         reader = StartReader(fifo, received, -1, 10);
       },
       "cannot write to " + fifo + ": Broken pipe",
       [&] {
         Finish(reader);
         reader = StartReader(fifo, received);
       },
       [&] {
         Finish(reader);
         return receivedText();
       }},
      {"a device whose reader never reads", fifo,
       [&] {
         mkfifo(fifo.c_str(), 0600);
         heldReader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
       },
       "the printer stopped taking the report after ",
       [&] {
         // The reader starts reading; a writer is held open meanwhile so that it only sees the
         // end once the retry has written.
         heldWriter = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
         reader = StartReader(fifo, received, heldReader, 0, heldWriter);
         close(heldReader);
       },
       [&] {
         close(heldWriter);
         Finish(reader);
         return receivedText();
       },
       kDeviceLimit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove("lp-stub");
    fs::remove("lp0");
    fs::remove(received);
    c.prepare();
    const PrintResult failed = SendToPrinter(c.setting, report, c.limit);
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(ReasonOf(failed).rfind(c.reason, 0), 0u) << ReasonOf(failed);
    c.fix();
    const PrintResult retried = SendToPrinter(c.setting, report, kUnreached);
    EXPECT_TRUE(retried.ok()) << ReasonOf(retried);
    std::string printed = c.printed();
    // What a device took of the failed run comes first; the retry's report follows whole.
    if (printed.size() > report.size() && c.setting == fifo) {
      const std::size_t earlier = printed.size() - report.size();
      EXPECT_NE(ReasonOf(failed).find(" " + std::to_string(earlier) + " of "), std::string::npos)
          << ReasonOf(failed);
      EXPECT_TRUE(printed.compare(0, earlier, report, 0, earlier) == 0);
      printed.erase(0, earlier);
    }
    EXPECT_TRUE(printed == report) << printed.size() << " bytes printed";
  }
}

TEST(PrinterFaults, AnUnwritablePathIsPrintedToOnceItIsWritable) {
  test::TempDirectory directory;
  // The other user needs to pass through the temporary directory, so that only the locked one
  // inside can refuse the file.
  chmod(directory.Path().c_str(), 0755);
  fs::create_directory("locked");
  chmod("locked", 0555);
  const std::string path = (directory.Path() / "locked" / "LPT1.PRN").string();
  const std::string report = LargeReport();
  // Root is not bound by permission bits, so the run happens without privileges; 0 means that the
  // function returned true.
  EXPECT_EQ(test::RunUnprivileged([&] {
              const PrintResult result = SendToPrinter(path, report);
              return !result.ok() &&
                     ReasonOf(result) == "cannot open " + path + ": Permission denied";
            }),
            0);
  chmod("locked", 0777);
  EXPECT_EQ(test::RunUnprivileged([&] { return SendToPrinter(path, report).ok(); }), 0);
  // An exact match also shows that the refused attempt left nothing in front of the report.
  EXPECT_TRUE(test::FileBytes(path) == report);
}

}  // namespace
}  // namespace qm

// Sending report lines to the printer: a file, a device or a command, with every failure named.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "format/result.h"

namespace qm {

// The bytes of a report for the printer: every line followed by CR LF. A line holding only the
// form feed is a page break and stays as it is; in every other line each byte is the UTF-8 form
// of its code page 437 character as the screen shows it (0x00 a blank, 0x01-0x1F and 0x7F their
// graphic glyphs), so no control byte of a stored text reaches the printer.
std::string EncodeReport(const std::vector<std::string>& lines);

// Why a report was not sent: the reason as one line of code page 437 text for the screen, and
// stopped when the run was ended because a stop was asked for.
struct PrintFailure : Failure {
  bool stopped = false;
};
using PrintResult = Result<Done, PrintFailure>;

// How long a printing run may take and how it learns that it must stop.
struct PrintLimits {
  // The destination taking no byte of the report for this long gives the run up.
  std::chrono::milliseconds idle = std::chrono::seconds(10);
  // The longest a whole run may take, however slowly the destination goes on taking bytes.
  std::chrono::milliseconds whole = std::chrono::minutes(2);
  // Asked at least every 50 ms while the run waits; true ends it at once.
  std::function<bool()> stopRequested;
};

// Sends the bytes where the operator's printer setting says:
// - empty: appended to LPT1.PRN in the current directory;
// - "|command": piped into `/bin/sh -c command`, whose output and error output are captured
//   (its error output, or else its output, becomes the reason of a failure); it succeeds only
//   when the whole report was taken and the command exited with status 0;
// - anything else: appended to that file or device, created when missing.
// A destination that takes nothing of the report for limits.idle (a device that blocks, a pipe
// nobody reads, a command that does not finish; a command's own output is no progress), a run
// longer than limits.whole and a stop request end the run, and the command's whole process
// group is killed. A command that ends without taking the whole report fails, never with a
// SIGPIPE. LPT1.PRN is never written through a symbolic link; a path named in the setting is
// followed. A failed run takes back what it appended to a regular file. Never throws.
PrintResult SendToPrinter(const std::string& printerSetting, std::string_view bytes,
                          const PrintLimits& limits);
PrintResult SendToPrinter(const std::string& printerSetting, std::string_view bytes,
                          std::chrono::milliseconds timeLimit = std::chrono::seconds(10));

}  // namespace qm

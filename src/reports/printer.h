#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The bytes of a report for the printer: every line followed by CR LF. A line holding only the
// form feed is a page break and stays as it is; in every other line each byte is the UTF-8 form
// of its code page 437 character as the screen shows it (0x00 a blank, 0x01-0x1F and 0x7F their
// graphic glyphs), so no control byte of a stored text reaches the printer.
std::string EncodeReport(const std::vector<std::string>& lines);

// The outcome of sending a report: ok, or the reason it failed as one line of code page 437
// text for the screen.
struct PrintResult {
  bool ok = false;
  std::string reason;
};

// Sends the bytes where the operator's printer setting says:
// - empty: appended to LPT1.PRN in the current directory;
// - "|command": piped into `/bin/sh -c command`, whose output and error output are captured
//   (its error output, or else its output, becomes the reason of a failure); it succeeds only
//   when the whole report was taken and the command exited with status 0;
// - anything else: appended to that file or device, created when missing.
// A destination that takes nothing for timeLimit (a device that blocks, a pipe nobody reads, a
// command that does not finish) is given up, and the command is killed. Never throws; a
// command that stops reading early is a failure, never a SIGPIPE.
PrintResult SendToPrinter(const std::string& printerSetting, std::string_view bytes,
                          std::chrono::milliseconds timeLimit = std::chrono::seconds(10));

}  // namespace qm

#include "printing/print_run.h"

#include <string>
#include <string_view>
#include <vector>

#include "app/calculation.h"
#include "app/session.h"
#include "printer/printer.h"
#include "printing/calculation_report.h"
#include "report/report_description.h"
#include "report/report_text.h"
#include "ui/screen_helpers.h"

namespace qm {

namespace {

constexpr int kQuestionRow = 12;
constexpr int kQuestionColumn = 25;
constexpr int kReasonRow = 9;
constexpr int kReasonColumn = 4;
constexpr size_t kReasonWidth = 74;  // columns 4 to 77
constexpr size_t kReasonRows = 10;

// Reads keys until one of the given characters comes; every other key is ignored.
char ReadOneOf(Display& display, std::string_view accepted) {
  for (;;) {
    const std::string key = display.console.ReadKeyBlocking();
    if (key.size() == 1 && key[0] != '\0' && accepted.find(key[0]) != std::string_view::npos) {
      return key[0];
    }
  }
}

void ClearForMessage(Display& display) {
  display.console.ClearScreen();
  display.clockKey = 0;
}

// Enter goes on to print; false for Esc.
bool PrinterReady(Display& display) {
  const int background = (display.console.Screen().ClearAttribute() >> 4) & 7;
  display.console.SetColors(display.Color(11), background);
  ClearForMessage(display);
  ShowCentered(display, true, 12, "[ENTER] when your printer is ready", display.Color(15));
  return ReadOneOf(display, "\r\x1b") == '\r';
}

PrintResult PrintTheReport(Session& session, const Calculation& calculation) {
  session.console.HideCursor();
  ClearForMessage(session);
  ShowCentered(session, true, 12, "PRINTING THE REPORT,", session.Color(14));
  ShowCentered(session, true, 15, "Please wait . . .", session.Color(14));
  // The notice stands while the printer takes the report, which may take a while.
  session.console.Present();
  // Nothing of the report goes back into the worksheet: the first payment's date and the total
  // of payments are set afresh by every screen that shows them (the date fields, the summary)
  // before it draws them.
  const ReportDescription report =
      DescribeReport(session, calculation, session.console.LocalNow(), session.console.TodayText());
  std::vector<std::string> lines = ReportLines(report);
  lines.emplace_back("\f");
  PrintLimits limits;
  limits.stopRequested = [&session] { return session.console.QuitPending(); };
  PrintResult result = SendToPrinter(session.printerSetting, EncodeReport(lines), limits);
  // Asked to end while printing: the program leaves through its exit.
  if (!result && result.error().stopped) throw QuitRequest{};
  return result;
}

// The reason, one line of code page 437 text, in rows of the screen broken between words where
// it can.
std::vector<std::string> ReasonRows(std::string_view reason) {
  std::vector<std::string> rows;
  while (!reason.empty() && rows.size() < kReasonRows) {
    if (reason.size() <= kReasonWidth) {
      rows.emplace_back(reason);
      break;
    }
    size_t cut = reason.rfind(' ', kReasonWidth);
    size_t next = cut + 1;
    if (cut == std::string_view::npos || cut == 0) {
      cut = kReasonWidth;
      next = cut;
    }
    rows.emplace_back(reason.substr(0, cut));
    reason = reason.substr(next);
  }
  if (rows.empty()) rows.emplace_back("No reason was given.");
  return rows;
}

// The printer failed: says why and asks whether to try again (Y) or give up (N or Esc).
bool TryAgain(Display& display, std::string_view reason) {
  ClearForMessage(display);
  ShowCentered(display, false, 6, "THE REPORT WAS NOT PRINTED", display.Color(12));
  int row = kReasonRow;
  for (const std::string& line : ReasonRows(reason)) {
    display.console.PrintAt(line, row++, kReasonColumn, display.Color(15));
  }
  ShowCentered(display, false, 20, "The figures and the client details are kept.",
               display.Color(14));
  display.console.PrintAt("Try again ?  (Y/N)", 22, kQuestionColumn, display.Color(12));
  const char answer = ReadOneOf(display, "YyNn\x1b");
  return answer == 'Y' || answer == 'y';
}

}  // namespace

Next ReturnToTables(Display& display, CalculationKind kind,
                    const std::string& depreciationHeading) {
  // The depreciation display gets its heading back on row 2; the report menu draws its own.
  if (kind == CalculationKind::Depreciation) {
    ShowCentered(display, true, 2, depreciationHeading, display.Color(14));
  }
  return Next::AfterTables;
}

Next RunPrintReport(Session& session, const Calculation& calculation) {
  for (;;) {
    if (!PrinterReady(session)) {
      SetUpScreen(session);
      return Next::FreshMainMenu;
    }
    const PrintResult result = PrintTheReport(session, calculation);
    bool again = false;
    if (result) {
      ClearForMessage(session);
      session.console.PrintAt("Print another report ?  (Y/N)", kQuestionRow, kQuestionColumn,
                              session.Color(12));
      const char answer = ReadOneOf(session, "YyNn");
      again = answer == 'Y' || answer == 'y';
    } else {
      again = TryAgain(session, result.error().reason);
    }
    if (!again) {
      SetUpScreen(session);
      return ReturnToTables(session, calculation.worksheet.calculationKind,
                            session.mainMenuItems[2]);
    }
  }
}

}  // namespace qm

#include "printing/print_run.h"

#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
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
bool PrinterReady(App& app) {
  const int background = (app.console.Screen().ClearAttribute() >> 4) & 7;
  app.console.SetColors(app.Color(11), background);
  ClearForMessage(app);
  ShowCentered(app, true, 12, "[ENTER] when your printer is ready", app.Color(15));
  return ReadOneOf(app, "\r\x1b") == '\r';
}

PrintResult PrintTheReport(App& app) {
  app.console.HideCursor();
  ClearForMessage(app);
  ShowCentered(app, true, 12, "PRINTING THE REPORT,", app.Color(14));
  ShowCentered(app, true, 15, "Please wait . . .", app.Color(14));
  // The notice stands while the printer takes the report, which may take a while.
  app.console.Present();
  // Nothing of the report goes back into the worksheet: the first payment's date and the total
  // of payments are set afresh by every screen that shows them (the date fields, the summary)
  // before it draws them.
  const ReportDescription report =
      DescribeReport(app, app.console.LocalNow(), app.console.TodayText());
  std::vector<std::string> lines = ReportLines(report);
  lines.emplace_back("\f");
  PrintLimits limits;
  limits.stopRequested = [&app] { return app.console.QuitPending(); };
  PrintResult result = SendToPrinter(app.printerSetting, EncodeReport(lines), limits);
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
bool TryAgain(App& app, std::string_view reason) {
  ClearForMessage(app);
  ShowCentered(app, false, 6, "THE REPORT WAS NOT PRINTED", app.Color(12));
  int row = kReasonRow;
  for (const std::string& line : ReasonRows(reason)) {
    app.console.PrintAt(line, row++, kReasonColumn, app.Color(15));
  }
  ShowCentered(app, false, 20, "The figures and the client details are kept.", app.Color(14));
  app.console.PrintAt("Try again ?  (Y/N)", 22, kQuestionColumn, app.Color(12));
  const char answer = ReadOneOf(app, "YyNn\x1b");
  return answer == 'Y' || answer == 'y';
}

}  // namespace

Next ReturnToTables(App& app) {
  // The depreciation display gets its heading back on row 2; the report menu draws its own.
  if (app.worksheet.calculationKind == CalculationKind::Depreciation) {
    ShowCentered(app, true, 2, app.mainMenuItems[2], app.Color(14));
  }
  return Next::AfterTables;
}

Next RunPrintReport(App& app) {
  for (;;) {
    if (!PrinterReady(app)) {
      SetUpScreen(app);
      return Next::FreshMainMenu;
    }
    const PrintResult result = PrintTheReport(app);
    bool again = false;
    if (result) {
      ClearForMessage(app);
      app.console.PrintAt("Print another report ?  (Y/N)", kQuestionRow, kQuestionColumn,
                          app.Color(12));
      const char answer = ReadOneOf(app, "YyNn");
      again = answer == 'Y' || answer == 'y';
    } else {
      again = TryAgain(app, result.error().reason);
    }
    if (!again) {
      SetUpScreen(app);
      return ReturnToTables(app);
    }
  }
}

}  // namespace qm

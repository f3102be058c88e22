#include "printing/print_run.h"

#include <string>
#include <string_view>
#include <vector>

#include "app/calculation.h"
#include "app/session.h"
#include "console/keys.h"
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

// An answer to one of the run's questions, or the program asked to end while it was awaited.
enum class Answer { Yes, No, Quit };

// Reads keys until one of yes or no comes; every other key is ignored.
Answer ReadAnswer(Display& display, std::string_view yes, std::string_view no) {
  for (;;) {
    const std::string key = display.console.ReadKeyBlocking();
    if (key == keys::kQuit) return Answer::Quit;
    if (key.size() != 1 || key[0] == '\0') continue;
    if (yes.find(key[0]) != std::string_view::npos) return Answer::Yes;
    if (no.find(key[0]) != std::string_view::npos) return Answer::No;
  }
}

void ClearForMessage(Display& display) {
  display.console.ClearScreen();
  display.clockKey = 0;
}

// Enter goes on to print (Yes); No for Esc.
Answer PrinterReady(Display& display) {
  const int background = (display.console.Screen().ClearAttribute() >> 4) & 7;
  display.console.SetColors(display.Color(11), background);
  ClearForMessage(display);
  ShowCentered(display, true, 12, "[ENTER] when your printer is ready", display.Color(15));
  return ReadAnswer(display, "\r", "\x1b");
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
  return SendToPrinter(session.printerSetting, EncodeReport(lines), limits);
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
Answer TryAgain(Display& display, std::string_view reason) {
  ClearForMessage(display);
  ShowCentered(display, false, 6, "THE REPORT WAS NOT PRINTED", display.Color(12));
  int row = kReasonRow;
  for (const std::string& line : ReasonRows(reason)) {
    display.console.PrintAt(line, row++, kReasonColumn, display.Color(15));
  }
  ShowCentered(display, false, 20, "The figures and the client details are kept.",
               display.Color(14));
  display.console.PrintAt("Try again ?  (Y/N)", 22, kQuestionColumn, display.Color(12));
  return ReadAnswer(display, "Yy", "Nn\x1b");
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
    const Answer ready = PrinterReady(session);
    if (ready == Answer::Quit) return Next::Exit;
    if (ready == Answer::No) {
      SetUpScreen(session);
      return Next::FreshMainMenu;
    }
    const PrintResult result = PrintTheReport(session, calculation);
    // Asked to end while printing: the printer was stopped and the program leaves.
    if (!result && result.error().stopped) return Next::Exit;
    Answer again = Answer::No;
    if (result) {
      ClearForMessage(session);
      session.console.PrintAt("Print another report ?  (Y/N)", kQuestionRow, kQuestionColumn,
                              session.Color(12));
      again = ReadAnswer(session, "Yy", "Nn");
    } else {
      again = TryAgain(session, result.error().reason);
    }
    if (again == Answer::Quit) return Next::Exit;
    if (again == Answer::No) {
      SetUpScreen(session);
      return ReturnToTables(session, calculation.worksheet.calculationKind,
                            session.mainMenuItems[2]);
    }
  }
}

}  // namespace qm

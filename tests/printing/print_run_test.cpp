#include "printing/print_run.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "loan/schedule_fixture.h"
#include "printer/printer.h"
#include "printing/calculation_report.h"
#include "printing/client_details_screen.h"
#include "report/report_description.h"
#include "report/report_text.h"
#include "support/app_fixture.h"
#include "support/file_size_limit.h"
#include "support/processes.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::ScheduleFixture;

const std::string kQuestion = "Print another report ?  (Y/N)";

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A settled calculation with its client, printing into a file of its own directory.
struct PrintFixture : ScheduleFixture {
  // Declared before the path below, whose initializer reads it. Relative names in the tests'
  // printer settings land in this directory.
  test::TempDirectory directory;
  fs::path printed = directory.Path() / "report.prn";

  explicit PrintFixture(bool depreciation = false) {
    app.reportMenuItems = {"Display the report",  "Print the report",     "Re-enter the figures",
                           "Return to Main Menu", "Calculate the payoff", "Exit QUILLMASTER (tm)"};
    app.companyName = "QUILL & SONS";
    // The final 0 is the report kind with the table, so a copy holds table and summary unless a
    // test chooses otherwise.
    app.client = {"Jane Doe", "1 Elm St", "Troy, NY 12180", "Band saw", "SN 0042", 0};
    app.worksheet.dueDateText = "01151992";
    if (depreciation) {
      SettleDepreciation(1500, 5, 0);
    } else {
      SettleLoan(10000, 12, 12);
    }
    app.printerSetting = printed.string();
  }

  // The bytes of one copy of the report as it stands: its lines and the final form feed.
  std::string OneCopy() {
    // Builds the copy from the app at the moment of the call, so the figures, client and report
    // kind must then be those of the run it is compared with. The lines come from the real report
    // code: the comparison judges the delivery, not the wording. The form feed is added as a line
    // of its own and comes out as "\f\r\n".
    std::vector<std::string> lines =
        ReportLines(DescribeReport(app, app, app.console.LocalNow(), app.console.TodayText()));
    lines.emplace_back("\f");
    return EncodeReport(lines);
  }
  std::optional<Next> Print() {
    return Run([](App& a) { return RunPrintReport(a, a); });
  }
  std::string Row(int row) const { return Trimmed(Text(row, 1, 80)); }
  // The rows that show a failure's reason.
  std::vector<std::string> ReasonRows() const {
    std::vector<std::string> rows;
    for (int row = 9; row <= 18; ++row) rows.push_back(Trimmed(Text(row, 1, 80)));
    return rows;
  }
  // Looks at one row at a time, so the part has to be short enough not to be broken across two
  // rows.
  bool ShowsReason(std::string_view part) const {
    for (const std::string& row : ReasonRows()) {
      if (row.find(part) != std::string::npos) return true;
    }
    return false;
  }
};

TEST(PrintRun, PrinterPromptWaitsForEnterOrEsc) {
  PrintFixture f;
  f.Type("x Space Up F1 Backspace");
  f.terminal.Then([&] {
    // 20 blanks, 34 characters and 20 blanks fill columns 4 to 77, which puts the bracket at
    // column 24.
    EXPECT_EQ(f.Text(12, 4, 77),
              std::string(20, ' ') + "[ENTER] when your printer is ready" + std::string(20, ' '));
    EXPECT_EQ(f.Attribute(12, 24), 15);
    EXPECT_EQ(f.Row(1), "");  // the whole screen cleared
    EXPECT_EQ(f.Attribute(1, 1), 11);
    EXPECT_FALSE(fs::exists(f.printed));
  });
  f.Type("Esc");
  EXPECT_EQ(f.Print(), Next::FreshMainMenu);
  EXPECT_FALSE(fs::exists(f.printed));
  EXPECT_EQ(f.Text(1, 1, 3), " ╔═");  // the main screen set up again
  EXPECT_EQ(f.Text(23, 78, 80), "═╝ ");
}

TEST(PrintRun, PrintsAndOffersAnotherCopy) {
  PrintFixture f;
  const std::string copy = f.OneCopy();
  ASSERT_NE(copy.find("PREPARED FOR:  Jane Doe\r\n"), std::string::npos);
  ASSERT_EQ(copy.substr(copy.size() - 3), "\f\r\n");

  f.Type("Enter");
  f.terminal.Then([&] {
    // The question must not appear before the whole copy is in the file.
    EXPECT_EQ(test::FileBytes(f.printed), copy);
    EXPECT_EQ(f.Text(12, 25, 53), kQuestion);
    EXPECT_EQ(f.Attribute(12, 25), 12);
    EXPECT_EQ(f.Row(1), "");
  });
  f.Type("x Enter Esc Space");  // ignored at the question
  f.terminal.Then([&] {
    EXPECT_EQ(f.Text(12, 25, 53), kQuestion);
    EXPECT_EQ(test::FileBytes(f.printed), copy);
  });
  f.Type("y");
  f.terminal.Then([&] { EXPECT_EQ(f.Row(12), "[ENTER] when your printer is ready"); });
  f.Type("Enter");
  f.terminal.Then([&] {
    EXPECT_EQ(test::FileBytes(f.printed), copy + copy);  // appended
    EXPECT_EQ(f.Text(12, 25, 53), kQuestion);
  });
  f.Type("Y Enter N");
  EXPECT_EQ(f.Print(), Next::AfterTables);
  EXPECT_EQ(test::FileBytes(f.printed), copy + copy + copy);
  EXPECT_EQ(f.Text(1, 1, 3), " ╔═");
  EXPECT_EQ(f.app.client.clientName, "Jane Doe");
}

TEST(PrintRun, SummaryOnlyOrTableAsChosen) {
  struct Case {
    const char* choice;
    bool table;
  };
  for (const Case c : {Case{"S", false}, Case{"t", true}}) {
    SCOPED_TRACE(c.choice);
    PrintFixture f;
    f.SettleLoan(10000, 12, 104, ScheduleFixture::Weekly());
    // A weekly loan has no date field, so three Enters reach the choice. The details screen stores
    // it in the client and the print run reads it from there, so both runs must share this
    // fixture.
    f.Type(std::string("Enter Enter Enter ") + c.choice);
    ASSERT_EQ(f.Run(RunClientDetails), Next::PrintReport);
    f.Type("Enter n");
    EXPECT_EQ(f.Print(), Next::AfterTables);
    const std::string text = test::FileBytes(f.printed);
    EXPECT_EQ(text, f.OneCopy());
    EXPECT_NE(text.find("AMORTIZATION SCHEDULE"), std::string::npos);
    // OneCopy follows the same stored choice and would agree even with a wrong one, so the table's
    // column heading is looked for separately.
    EXPECT_EQ(text.find("Principal") != std::string::npos, c.table);
  }
}

// Shows every frame the program sends, so a screen that stands only while the program works is
// seen too.
struct RecordingTerminal : ScriptedTerminal {
  std::vector<CellScreen> frames;
  void Present(const CellScreen& screen) override {
    frames.push_back(screen);
    ScriptedTerminal::Present(screen);
  }
};

TEST(PrintRun, NoticeStandsWhileTheCommandTakesTheReport) {
  test::TempDirectory directory;
  // The app is set up by hand because it must be built on this terminal. The directory comes
  // first, since the command below writes a relative name into it.
  RecordingTerminal terminal;
  App app{terminal};
  LoanWorksheet& w = app.worksheet;
  w.calculationKind = CalculationKind::Depreciation;
  w.frequencyName = "MONTHLY";
  w.periodsPerYear = 12;
  w.periodSingular = "MONTH";
  w.periodPlural = "MONTHS";
  app.depreciation = {1500, 5, 0, 1500, "", "", "", {}};
  BuildDepreciationTable(app, app.depreciation);
  app.printerSetting = "|cat > piped.prn";

  terminal.TypeKey("\r");
  // One Enter is all the script holds. It starts the printing, and the next wait, at the question,
  // throws EndOfScript; a normal return would mean the run did not wait there.
  try {
    RunPrintReport(app, app);
    FAIL() << "the run should wait at its question";
  } catch (const EndOfScript&) {
  }
  bool noticeShown = false;
  for (const CellScreen& frame : terminal.frames) {
    // Both lines, the colour and the hidden cursor must meet in one frame; matches spread over
    // several frames do not count.
    noticeShown = noticeShown || (Trimmed(test::RowText(frame, 12)) == "PRINTING THE REPORT," &&
                                  Trimmed(test::RowText(frame, 15)) == "Please wait . . ." &&
                                  frame.At(12, 31).attribute == 14 && !frame.cursor.visible);
  }
  EXPECT_TRUE(noticeShown);
  std::vector<std::string> lines =
      ReportLines(DescribeReport(app, app, app.console.LocalNow(), app.console.TodayText()));
  lines.emplace_back("\f");
  EXPECT_EQ(test::FileBytes(directory.Path() / "piped.prn"), EncodeReport(lines));
  EXPECT_EQ(test::Cells(terminal.Frame(), 12, 25, 53), kQuestion);
}

TEST(PrintRun, FailureShowsTheReasonAndGivingUpKeepsEverything) {
  struct Case {
    std::string name;
    std::string setting;  // relative to the test's directory where it names a path
    std::string reason;   // a part of what the screen shows
  };
  // The shell does not find the command, the command ends with status 1, a write to /dev/full
  // finds no space, and the last two paths cannot be opened as a file. The cat in the second case
  // takes the whole report first, so the exit status is what fails and not a broken pipe.
  const Case cases[] = {
      {"missing command", "|qm-no-such-command --print", "qm-no-such-command"},
      {"command exits 1",
       "|cat > /dev/null; echo 'lp: Error - The printer or class does not exist.' >&2; exit 1",
       "lp: Error - The printer or class does not exist."},
      {"device full", "/dev/full", "No space left on device"},
      {"missing directory", "no/such/dir/report.prn", "No such file or directory"},
      {"a directory", ".", "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintFixture f;
    f.app.printerSetting = c.setting;
    const auto table = f.app.loan.schedule.rows;
    const LoanWorksheet before = f.app.worksheet;
    const SolvedLoan loanBefore = f.app.loan;
    f.Type("Enter");
    f.terminal.Then([&] {
      EXPECT_EQ(f.Row(6), "THE REPORT WAS NOT PRINTED");
      EXPECT_EQ(f.Attribute(6, 28), 12);
      EXPECT_TRUE(f.ShowsReason(c.reason)) << test::Dump(f.Screen());
      EXPECT_EQ(f.Attribute(9, 4), 15);
      EXPECT_EQ(f.Row(20), "The figures and the client details are kept.");
      EXPECT_EQ(f.Text(22, 25, 42), "Try again ?  (Y/N)");
    });
    f.Type("x Enter Space");  // ignored
    f.terminal.Then([&] { EXPECT_EQ(f.Text(22, 25, 42), "Try again ?  (Y/N)"); });
    f.Type("n");
    EXPECT_EQ(f.Print(), Next::AfterTables);
    EXPECT_EQ(f.Text(1, 1, 3), " ╔═");
    EXPECT_EQ(f.app.loan.schedule.rows, table);
    EXPECT_EQ(f.app.loan.netAmount, loanBefore.netAmount);
    EXPECT_EQ(f.app.loan.payment, loanBefore.payment);
    EXPECT_EQ(f.app.loan.paymentCount, loanBefore.paymentCount);
    EXPECT_EQ(f.app.worksheet.dueDateText, before.dueDateText);
    EXPECT_EQ(f.app.worksheet.calculationKind, before.calculationKind);
    EXPECT_EQ(f.app.client.clientName, "Jane Doe");
    EXPECT_EQ(f.app.client.serialNumber, "SN 0042");
    EXPECT_EQ(f.app.client.reportKind, 0.0f);
  }
}

TEST(PrintRun, TryAgainAfterTheFaultIsMended) {
  PrintFixture f(true);
  // The folder does not exist yet, so the first attempt cannot open the file; the callback creates
  // it while the failure screen waits.
  const fs::path folder = f.directory.Path() / "spool";
  f.app.printerSetting = (folder / "report.prn").string();
  f.Type("Enter");
  f.terminal.Then([&] {
    EXPECT_EQ(f.Row(6), "THE REPORT WAS NOT PRINTED");
    fs::create_directory(folder);
  });
  f.Type("y");
  f.terminal.Then([&] { EXPECT_EQ(f.Row(12), "[ENTER] when your printer is ready"); });
  f.Type("Enter");
  f.terminal.Then([&] {
    EXPECT_EQ(test::FileBytes(folder / "report.prn"), f.OneCopy());
    EXPECT_EQ(f.Text(12, 25, 53), kQuestion);
  });
  f.Type("N");
  EXPECT_EQ(f.Print(), Next::AfterTables);
  // Back to the depreciation display under its own heading.
  EXPECT_EQ(Trimmed(f.Text(2, 12, 69)), "Determine depreciation values");

  // Esc on the failure screen gives up as well.
  f.app.printerSetting = "|exit 3";
  f.Type("Enter Esc");
  EXPECT_EQ(f.Print(), Next::AfterTables);
}

// Each printer fault, then Y once its cause is mended: the retry prints one whole copy. A
// report of 2600 payments is larger than a pipe's buffer, so a command that stops reading shows.
TEST(PrintRun, EachFaultThenARetryOnceItIsMended) {
  auto script = [](const std::string& body) {
    // The stream is a temporary and closes at the end of this statement, so the script is complete
    // before it is made executable and run. The truncation lets the mended script replace the
    // faulty one under the same name.
    std::ofstream("lp-stub", std::ios::trunc) << "#!/bin/sh\n" << body << "\n";
    fs::permissions("lp-stub", fs::perms::owner_all);
  };
  auto mendScript = [&] { script("cat > piped.prn"); };
  // Files of this process that cannot grow past a few kilobytes, and back.
  test::FileSizeLimit fileSize;
  auto limitFileSize = [&] { fileSize.Impose(); };
  auto unlimitFileSize = [&] { fileSize.Lift(); };
  struct Case {
    std::string name;
    std::string setting;
    std::function<void()> fault;
    std::string reason;  // a part of what the screen shows
    std::function<void()> mend;
    std::string printedTo;
  };
  // The missing command needs no setup, as a new directory has no lp-stub. head ends after 100
  // bytes while the report is still being sent. lp0 is first a link to /dev/full; once that is
  // removed, the retry creates an ordinary file under the same name.
  const Case cases[] = {
      {"missing command", "|./lp-stub", [] {}, "lp-stub: not found", mendScript, "piped.prn"},
      {"command exits 1", "|./lp-stub",
       [&] { script("cat > /dev/null; echo 'lp: Error - no such printer' >&2; exit 1"); },
       "lp: Error - no such printer", mendScript, "piped.prn"},
      {"command stops reading", "|./lp-stub", [&] { script("head -c 100 > /dev/null"); },
       "stopped reading before the end of the report", mendScript, "piped.prn"},
      {"device full", "lp0", [] { fs::create_symlink("/dev/full", "lp0"); },
       "No space left on device", [] { fs::remove("lp0"); }, "lp0"},
      // What the failed run wrote is taken back, so the retry's copy stands alone.
      {"file full", "grown.prn", limitFileSize, "File too large", unlimitFileSize, "grown.prn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintFixture f;
    f.SettleLoan(10000, 12, 2600, ScheduleFixture::Weekly());
    f.app.printerSetting = c.setting;
    // Called after the fixture is built, because the relative names must land in its new
    // directory.
    c.fault();
    f.Type("Enter");
    f.terminal.Then([&] {
      EXPECT_EQ(f.Row(6), "THE REPORT WAS NOT PRINTED");
      EXPECT_TRUE(f.ShowsReason(c.reason)) << test::Dump(f.Screen());
      c.mend();
    });
    f.Type("y");
    f.terminal.Then([&] { EXPECT_EQ(f.Row(12), "[ENTER] when your printer is ready"); });
    f.Type("Enter");
    f.terminal.Then([&] {
      const std::string copy = f.OneCopy();
      // Holds the premise of the test: a report that fits in a pipe of 65536 bytes could be
      // written whole before the early end of head shows. A failed ASSERT leaves just this
      // callback, not the test.
      ASSERT_GT(copy.size(), 65536u);
      EXPECT_TRUE(test::FileBytes(c.printedTo) == copy)
          << test::FileBytes(c.printedTo).size() << " bytes";
      EXPECT_EQ(f.Text(12, 25, 53), kQuestion);
    });
    f.Type("N");
    EXPECT_EQ(f.Print(), Next::AfterTables);
  }
}

// A quit while the report is sent ends the printer command at once and the program through its
// exit, leaving no process of the command behind. The notice still up shows that the run ended
// by the quit: one given up by the printer's time limit would have shown its failure.
TEST(PrintRun, AQuitWhilePrintingEndsTheCommandAndTheProgram) {
  PrintFixture f;
  const std::string marker = "qm-print-run-" + std::to_string(getpid());
  f.app.printerSetting = "|cat > /dev/null; yes " + marker;
  f.Type("Enter");
  f.terminal.RequestQuit();
  EXPECT_EQ(f.Print(), Next::Exit);
  EXPECT_EQ(f.Row(12), "PRINTING THE REPORT,");
  EXPECT_TRUE(test::ProcessesGone(marker));
}

// A quit at any of the run's questions leaves for the exit at once: nothing more is printed and
// the question is still up.
TEST(PrintRun, AQuitAtAQuestionEndsTheProgram) {
  struct Case {
    std::string name;
    std::string setting;  // empty: the fixture's file
    std::string keys;
    int row;
    std::string question;
    size_t copies;  // printed before the quit
  };
  const Case cases[] = {
      {"printer prompt", "", "", 12, "[ENTER] when your printer is ready", 0},
      {"another copy", "", "Enter", 12, kQuestion, 1},
      {"try again", "/dev/full", "Enter", 22, "Try again ?  (Y/N)", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintFixture f;
    if (!c.setting.empty()) f.app.printerSetting = c.setting;
    f.Type(c.keys);
    f.terminal.RequestQuit();
    EXPECT_EQ(f.Print(), Next::Exit);
    EXPECT_EQ(f.Row(c.row), c.question);
    std::string printed;
    for (size_t i = 0; i < c.copies; ++i) printed += f.OneCopy();
    EXPECT_EQ(test::FileBytes(f.printed), printed);
  }
}

// Control bytes of the stored texts reach the report as the glyphs the screen shows; only the
// report's own page breaks are form feeds.
TEST(PrintRun, ControlBytesOfStoredTextsPrintAsGlyphs) {
  PrintFixture f;
  // ESC, BEL and, in the client's name, a form feed; the file must show them as ←, • and ♀.
  f.app.companyName = "QUILL \x1B]0;x\x07 SONS";
  f.app.client.clientName = "Jane\x1B[2J\x0C";
  f.Type("Enter n");
  EXPECT_EQ(f.Print(), Next::AfterTables);
  const std::string printed = test::FileBytes(f.printed);
  EXPECT_NE(printed.find("QUILL ←]0;x• SONS\r\n"), std::string::npos);
  EXPECT_NE(printed.find("PREPARED FOR:  Jane←[2J♀\r\n"), std::string::npos);
  size_t raw = 0;
  for (size_t i = 0; i < printed.size(); ++i) {
    // Unsigned, because the bytes of the UTF-8 glyphs are above 0x7F and would be negative, and so
    // below 0x20, where char is signed.
    const auto byte = static_cast<unsigned char>(printed[i]);
    if (byte == '\f') {
      // A form feed passes as a page break if it opens a line and CR LF follows; one left over
      // from the client's name would stand in mid-line.
      EXPECT_TRUE((i == 0 || printed[i - 1] == '\n') && printed.compare(i, 3, "\f\r\n") == 0) << i;
    } else if ((byte < 0x20 && byte != '\r' && byte != '\n') || byte == 0x7F) {
      ++raw;
    }
  }
  EXPECT_EQ(raw, 0u);
  EXPECT_EQ(printed.substr(printed.size() - 3), "\f\r\n");
}

TEST(PrintRun, LongReasonBreaksBetweenWords) {
  PrintFixture f;
  f.app.printerSetting =
      "|cat > /dev/null; echo 'Erreur: imprimante du bureau hors ligne depuis ce matin, "
      "vérifiez le câble et le bac à papier' >&2; exit 2";
  f.Type("Enter");
  EXPECT_EQ(f.Print(), std::nullopt);
  // The first part is 74 characters and fills columns 4 to 77 exactly, so "et" goes to the next
  // row. The é and the â take two bytes each, which makes 76 bytes: the width has to be counted in
  // cells.
  EXPECT_EQ(f.Text(9, 1, 80),
            "   Erreur: imprimante du bureau hors ligne depuis ce matin, vérifiez le câble   ");
  EXPECT_EQ(f.Row(10), "et le bac à papier");
  EXPECT_EQ(f.Text(10, 4, 5), "et");
  EXPECT_EQ(f.Row(11), "");
}

// The whole program: a depreciation's figures, "P" on its display, the client details, the
// report appended to LPT1.PRN in the current directory, and back to the display.
class PrintFromTheProgram : public test::AppTest {};

// Every cell of a screen, characters and attributes, without the cursor.
std::vector<Cell> AllCells(const CellScreen& screen) {
  std::vector<Cell> cells;
  for (int row = 1; row <= CellScreen::kRows; ++row) {
    for (int column = 1; column <= CellScreen::kColumns; ++column) {
      cells.push_back(screen.At(row, column));
    }
  }
  return cells;
}

TEST_F(PrintFromTheProgram, DepreciationReportGoesToLpt1AndBack) {
  Type("Enter 3 1");
  for (const char* field : {"1500", "5", ""}) {
    for (const char* c = field; *c != '\0'; ++c) terminal->TypeKey(std::string(1, *c));
    Type("Enter");
  }
  Type("P");
  Then([&] {
    EXPECT_EQ(Trimmed(test::Cells(Frame(), 25, 4, 77)), "Enter the NAME of your client");
  });
  for (char c : std::string_view("Jane Doe")) terminal->TypeKey(std::string(1, c));
  // Six Enters accept the name, the four remaining texts and the date; S picks the summary, and
  // the last Enter answers the printer prompt.
  Type("Enter Enter Enter Enter Enter Enter S Enter");
  Then([&] { EXPECT_EQ(test::Cells(Frame(), 12, 25, 53), kQuestion); });
  Type("N");
  EXPECT_FALSE(Run());

  const std::string text = test::FileBytes(directory.Path() / "LPT1.PRN");
  EXPECT_NE(text.find("PREPARED FOR:  Jane Doe\r\n"), std::string::npos);
  EXPECT_NE(text.find("DEPRECIATION SCHEDULE"), std::string::npos);
  EXPECT_EQ(Trimmed(test::Cells(Frame(), 4, 3, 78)), "5 MONTHLY Depreciation Figures");
  EXPECT_EQ(Trimmed(test::Cells(Frame(), 2, 12, 69)), "Determine depreciation values");
}

// A loan printed twice from its report menu: the copies are the same, and the summary, the
// schedule and the schedule after the figures are entered again look as they did before.
TEST_F(PrintFromTheProgram, PrintingLeavesTheLoanScreensAsTheyWere) {
  struct Case {
    const char* frequencyLine;
    const char* dateKeys;  // the first payment date, typed where the loan asks it
    const char* firstRow;  // the start of the schedule's first row
  };
  const Case cases[] = {{"1", "Home 0 1 3 1 1 9 9 2 Enter", "Jan 31, 1992"}, {"2", "", "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frequencyLine);
    Restart({}, LocalTime{1991, 3, 7, 10, 5, 0, 0});
    // Copies are appended, so a file left from the previous case would spoil the comparison of the
    // two halves below.
    fs::remove(directory.Path() / "LPT1.PRN");
    const bool monthly = *c.dateKeys != '\0';
    // Filled by the callbacks of keepScreens and read by those of sameScreens. They all run inside
    // Run, in the order queued, so keepScreens has to be called first.
    std::vector<Cell> summary, schedule;
    // Counts the callbacks that ran: 2 from keepScreens and 2 from each of the two sameScreens
    // calls make 6. Without it, a run that stopped early would skip its comparisons unnoticed.
    int checks = 0;
    const auto keepScreens = [&] {
      Type("1");
      Then([&] {
        summary = AllCells(Frame());
        ++checks;
      });
      Type("Enter");
      Then([&] {
        schedule = AllCells(Frame());
        ++checks;
        EXPECT_EQ(Trimmed(test::Cells(Frame(), 8, 6, 21)), c.firstRow);
      });
      Type("Esc");
    };
    const auto sameScreens = [&](const char* when) {
      Type("1");
      Then([&, when] {
        EXPECT_EQ(AllCells(Frame()), summary) << when << "\n" << test::Dump(Frame());
        ++checks;
      });
      Type("Enter");
      Then([&, when] {
        EXPECT_EQ(AllCells(Frame()), schedule) << when << "\n" << test::Dump(Frame());
        ++checks;
      });
      Type("Esc");
    };
    const auto figures = [&](const std::vector<std::string>& fields) {
      for (const std::string& field : fields) {
        for (char ch : field) terminal->TypeKey(std::string(1, ch));
        Type("Enter");
      }
      Type(c.dateKeys);
      Type("Enter");  // the figures confirmed
    };

    Type(std::string("Enter 1 ") + c.frequencyLine);
    figures({"10000", "0", "0", "12", "2", ""});
    keepScreens();
    Type("2");
    for (char ch : std::string_view("Jane Doe")) terminal->TypeKey(std::string(1, ch));
    // Name, street and city take three Enters; the monthly loan's date takes a fourth.
    Type(monthly ? "Enter Enter Enter Enter T" : "Enter Enter Enter T");
    Type("Enter Y Enter N");
    sameScreens("after printing");
    Type("3");
    // Empty fields keep the earlier entries, so the same loan is calculated anew; the date, where
    // there is one, is typed again.
    figures({"", "", "", "", "", ""});
    sameScreens("after the figures are entered again");
    EXPECT_FALSE(Run());
    EXPECT_EQ(checks, 6);

    const std::string text = test::FileBytes(directory.Path() / "LPT1.PRN");
    ASSERT_EQ(text.size() % 2, 0u);
    const std::string first = text.substr(0, text.size() / 2);
    EXPECT_EQ(text.substr(text.size() / 2), first);
    EXPECT_NE(first.find("PREPARED FOR:  Jane Doe\r\n"), std::string::npos);
    if (monthly) {
      // The payment a month after January 31 falls on the last day of February, the 29th in the
      // leap year 1992.
      EXPECT_NE(first.find("Feb 29, 1992"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace qm

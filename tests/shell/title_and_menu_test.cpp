/*
 * Plays keys, pauses, resizes and quit requests into the program through a scripted terminal, then
 * compares the drawn cells, colours, lock keys and configuration file with what the title screen
 * and main menu should leave. A test first queues its script with Type, Then and the terminal's
 * calls, and nothing of it happens until Run plays it; a check queued with Then sees the screen as
 * it stands at that point of the script. Run gives false when the script is used up with the
 * program still waiting, and true when the program has ended. Tests with several cases call
 * Restart before queuing anything for the next case, because terminal, app and script are shared
 * through the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/app_fixture.h"
#include "ui/screen_helpers.h"

namespace qm {
namespace {

using test::Cells;
using test::MarkedRow;

// Builds the run by appending because a box or arrow glyph takes several bytes in UTF-8, so
// std::string(n, c) cannot hold it. n counts glyphs, not bytes: 76 of "═" fill 76 cells but take
// 228 bytes. Zero gives an empty string.
std::string Repeat(const std::string& glyph, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += glyph;
  return s;
}

class TitleAndMenu : public test::AppTest {
 protected:
  TitleAndMenu() = default;
  // Checks made once the title animation has run for ticks.
  void AfterTicks(int ticks, std::function<void()> check) {
    terminal->PauseTicks(ticks);
    Then(std::move(check));
  }
};

// The name has 43 characters, so on the 80 columns of row 2 it fills columns 19 to 61, between the
// date at 4 to 11 and the time at 70 to 77.
const std::string kName = "Y O U R   C O M P A N Y   N A M E   H E R E";

// Rows are compared at their full width of 80 cells, so a stray character beside a text fails the
// test as well as a wrong text.
TEST_F(TitleAndMenu, FirstStartShowsTheTitleScreenAndCreatesTheFile) {
  EXPECT_FALSE(Run());
  const CellScreen& f = Frame();
  EXPECT_EQ(Row(1), " ╔" + Repeat("═", 76) + "╗ ");
  EXPECT_EQ(Row(2), " ║ 03-07-91       " + kName + "        10:05 am ║ ");
  EXPECT_EQ(Row(3), " ╚" + Repeat("═", 76) + "╝ ");
  EXPECT_EQ(Row(4),
            std::string(24, ' ') + "QUILLMASTER (tm)   Release 6.00" + std::string(25, ' '));
  EXPECT_EQ(Row(5), " ╔" + Repeat("═", 76) + "╗ ");
  EXPECT_EQ(Row(7), " ║   ╔" + Repeat("═", 68) + "╗   ║ ");
  EXPECT_EQ(Row(14), " ║   ║" + std::string(68, ' ') + "║   ║ ");
  EXPECT_EQ(Row(21), " ║   ╚" + Repeat("═", 68) + "╝   ║ ");
  EXPECT_EQ(Row(23), " ╚" + Repeat("═", 76) + "╝ ");
  EXPECT_EQ(Row(24), std::string(19, ' ') + "Press Alt+F10 to toggle COLOR / MONOCHROME" +
                         std::string(19, ' '));
  EXPECT_EQ(Row(25),
            std::string(25, ' ') + "[ENTER]=Continue    <Esc>=Quit" + std::string(25, ' '));

  // At takes the row, then the column, both counted from 1. An attribute holds the foreground in
  // its low four bits and the background above them.
  EXPECT_EQ(f.At(1, 2).attribute, 9);
  EXPECT_EQ(f.At(7, 6).attribute, 9);
  EXPECT_EQ(f.At(2, 4).attribute, 15);
  EXPECT_EQ(f.At(2, 70).attribute, 15);
  EXPECT_EQ(f.At(2, 19).attribute, 14);
  EXPECT_EQ(f.At(2, 12).attribute, 14);
  EXPECT_EQ(f.At(4, 25).attribute, 15);
  EXPECT_EQ(f.At(24, 20).attribute, 15);
  EXPECT_EQ(f.At(25, 26).attribute, 12);
  EXPECT_EQ(f.At(25, 4).attribute, 12);  // blanked in the attribute

  // The first byte, 127, marks an initialised record. The name field after it is 56 bytes wide, so
  // the 43 characters are followed by 13 blanks.
  const std::string bytes = test::FileBytes("QUILLMST.CFG");
  ASSERT_EQ(bytes.size(), 256u);
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 127);
  EXPECT_EQ(bytes.substr(1, 56), kName + std::string(56 - kName.size(), ' '));
}

// Samples a stretch of all four sides after each of six ticks. The arrows stand five cells apart,
// so the sixth sample must equal the first.
TEST_F(TitleAndMenu, ArrowsCircleTheInnerFrameOneCellPerTick) {
  // One entry per tick, index 0 being the first tick. The vertical sides are joined from single
  // cells, top to bottom, so they compare as strings like the rows do.
  std::vector<std::string> top, bottom, right, left;
  auto record = [&] {
    top.push_back(Cells(Frame(), 6, 4, 14));
    bottom.push_back(Cells(Frame(), 22, 4, 14));
    right.push_back(Cells(Frame(), 6, 77, 77) + Cells(Frame(), 7, 77, 77) +
                    Cells(Frame(), 8, 77, 77) + Cells(Frame(), 9, 77, 77));
    left.push_back(Cells(Frame(), 19, 4, 4) + Cells(Frame(), 20, 4, 4) + Cells(Frame(), 21, 4, 4) +
                   Cells(Frame(), 22, 4, 4));
  };
  // Each pause is followed by its own check; a single pause of six ticks would show only the last
  // position.
  for (int tick = 1; tick <= 6; ++tick) {
    terminal->PauseTicks(1);
    Then(record);
  }
  EXPECT_FALSE(Run());
  ASSERT_EQ(top.size(), 6u);
  // Row 6 moves left, row 22 right, column 77 up and column 4 down; five steps make a cycle.
  EXPECT_EQ(top[0], "     ←    ←");
  // Index 0 is column 4: the arrows at columns 9 and 14 have moved to 8 and 13.
  EXPECT_EQ(top[1], "    ←    ← ");
  // The corner cell at column 4 belongs to the side that moves down, hence a down arrow in a row
  // of left arrows. The lower corner shows the same at this tick, in bottom[2] and at the end of
  // left[2].
  EXPECT_EQ(top[2], "↓  ←    ←  ");
  EXPECT_EQ(top[4], " ←    ←    ");
  EXPECT_EQ(top[5], top[0]);
  EXPECT_EQ(bottom[0], "   →    →  ");
  EXPECT_EQ(bottom[1], "    →    → ");
  EXPECT_EQ(bottom[2], "↓    →    →");
  EXPECT_EQ(right[0], "  ↑ ");
  EXPECT_EQ(right[1], " ↑  ");
  EXPECT_EQ(right[2], "↑   ");
  EXPECT_EQ(left[0], " ↓  ");
  EXPECT_EQ(left[1], "  ↓ ");
  EXPECT_EQ(left[2], "   ↓");
  // top[5] begins with a blank, so the corner is checked for its colour while no arrow stands
  // there.
  EXPECT_EQ(Frame().At(6, 4).attribute, 12);
}

struct SchemeCase {
  std::vector<std::string> arguments;
  int displayKind;
  bool monochrome;
};

class Schemes : public test::AppTest {};

TEST_F(Schemes, SwitchesAndTheDisplayChooseTheScheme) {
  // A slash directly followed by b or m, in either case, asks for monochrome, wherever it stands
  // in an argument ("x/my") and in a later argument too. "M/" has the order reversed and does
  // nothing. Display kind 0x30 gives monochrome without a switch.
  const SchemeCase cases[] = {
      {{}, 0x20, false},      {{"/b"}, 0x20, true},      {{"/M"}, 0x20, true},
      {{"x/my"}, 0x20, true}, {{"A", "/m"}, 0x20, true}, {{"/X"}, 0x20, false},
      {{"M/"}, 0x20, false},  {{}, 0x30, true},
  };
  for (const auto& c : cases) {
    // An empty argument list has no element 0 to name the case by.
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments[0]);
    Restart(c.arguments, LocalTime{1991, 3, 7, 10, 5, 0, 0});
    // Set after Restart and before Run, as the program looks at the display only once it runs.
    terminal->SetDisplayKind(c.displayKind);
    Type("Enter");
    EXPECT_FALSE(Run());
    EXPECT_EQ(app->monochrome, c.monochrome);
    // The app's own kind follows the scheme chosen, not the terminal's report: with 0x20 and "/b"
    // it becomes 0x30, and with 0x20 alone it becomes 0.
    EXPECT_EQ(app->displayKind, c.monochrome ? 0x30 : 0);
    EXPECT_EQ(Frame().At(1, 2).attribute, c.monochrome ? 15 : 9);         // frames
    EXPECT_EQ(Frame().At(2, 19).attribute, c.monochrome ? 15 : 14);       // company name
    EXPECT_EQ(Frame().At(10, 30).attribute, c.monochrome ? 0x70 : 0x30);  // highlight bar
    EXPECT_EQ(Frame().At(12, 30).attribute, c.monochrome ? 7 : 11);       // list lines
    EXPECT_EQ(Frame().At(25, 10).attribute, c.monochrome ? 15 : 14);      // key help
  }
}

TEST_F(TitleAndMenu, AltF10TogglesTheSchemeAndRedrawsEverything) {
  Type("Alt+F10");
  Then([&] {
    EXPECT_TRUE(app->monochrome);
    EXPECT_EQ(Frame().At(1, 2).attribute, 15);
    EXPECT_EQ(Frame().At(7, 6).attribute, 15);
    EXPECT_EQ(Frame().At(25, 26).attribute, 15);
    EXPECT_EQ(Row(4),
              std::string(24, ' ') + "QUILLMASTER (tm)   Release 6.00" + std::string(25, ' '));
    EXPECT_EQ(Cells(Frame(), 2, 70, 77), "10:05 am");
  });
  Type("Alt+F10");
  Then([&] {
    EXPECT_FALSE(app->monochrome);
    EXPECT_EQ(Frame().At(1, 2).attribute, 9);
    EXPECT_EQ(Frame().At(2, 19).attribute, 14);
  });
  EXPECT_FALSE(Run());
  // A check still waiting in the script would not have run and so could not fail; an empty script
  // shows that both toggles were checked.
  EXPECT_TRUE(terminal->ScriptEmpty());
}

TEST_F(TitleAndMenu, EnterOpensTheMainMenu) {
  // Num Lock is switched on first, so that finding it off below proves the program changed it.
  app->console.SetNumLock(-1);
  Type("Enter");
  EXPECT_FALSE(Run());
  EXPECT_EQ(Row(4),
            std::string(24, ' ') + "QUILLMASTER (tm)   Release 6.00" + std::string(25, ' '));
  // MarkedRow writes a run of cells as {attribute:text} and leaves cells of the attribute passed
  // to it, here the frame's 9, unmarked. The 48 is decimal for 0x30, the highlight bar.
  EXPECT_EQ(MarkedRow(Frame(), 10, 9),
            " ║{0:                     }{48: 1. Calculate a specific loan     }{0:                 "
            "    }║ ");
  EXPECT_EQ(Cells(Frame(), 12, 24, 56), " 2. Compare different loan values");
  EXPECT_EQ(Cells(Frame(), 14, 24, 56), " 3. Determine depreciation values");
  EXPECT_EQ(Cells(Frame(), 16, 24, 48), " 4. Exit QUILLMASTER (tm)");
  EXPECT_EQ(Row(24), " " + std::string(78, ' ') + " ");
  EXPECT_EQ(Row(25),
            "   ↑↓=Scroll    [ENTER]=Select    Line #=Select    Alt+S=Setup   <Esc>=Abort    ");
  EXPECT_EQ(Frame().At(25, 4).attribute, 14);
  EXPECT_EQ(Frame().At(8, 40).attribute, 0);  // the cleared work area
  EXPECT_FALSE(app->console.ReadLockKeys().numLock);
  EXPECT_TRUE(app->console.ReadLockKeys().capsLock);
  // The due date starts as the day of the start, written as month, day and four-digit year.
  EXPECT_EQ(app->worksheet.dueDateText, "03071991");
  EXPECT_EQ(app->worksheet.calculationKind, CalculationKind::None);
}

// The date is altered while the menu is up, to tell a menu entered afresh from the title, which
// sets it again, from one merely redrawn. Menu line n, counted from 0, is on row 10 + 2n, so two
// Downs put the bar on row 14.
TEST_F(TitleAndMenu, EscOnTheMenuShowsTheTitleAndEnterComesBackOnTheFirstLine) {
  Type("Enter Down Down");
  Then([&] {
    EXPECT_EQ(Frame().At(14, 30).attribute, 0x30);
    app->worksheet.dueDateText = "12251990";
  });
  Type("Esc");
  Then([&] {
    EXPECT_EQ(Row(25),
              std::string(25, ' ') + "[ENTER]=Continue    <Esc>=Quit" + std::string(25, ' '));
    EXPECT_EQ(Cells(Frame(), 7, 6, 6), "╔");
    EXPECT_EQ(Cells(Frame(), 10, 24, 53), std::string(30, ' '));  // the menu lines are gone
    EXPECT_EQ(app->menuChoice, 0);
  });
  Type("Enter");
  EXPECT_FALSE(Run());
  EXPECT_EQ(Frame().At(10, 30).attribute, 0x30);
  EXPECT_EQ(Frame().At(14, 30).attribute, 11);
  EXPECT_EQ(app->worksheet.dueDateText, "03071991");
}

// The counterpart of the Esc test: the bar returns to the first line here too, but the altered
// date must survive, since the title screen is not passed.
TEST_F(TitleAndMenu, AltSComesBackToTheFirstLineLeavingTheDate) {
  Type("Enter Down Down");
  Then([&] { app->worksheet.dueDateText = "12251990"; });
  // Y answers the question whether to abort the changes.
  Type("Alt+S Esc Y");  // the setup screen, left at once
  EXPECT_FALSE(Run());
  EXPECT_EQ(Frame().At(10, 30).attribute, 0x30);
  EXPECT_EQ(Frame().At(14, 30).attribute, 11);
  EXPECT_EQ(app->worksheet.dueDateText, "12251990");
  EXPECT_EQ(app->menuChoice, 0);
}

TEST_F(TitleAndMenu, TheMenuRemembersTheLastChoice) {
  Type("Enter 2 Esc");  // Esc on the comparison's frequency choice: back to the menu
  EXPECT_FALSE(Run());
  // menuChoice counts from 0, so key 2 stores 1 and the bar stands on row 12.
  EXPECT_EQ(app->menuChoice, 1);
  EXPECT_EQ(Frame().At(12, 30).attribute, 0x30);
  EXPECT_TRUE(app->entry.prompts[0].empty());
}

struct ExitCase {
  std::string keys;
  bool quitSignal;
};

TEST_F(TitleAndMenu, EveryWayOutRestoresColoursAndLockKeys) {
  // Up on the first line wraps round to the last, which is the exit. The two quit requests arrive
  // on the menu and on the title screen.
  const ExitCase cases[] = {
      {"Esc", false}, {"Enter 4", false}, {"Enter Up Enter", false}, {"Enter", true}, {"", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys + (c.quitSignal ? " + signal" : ""));
    Restart({}, LocalTime{1991, 3, 7, 10, 5, 0, 0});
    // Both locks are set opposite to what the menu makes of them (Num Lock off, Caps Lock on), so
    // the checks after Run can only pass if they were put back.
    app->console.SetNumLock(-1);
    app->console.SetCapsLock(0);
    Type(c.keys);
    if (c.quitSignal) terminal->RequestQuit();
    EXPECT_TRUE(Run());
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(Row(r), std::string(80, ' ')) << r;
    EXPECT_EQ(Frame().At(12, 40).attribute, 7);
    EXPECT_TRUE(app->console.ReadLockKeys().numLock);
    EXPECT_FALSE(app->console.ReadLockKeys().capsLock);
  }
}

// A terminal too small holds back the start: the configuration file is made only once the
// terminal grows and the screens start, and a quit before that leaves none.
TEST_F(TitleAndMenu, ATerminalTooSmallWritesNothingUntilTheScreensStart) {
  // One row short of the 25 the screens need.
  terminal->SetSize(24, 80);
  Type("x");
  terminal->RequestQuit();
  EXPECT_TRUE(Run());
  EXPECT_FALSE(std::filesystem::exists("QUILLMST.CFG"));

  Restart({}, LocalTime{1991, 3, 7, 10, 5, 0, 0});
  terminal->SetSize(24, 80);
  Then([] { EXPECT_FALSE(std::filesystem::exists("QUILLMST.CFG")); });
  // On the title screen Esc would end the program, so the false from Run at the end also proves
  // that the key was dropped.
  Type("Esc");  // dropped: the notice is all the operator sees
  // Pause counts in nanoseconds: this is five seconds.
  terminal->Pause(5'000'000'000);
  // Enough rows now, but one column short; both must fit before the screens start.
  terminal->Resize(25, 79);
  Then([] { EXPECT_FALSE(std::filesystem::exists("QUILLMST.CFG")); });
  terminal->Resize(25, 80);
  Then([&] {
    EXPECT_EQ(test::FileBytes("QUILLMST.CFG").size(), 256u);
    EXPECT_EQ(Row(2), " ║ 03-07-91       " + kName + "        10:05 am ║ ");
  });
  EXPECT_FALSE(Run());
}

TEST_F(TitleAndMenu, TheDateStaysTheDateOfStartPastMidnight) {
  // Ten seconds before midnight; the pause of 20 seconds brings the clock to 00:00:10, shown as
  // 12:00 am.
  Restart({}, LocalTime{1991, 12, 31, 23, 59, 50, 0});
  Type("Enter");
  terminal->Pause(20'000'000'000);
  Then([&] {
    EXPECT_EQ(Cells(Frame(), 2, 4, 11), "12-31-91");
    EXPECT_EQ(Cells(Frame(), 2, 70, 77), "12:00 am");
  });
  EXPECT_FALSE(Run());
}

TEST_F(TitleAndMenu, AFileProblemIsShownOnTheTitleScreen) {
  std::filesystem::create_directory("QUILLMST.CFG");
  EXPECT_FALSE(Run());
  EXPECT_EQ(Row(2), " ║ 03-07-91       " + kName + "        10:05 am ║ ");
  const std::string message = "QUILLMST.CFG is a directory";
  const int column = CenteredColumn(message);
  // Cells includes its last column, hence the - 1. The message is plain ASCII, so its size in
  // bytes is also its width in cells.
  EXPECT_EQ(Cells(Frame(), 20, column, column + static_cast<int>(message.size()) - 1), message);
  EXPECT_EQ(Frame().At(20, column).attribute, 0x4F);
}

// prepare runs in an emptied directory before the program starts, and check runs after the screen
// has been compared.
struct TitleFileCase {
  std::string name;
  std::function<void()> prepare;
  std::string companyName;  // on row 2
  std::string message;      // on row 20, empty for none
  std::function<void()> check;
};

TEST_F(TitleAndMenu, WhatTheTitleScreenSaysOfTheFile) {
  const TitleFileCase cases[] = {
      // Shown at every start as incomplete.
      {"a short record", [] { test::WriteFileBytes("QUILLMST.CFG", "\x7FShort Co"); }, "Short Co",
       "", [] { EXPECT_EQ(test::FileBytes("QUILLMST.CFG"), "\x7FShort Co"); }},
      // The default record was written through the link over the first bytes of its target.
      {"a symbolic link to a file that is not a record",
       [] {
         std::filesystem::create_directory("etc");
         test::WriteFileBytes("etc/passwd", "root:x:0:0:root:/root:/bin/bash\n");
         std::filesystem::create_symlink("etc/passwd", "QUILLMST.CFG");
       },
       kName, "QUILLMST.CFG was not a QUILLMASTER file: kept as QUILLMST.CFG.1",
       [] {
         EXPECT_EQ(test::FileBytes("etc/passwd"), "root:x:0:0:root:/root:/bin/bash\n");
         EXPECT_EQ(std::filesystem::read_symlink("QUILLMST.CFG.1"), "etc/passwd");
         // symlink_status does not follow links, so this holds only if the new file stands there
         // itself and not through a link.
         EXPECT_TRUE(
             std::filesystem::is_regular_file(std::filesystem::symlink_status("QUILLMST.CFG")));
         EXPECT_EQ(test::FileBytes("QUILLMST.CFG").size(), 256u);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart({}, LocalTime{1991, 3, 7, 10, 5, 0, 0});
    // The cases share one directory, and create_symlink throws when QUILLMST.CFG is still there
    // from the case before. remove_all takes away a link itself, not its target.
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      std::filesystem::remove_all(entry.path());
    }
    c.prepare();
    EXPECT_FALSE(Run());
    EXPECT_EQ(Cells(Frame(), 2, CenteredColumn(c.companyName),
                    CenteredColumn(c.companyName) + static_cast<int>(c.companyName.size()) - 1),
              c.companyName);
    if (c.message.empty()) {
      // The whole row is compared, so no remnant of a message can stand inside the frame.
      EXPECT_EQ(Row(20), " ║   ║" + std::string(68, ' ') + "║   ║ ");
    } else {
      const int column = CenteredColumn(c.message);
      EXPECT_EQ(Cells(Frame(), 20, column, column + static_cast<int>(c.message.size()) - 1),
                c.message);
      EXPECT_EQ(Frame().At(20, column).attribute, 0x4F);
    }
    c.check();
  }
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Sent raw, these bytes would be obeyed by a terminal: ESC ]0; up to BEL sets the window title and
// ESC [2J clears the screen. They must stay unchanged in companyName and turn into glyphs only
// when drawn.
TEST_F(TitleAndMenu, StoredControlBytesAreDrawnAsGlyphs) {
  std::string record(256, ' ');
  record[0] = 127;
  // Twelve bytes replace twelve, so the record keeps its 256. The blanks after them are trimmed on
  // reading, and the 12 cells left are centred at columns 35 to 46.
  record.replace(1, 12, "\x1b]0;X\x07\x1b[2J\x0d\x0a");
  // The temporary stream is closed at the end of this statement, so the bytes are in the file
  // before Run reads it.
  std::ofstream("QUILLMST.CFG", std::ios::binary) << record;
  EXPECT_FALSE(Run());
  EXPECT_EQ(app->companyName, "\x1b]0;X\x07\x1b[2J\x0d\x0a");
  EXPECT_EQ(test::Cells(Frame(), 2, 35, 46), "←]0;X•←[2J♪◙");
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// The depreciation heading has 33 characters and the title 31, so drawing the title alone could
// leave ends of the heading beside it. Comparing all 80 cells of the row catches that.
TEST_F(TitleAndMenu, TheFreshMenuBlanksALongerHeadingOnRowFour) {
  Type("Enter 3 1 1 0 0 0 Enter 9 9 9 9 Enter Enter");  // 9999 monthly periods
  Then([&] { EXPECT_NE(Row(4).find("9999 MONTHLY Depreciation Figures"), std::string::npos); });
  Type("Esc");
  EXPECT_FALSE(Run());
  EXPECT_EQ(Row(4),
            std::string(24, ' ') + "QUILLMASTER (tm)   Release 6.00" + std::string(25, ' '));
}

}  // namespace
}  // namespace qm

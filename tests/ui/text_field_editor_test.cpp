/*
 * Drives EditTextField through scripted keystrokes and checks the text, exit code, cursor,
 * colours, tunes and clock it leaves behind. Most tests build a Field, which owns a scripted
 * terminal and an App, queue keys with Type, then call Edit to run the editor until it returns or
 * the script runs dry. A script with no leaving key therefore freezes the editor in mid-edit, so
 * the screen can be examined as the user would see it. Checks queued with Then run between
 * keystrokes while the editor is still active. The last test swaps in its own terminal, which
 * delivers many keys at once.
 */
#include "ui/text_field_editor.h"

#include <gtest/gtest.h>

#include <deque>

#include "app/app.h"
#include "console/keys.h"
#include "help/help_screens.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"

namespace qm {
namespace {

using test::Cells;

constexpr int kRow = 10;
constexpr int kColumn = 20;

// Declaration order matters here: app is built on terminal, and options is built from app, so
// terminal, app and options must stay in that order. The numeric flag counts as set for any
// nonzero value, which is why the tables can pass -1. The cursor is placed before Edit because its
// position decides where the field is drawn.
struct Field {
  explicit Field(int16_t width, std::string start = "", int16_t numeric = 0)
      : value(std::move(start)),
        options{width, numeric != 0, HelpOfCalculation(app, app.worksheet)} {
    app.todayShort = "03-07-91";
    app.console.MoveCursor(kRow, kColumn);
  }
  void Type(std::string_view names) {
    for (auto& k : test::KeysNamed(names)) terminal.TypeKey(k);
  }
  // True when the editor returned; false when it was still waiting for a key.
  bool Edit() {
    // When the script ends first, the exception skips the assignment and exit keeps its starting
    // 9.
    try {
      exit = static_cast<int>(EditTextField(app, value, options));
      return true;
    } catch (const EndOfScript&) {
      return false;
    }
  }
  const CellScreen& Screen() const { return app.console.Screen(); }
  // Both column bounds are inclusive, so a field of width 10 at column 20 is read from 20 to 29.
  std::string Shown() const { return Cells(Screen(), kRow, kColumn, kColumn + options.width - 1); }
  // The field cell the cursor stands on, 1 for the first.
  int CursorCell() const { return Screen().cursor.column - kColumn + 1; }
  std::pair<int, int> Shape() const { return app.console.GetCursorShape(); }

  ScriptedTerminal terminal;
  App app{terminal};
  std::string value;
  FieldOptions options;
  int exit = 9;  // no way a field is left
};

TEST(TextFieldEditor, KeysEditTheText) {
  struct Case {
    int16_t width;
    std::string start;
    std::string keys;
    std::string result;
    int16_t exit;
  };
  // The exit column holds 0 for Enter, Down or a field filled in insert mode, 1 for Up and 2 for
  // Esc. The cursor stops at both ends of the text: in "ABC", End goes to cell 4, four Lefts stop
  // at cell 1, and Z overtypes the A to give "ZBC". "Ins Del X" shows that Del keeps insert mode
  // on: "BC" becomes "XBC", where overtyping would give "XC".
  const Case cases[] = {
      {10, "ABC", "End D Enter", "ABCD", 0},
      {10, "ABC", "Right X Enter", "AXC", 0},
      {10, "ABC", "End Backspace Enter", "AB", 0},
      {10, "ABC", "Right Right Backspace Enter", "AC", 0},
      {10, "ABC", "Backspace Enter", "ABC", 0},
      {10, "ABC", "Del Enter", "BC", 0},
      {10, "ABC", "End Del Enter", "ABC", 0},
      {10, "ABC", "Del Del Del Del X Enter", "X", 0},
      {10, "ABC", "Alt+C Enter", "", 0},
      {10, "ABC", "Alt+C X Y Enter", "XY", 0},
      {10, "ABC", "End Left Left Left Left Z Enter", "ZBC", 0},
      {10, "ABC", "Right Right Right Right Right Z Enter", "ABCZ", 0},
      // Insert mode: characters move right; the keystroke that fills the field ends it.
      {5, "ABC", "Right Ins X Y", "AXYBC", 0},
      {10, "ABC", "Ins X End Y Enter", "XABCY", 0},
      {10, "ABC", "Ins Del X Enter", "XBC", 0},
      {10, "ABC", "Ins Ins X Enter", "XBC", 0},
      {10, "", "Ins X Enter", "X", 0},
      // Ins after the text or in a full field stays in overtype.
      {10, "ABC", "End Ins X Home Y Enter", "YBCX", 0},
      {5, "ABCDE", "Ins X Enter", "XBCDE", 0},
      // How the field is left; Esc and Up keep what was typed.
      {10, "ABC", "Up", "ABC", 1},
      {10, "ABC", "Down", "ABC", 0},
      {10, "ABC", "X Esc", "XBC", 2},
      {10, "ABC", "Right Ins X Up", "AXBC", 1},
      // A start value longer than the field is cut.
      {5, "ABCDEFGH", "Enter", "ABCDE", 0},
      // Blanks count as text.
      {10, "A  ", "End B Enter", "A  B", 0},
      // Function keys and keys without meaning change nothing and do not leave.
      {10, "AB", "F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 PgUp PgDn Alt+S Alt+F10 Tab Enter", "AB", 0},
      // Any character from the blank up is text in an ordinary field.
      {10, "", "? / a \x7f \x9c Space Enter", "?/a\x7f\x9c ", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start + " | " + c.keys);
    Field f(c.width, c.start);
    f.Type(c.keys);
    ASSERT_TRUE(f.Edit());
    EXPECT_EQ(f.value, c.result);
    EXPECT_EQ(f.exit, c.exit);
    // None of these keys is refused, not even Backspace at the start or Del past the end, so no
    // tune may play.
    EXPECT_TRUE(f.terminal.Tunes().empty());
    EXPECT_FALSE(f.app.editorActive);
    EXPECT_FALSE(f.Screen().cursor.visible);
    EXPECT_EQ(f.Shape(), std::make_pair(6, 7));  // overtype again
  }
}

TEST(TextFieldEditor, CursorAndScreenFollowTheEdit) {
  struct Case {
    int16_t width;
    std::string start;
    std::string keys;
    std::string shown;
    int cell;
  };
  // None of these scripts leaves the field. After End in a full field of width 5 the cursor is on
  // cell 6, one past the field, although that cell still belongs to whatever lies beside it.
  const Case cases[] = {
      {10, "ABC", "", "ABC       ", 1},
      {10, "ABC", "End", "ABC       ", 4},
      {10, "ABC", "End D", "ABCD      ", 5},
      {10, "ABC", "End D End", "ABCD      ", 5},
      {10, "ABC", "End Right", "ABC       ", 4},
      {10, "ABC", "Left", "ABC       ", 1},
      {10, "ABC", "End Home", "ABC       ", 1},
      {10, "ABC", "Right Del", "AC        ", 2},
      {10, "ABC", "End Backspace", "AB        ", 3},
      {10, "ABC", "Alt+C", "          ", 1},
      {10, "ABC", "Right Ins X", "AXBC      ", 3},
      {5, "ABCDE", "End", "ABCDE", 6},
      {5, "ABCDEFG", "", "ABCDE", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start + " | " + c.keys);
    Field f(c.width, c.start);
    // Twelve marks reach past the widest field, 10 cells, so the cell behind the field always
    // holds a '#' that stray drawing would wipe out.
    f.app.console.PrintAt(std::string(12, '#'), kRow, kColumn, 7);
    f.Type(c.keys);
    ASSERT_FALSE(f.Edit());
    EXPECT_EQ(f.Shown(), c.shown);
    EXPECT_EQ(f.Screen().cursor.row, kRow);
    EXPECT_EQ(f.CursorCell(), c.cell);
    EXPECT_TRUE(f.Screen().cursor.visible);
    EXPECT_TRUE(f.app.editorActive);
    // The cell after the field is not touched.
    EXPECT_EQ(f.Screen().At(kRow, kColumn + c.width).character, '#');
    EXPECT_EQ(f.Screen().At(kRow, kColumn + c.width).attribute, 7);
  }
}

TEST(TextFieldEditor, FieldIsBlackOnLightGreyInBothSchemes) {
  for (bool monochrome : {false, true}) {
    SCOPED_TRACE(monochrome);
    Field f(8, "12345");
    f.app.monochrome = monochrome;
    // With every mapped colour set to 7, a field drawn through the map would lose its 112
    // attribute.
    if (monochrome) f.app.colorMap.fill(7);
    f.Type("Right Ins X Del End Backspace Alt+C Q");
    ASSERT_FALSE(f.Edit());
    // Only cells whose attribute differs from 7 are put in braces. 19 blanks, 8 field cells and 53
    // blanks make up the 80 columns, so this also shows that the colour covers the empty cells and
    // ends with the field.
    EXPECT_EQ(test::MarkedRow(f.Screen(), kRow, 7),
              std::string(19, ' ') + "{112:Q       }" + std::string(53, ' '));
  }
}

TEST(TextFieldEditor, CursorShapeShowsTheMode) {
  Field f(10, "ABC");
  // An end line of 13 instead of the usual 7 shows that the shapes are worked out from the current
  // cursor: overtype starts one line above the end, insert starts at 0, and both keep the end
  // line.
  f.app.console.SetCursorShape(11, 13);
  f.Type("Right");
  f.terminal.Then([&] { EXPECT_EQ(f.Shape(), std::make_pair(12, 13)); });
  f.Type("Ins");
  f.terminal.Then([&] { EXPECT_EQ(f.Shape(), std::make_pair(0, 13)); });
  f.Type("Ins");
  f.terminal.Then([&] { EXPECT_EQ(f.Shape(), std::make_pair(12, 13)); });
  f.Type("Ins X Enter");
  ASSERT_TRUE(f.Edit());
  EXPECT_EQ(f.value, "AXBC");
  // Leaving in insert mode gives back the overtype shape, not the (11, 13) set before the edit.
  EXPECT_EQ(f.Shape(), std::make_pair(12, 13));
}

TEST(TextFieldEditor, FullFieldAndRefusedCharactersPlayTheTune) {
  struct Case {
    int16_t width;
    std::string start;
    int16_t numeric;
    std::string keys;
    std::string result;
    int tunes;
  };
  // Each refused key plays one tune and leaves the text alone. In "1 A - 2 x . 5 Space - Enter"
  // only A and x are refused, giving "1-2.5 -" and 2 tunes; a minus or a blank is accepted
  // anywhere. Overtyping the last free cell does not end the edit, so in "End E F" the E fits and
  // only F plays.
  const Case cases[] = {
      {5, "ABCDE", 0, "End F G Enter", "ABCDE", 2},
      {5, "ABCD", 0, "End E F Enter", "ABCDE", 1},
      {10, "", -1, "1 A - 2 x . 5 Space - Enter", "1-2.5 -", 2},
      {10, "12", -1, "\x9c + , Enter", "12", 3},
      // A full numeric field refuses "?" before it could open the help.
      {4, "1234", -1, "End ? Enter", "1234", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start + " | " + c.keys);
    Field f(c.width, c.start, c.numeric);
    f.Type(c.keys);
    ASSERT_TRUE(f.Edit());
    EXPECT_EQ(f.value, c.result);
    ASSERT_EQ(static_cast<int>(f.terminal.Tunes().size()), c.tunes);
    for (const auto& tune : f.terminal.Tunes()) {
      EXPECT_EQ(tune.text, "MBL32O3EC");
      EXPECT_TRUE(tune.background);
    }
    EXPECT_EQ(f.terminal.Bells(), 0);
  }
}

TEST(TextFieldEditor, QuestionMarkAndSlashOpenTheHelpInANumericField) {
  struct Case {
    int16_t kind;
    std::string title;
  };
  const Case cases[] = {{1, " Specific loan help"}, {3, " Depreciation schedule help"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    Field f(6, "1", -1);
    // The kind is set after Field has built its help option, so the expected titles appear only if
    // the help reads the worksheet when it is opened.
    f.app.worksheet.calculationKind = static_cast<CalculationKind>(c.kind);
    f.app.worksheet.frequencyName = "MONTHLY";
    // Remapping one colour shows that the help text is drawn through the colour map, as the
    // attribute check below expects 12 in the foreground.
    f.app.colorMap[14] = 12;
    f.Type("End ?");
    f.terminal.Then([&] {
      const std::string row1 = test::RowText(f.terminal.Frame(), 1);
      EXPECT_NE(row1.find(c.title), std::string::npos) << row1;
      EXPECT_EQ(f.terminal.Frame().At(1, 40).attribute, f.app.Color(1) * 16 + 12);
    });
    // The x closes the help and is used up by it; had it reached the numeric field, it would have
    // played a tune. Only the 2 is entered, at the cursor position held before the help opened.
    f.Type("x 2");
    f.terminal.Then([&] {
      EXPECT_EQ(Cells(f.terminal.Frame(), kRow, kColumn, kColumn + 5), "12    ");
      EXPECT_EQ(f.terminal.Frame().At(kRow, kColumn).attribute, 112);
      EXPECT_EQ(f.CursorCell(), 3);
      EXPECT_TRUE(f.Screen().cursor.visible);
    });
    f.Type("/ y Enter");
    ASSERT_TRUE(f.Edit());
    EXPECT_EQ(f.value, "12");
    EXPECT_TRUE(f.terminal.Tunes().empty());
  }
}

TEST(TextFieldEditor, ClockRunsWhileTheFieldWaits) {
  Field f(10, "ABC");
  f.app.clockKey = 0;
  f.terminal.Then([&] {
    EXPECT_EQ(Cells(f.terminal.Frame(), 2, 70, 77), "10:05 am");
    EXPECT_TRUE(f.app.editorActive);
    EXPECT_TRUE(f.terminal.Frame().cursor.visible);
  });
  // The pause is in nanoseconds. 61 seconds is longer than a minute, so the displayed minute must
  // change wherever in the minute the clock started.
  f.terminal.Pause(61'000'000'000);
  f.terminal.Then([&] {
    EXPECT_EQ(Cells(f.terminal.Frame(), 2, 70, 77), "10:06 am");
    EXPECT_EQ(Cells(f.terminal.Frame(), 2, 4, 11), "03-07-91");
    // The clock hides the cursor to draw and shows it again for the editor.
    EXPECT_TRUE(f.terminal.Frame().cursor.visible);
    EXPECT_EQ(f.terminal.Frame().cursor.column, kColumn);
  });
  f.Type("Enter");
  ASSERT_TRUE(f.Edit());  // a spinning wait would have thrown SpinDetected
  EXPECT_EQ(f.value, "ABC");
  EXPECT_FALSE(f.app.editorActive);
}

TEST(TextFieldEditor, KeyTypedBeforeTheFieldOpensIsThrownAway) {
  Field f(10, "ABC");
  f.Type("X Enter");
  ASSERT_EQ(f.app.console.WaitTicks(1),
            Flow::Continue);  // X arrives during the wait and stays queued
  // If the queued X were not thrown away, it would overtype the A and give "XBC". Enter is still
  // waiting in the script, so it reaches the editor afterwards.
  ASSERT_TRUE(f.Edit());
  EXPECT_EQ(f.value, "ABC");
}

// Every key of a burst becomes readable at once, during the field's first wait, as a paste
// or fast typing over a slow link delivers them.
class BurstTerminal : public Terminal {
 public:
  explicit BurstTerminal(std::deque<std::string> burst) : burst_(std::move(burst)) {}
  void Present(const CellScreen&) override {}
  InputEvent WaitForInput(std::optional<MonoTime> deadline) override {
    // A deadline that has already passed means a mere look at the queue. It must not release the
    // burst, or an editor that empties the queue on opening would swallow the keys under test.
    const bool poll = deadline && *deadline <= now_;
    if (!poll) {
      queued_.insert(queued_.end(), burst_.begin(), burst_.end());
      burst_.clear();
    }
    if (queued_.empty()) {
      if (poll) return {};
      // With no keys left, a real wait throws even if it has a deadline, so a test that loses its
      // Enter fails instead of hanging.
      throw EndOfScript{};
    }
    InputEvent event{InputEvent::Kind::Key, queued_.front()};
    queued_.pop_front();
    return event;
  }
  InputEvent Sleep(MonoTime deadline) override {
    // Time moves only here, by jumping straight to the deadline.
    now_ = deadline;
    return {};
  }
  bool QuitPending() override { return false; }
  MonoTime Now() override { return now_; }
  LocalTime LocalNow() override { return LocalTime{1991, 3, 7, 10, 5, 0, 0}; }
  void Bell() override {}
  void PlayTune(std::string_view, bool) override {}
  int DisplayKind() override { return 0x20; }

 private:
  std::deque<std::string> burst_;
  std::deque<std::string> queued_;
  MonoTime now_ = 1'000'000'000;
};

TEST(TextFieldEditor, KeysTypedAheadWithinTheFieldAreKept) {
  BurstTerminal terminal({"1", "2", keys::kLeft, "3", keys::kEnter});
  App app(terminal);
  app.console.MoveCursor(5, 5);
  std::string value;
  // Starts at a value other than the expected one, so the check below proves that the editor
  // returned it.
  FieldExit exit = FieldExit::Up;
  ASSERT_NO_THROW(exit = EditTextField(app, value, {8, true, {}}));
  // Left puts the cursor back on the 2 and the 3 overtypes it, giving "13". An editor that emptied
  // the queue after each key would lose the rest of the burst and end in EndOfScript.
  EXPECT_EQ(value, "13");
  EXPECT_EQ(exit, FieldExit::Accepted);
}

}  // namespace
}  // namespace qm

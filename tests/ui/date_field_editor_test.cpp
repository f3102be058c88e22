/*
 * Tests the date field by running EditDateField against a scripted terminal. Each test builds a
 * DateField with a starting value, queues keys and checks, and calls Edit, which plays the script
 * until the editor returns or runs out of keys. Values hold eight characters without dashes, while
 * the screen shows ten cells with dashes in cells 3 and 6. Checks queued with Then run at the
 * editor's next wait, so they see the effect of the keys queued before them.
 */
#include "ui/date_field_editor.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "calendar/dates.h"
#include "help/help_screens.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"

namespace qm {
namespace {

using test::Cells;

constexpr int kRow = 12;
constexpr int kColumn = 30;

// An editor at a fixed place on the screen with the value it edits. Its colours, 15 on 1, differ
// from those the tests expect in the field and after it, so a colour merely left over would be
// noticed.
struct DateField {
  explicit DateField(std::string start) : value(std::move(start)) {
    app.console.SetColors(15, 1);
    app.console.MoveCursor(kRow, kColumn);
  }
  void Type(std::string_view names) {
    for (auto& k : test::KeysNamed(names)) terminal.TypeKey(k);
  }
  // True when the editor returned; false when it was still waiting for a key.
  bool Edit() {
    // Running out of script is the sign that the editor did not accept a leaving key. The
    // exception abandons the editor in mid-wait, so the screen still shows the field being edited
    // and exit keeps its 9.
    try {
      exit = static_cast<int>(EditDateField(app, value, HelpOfCalculation(app, app.worksheet)));
      return true;
    } catch (const EndOfScript&) {
      return false;
    }
  }
  const CellScreen& Screen() const { return app.console.Screen(); }
  std::string Shown() const { return Cells(Screen(), kRow, kColumn, kColumn + 9); }
  // The field cell the cursor stands on, 1 for the first.
  int CursorCell() const { return Screen().cursor.column - kColumn + 1; }
  int Tunes() const {
    // Counting also verifies that each tune played is the one for a refused date.
    for (const auto& tune : terminal.Tunes()) EXPECT_EQ(tune.text, "L16O3EC");
    return static_cast<int>(terminal.Tunes().size());
  }

  // The terminal must be declared before app, which is built from it and has to be destroyed
  // first.
  ScriptedTerminal terminal;
  App app{terminal};
  std::string value;
  int exit = 9;  // no way a field is left
};

TEST(DateFieldEditor, ValidatesMonthThenDayThenYear) {
  struct Case {
    std::string date;
    int errorCell;  // 0: accepted
  };
  // errorCell is the first cell of the part refused: 1 for the month, 4 for the day, 7 for the
  // year. 13000000 is wrong in all three and stops at 1; 04310000 stops at the day before its year
  // is looked at. February 29 depends on the year, yet with a blank year it is the year that is
  // refused. 1900 is expected to have that day.
  const Case cases[] = {
      {"02291991", 4}, {"02291992", 0}, {"02291900", 0}, {"02292000", 0}, {"02301992", 4},
      {"02281991", 0}, {"04311991", 4}, {"04301991", 0}, {"12311991", 0}, {"01321991", 4},
      {"03001991", 4}, {"13011991", 1}, {"00151991", 1}, {" 3151991", 1}, {"1 151991", 4},
      {"0315    ", 7}, {"03150000", 7}, {"03151   ", 0}, {"0315   1", 7}, {"01 31991", 4},
      {"013 1991", 0}, {"022919 4", 0}, {"02291 9 ", 4}, {"0229    ", 7}, {"13000000", 1},
      {"04310000", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("[" + c.date + "]");
    DateField f(c.date);
    f.Type("Enter");
    const bool returned = f.Edit();
    EXPECT_EQ(returned, c.errorCell == 0);
    if (c.errorCell == 0) {
      // An accepted value comes back as it was, blanks included.
      EXPECT_EQ(f.value, c.date);
      EXPECT_EQ(f.Tunes(), 0);
    } else {
      EXPECT_EQ(f.CursorCell(), c.errorCell);
      EXPECT_EQ(f.Tunes(), 1);
    }
  }
}

// The field keeps the calendar the command line reads dates by: it takes a day exactly when
// that is a real day.
TEST(DateFieldEditor, TakesTheDaysTheCalendarHas) {
  for (const int year : {1900, 1991, 1992, 2000, 2001}) {
    for (int month = 1; month <= 12; ++month) {
      for (const int day : {28, 29, 30, 31}) {
        // The date may be one that does not exist, such as February 30; it is only turned into
        // text here, and ReadDate decides whether the field should take it.
        const CalendarDate date{year, month, day};
        SCOPED_TRACE(DateText(date));
        const std::string text = DateText(date);
        // Drops the separators at positions 2 and 5, so that 02-29-1992 becomes 02291992.
        DateField f(text.substr(0, 2) + text.substr(3, 2) + text.substr(6, 4));
        f.Type("Enter");
        EXPECT_EQ(f.Edit(), ReadDate(text).ok());
      }
    }
  }
}

TEST(DateFieldEditor, LeavingKeysSetTheFieldExit) {
  struct Case {
    std::string key;
    int16_t exit;
  };
  // The exit tells the caller where to go: 0 onward, 1 back, 2 for Esc.
  const Case cases[] = {{"Enter", 0}, {"Down", 0}, {"F9", 0}, {"Up", 1}, {"F7", 1}, {"Esc", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    DateField f("12311991");
    f.Type(c.key);
    ASSERT_TRUE(f.Edit());
    EXPECT_EQ(f.value, "12311991");
    EXPECT_EQ(f.exit, c.exit);
    EXPECT_FALSE(f.Screen().cursor.visible);
    EXPECT_EQ(f.Screen().ClearAttribute(), 7);  // light grey on black
    // The 29 blanks, the ten cells of the field and 41 more blanks make up the 80 columns, so
    // nothing else may be left on the row.
    EXPECT_EQ(test::MarkedRow(f.Screen(), kRow, 7),
              std::string(29, ' ') + "{112:12-31-1991}" + std::string(41, ' '));
  }
}

TEST(DateFieldEditor, RefusedDateForgetsTheKeyThatAskedToLeave) {
  for (const std::string key : {"Up", "Esc", "F7"}) {
    SCOPED_TRACE(key);
    DateField f("13011991");
    f.Type(key);
    f.terminal.Then([&] { EXPECT_EQ(f.CursorCell(), 1); });
    // The 0 replaces the 1 under the cursor, turning month 13 into 03. Enter must then give exit
    // 0; a remembered Up or Esc would give 1 or 2.
    f.Type("0 Enter");
    ASSERT_TRUE(f.Edit());
    EXPECT_EQ(f.value, "03011991");
    EXPECT_EQ(f.exit, 0);
    EXPECT_EQ(f.Tunes(), 1);
  }
}

TEST(DateFieldEditor, ClearEmptiesTheFieldUntilAValidDateIsTyped) {
  for (const std::string key : {"Alt+C", "F2"}) {
    SCOPED_TRACE(key);
    DateField f("03071991");
    // Three steps right lead from cell 1 over 2 and 4 to 5, so clearing has to bring the cursor
    // back to 1.
    f.Type("Right Right Right " + key);
    f.terminal.Then([&] {
      EXPECT_EQ(f.Shown(), "  -  -    ");
      EXPECT_EQ(f.CursorCell(), 1);
      EXPECT_EQ(f.value, "03071991");  // the caller's value is written only on acceptance
    });
    // Each of the three leaving keys is refused on the empty field, Esc among them, and each plays
    // the tune once.
    f.Type("Enter Up Esc");
    f.terminal.Then([&] {
      EXPECT_EQ(f.Tunes(), 3);
      EXPECT_EQ(f.CursorCell(), 1);
    });
    f.Type("1 2 3 1 1 9 9 1 Up");
    ASSERT_TRUE(f.Edit());
    EXPECT_EQ(f.value, "12311991");
    EXPECT_EQ(f.exit, 1);
  }
}

TEST(DateFieldEditor, CursorSkipsTheDashes) {
  struct Case {
    std::string start;
    std::string keys;
    std::string shown;
    int cell;
  };
  // The cursor stands on cells 1, 2, 4, 5 and 7 to 10, or on 11 after the last digit. Backspace
  // only moves back: after two steps right it goes from 4 to 2 and the digits stay. An empty start
  // value is taken as a blank field.
  const Case cases[] = {
      {"", "0 3 1 5 1 9", "03-15-19  ", 9},
      {"", "", "  -  -    ", 1},
      {"03071991", "Right", "03-07-1991", 2},
      {"03071991", "Right Right", "03-07-1991", 4},
      {"03071991", "Right Right Right Right", "03-07-1991", 7},
      {"03071991", "Right Right Right Right Left", "03-07-1991", 5},
      {"03071991", "Right Right Right Right Right Right Right Right", "03-07-1991", 11},
      {"03071991", "Right Right Right Right Right Right Right Right Right", "03-07-1991", 11},
      {"03071991", "Left", "03-07-1991", 1},
      {"03071991", "Right Right Backspace", "03-07-1991", 2},
      {"03071991", "Right Right Right Right Backspace Backspace", "03-07-1991", 4},
      // At the end of the year every character is ignored.
      {"03071991", "Right Right Right Right Right Right Right Right 5", "03-07-1991", 11},
      // Digits and blanks are typed; other characters and keys are ignored silently.
      {"03071991", "Right Right Space 8", "03- 8-1991", 7},
      {"03071991", "a - . Tab Home End Ins Del PgUp F1 F3 F5 F10 Alt+S 1", "13-07-1991", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("[" + c.start + "] " + c.keys);
    DateField f(c.start);
    f.Type(c.keys);
    // The script ends without a leaving key, so the field is examined while it is still being
    // edited.
    ASSERT_FALSE(f.Edit());
    EXPECT_EQ(f.Shown(), c.shown);
    EXPECT_EQ(f.Screen().cursor.row, kRow);
    EXPECT_EQ(f.CursorCell(), c.cell);
    EXPECT_TRUE(f.Screen().cursor.visible);
    EXPECT_EQ(f.Tunes(), 0);
    for (int column = kColumn; column < kColumn + 10; ++column) {
      EXPECT_EQ(f.Screen().At(kRow, column).attribute, 112) << column;
    }
    EXPECT_EQ(f.Screen().At(kRow, kColumn + 10).attribute, 7);
  }
}

TEST(DateFieldEditor, CursorShapeIsKept) {
  DateField f("03071991");
  f.app.console.SetCursorShape(0, 7);
  f.Type("Right 4 Enter");
  ASSERT_TRUE(f.Edit());
  EXPECT_EQ(f.value, "04071991");
  EXPECT_EQ(f.app.console.GetCursorShape(), std::make_pair(0, 7));
}

TEST(DateFieldEditor, HelpOpensEvenAtTheEndOfTheField) {
  // The second set of keys first moves to cell 11, where typed characters are otherwise ignored;
  // the help key must still work there.
  for (const std::string keys : {"?", "Right Right Right Right Right Right Right Right /"}) {
    SCOPED_TRACE(keys);
    DateField f("03071991");
    f.app.worksheet.calculationKind = CalculationKind::SpecificLoan;
    f.app.worksheet.frequencyName = "MONTHLY";
    f.Type(keys);
    f.terminal.Then([&] {
      const std::string row1 = test::RowText(f.terminal.Frame(), 1);
      EXPECT_NE(row1.find(" Specific loan help"), std::string::npos) << row1;
    });
    // This key closes the help and must not reach the field, whose date and cursor are checked at
    // the next wait.
    f.Type("x");
    f.terminal.Then([&] {
      EXPECT_EQ(Cells(f.terminal.Frame(), kRow, kColumn, kColumn + 9), "03-07-1991");
      EXPECT_TRUE(f.terminal.Frame().cursor.visible);
    });
    f.Type("Home Enter");
    ASSERT_TRUE(f.Edit());
    EXPECT_EQ(f.value, "03071991");
  }
}

TEST(DateFieldEditor, ValueOfAnotherLengthIsReturnedUntouched) {
  for (const std::string start : {"031591", "0307199", "030719911"}) {
    SCOPED_TRACE(start);
    DateField f(start);
    // Marks the field's cells so that any drawing by the editor would show in the comparison
    // below.
    f.app.console.PrintAt("##########", kRow, kColumn, 7);
    const CellScreen before = f.Screen();
    f.Type("Esc");
    ASSERT_TRUE(f.Edit());
    EXPECT_EQ(f.value, start);
    // Esc would have given 2, so 0 shows that the editor returned without acting on a key.
    EXPECT_EQ(f.exit, 0);
    EXPECT_EQ(f.Screen(), before);
    EXPECT_FALSE(f.terminal.ScriptEmpty());  // no key was read
  }
}

TEST(DateFieldEditor, KeepsKeysTypedAheadAndLeavesTheClockStill) {
  DateField f("13071991");
  f.app.clockKey = 0;
  // Replaces the first digit of month 13. If the editor threw away keys typed ahead, the 0 would
  // be lost and Enter refused.
  f.Type("0");
  ASSERT_EQ(f.app.console.WaitTicks(1),
            Flow::Continue);  // 0 arrives during the wait and stays queued
  // Two minutes pass during the edit, enough for a running clock to have drawn the time in row 2.
  f.terminal.Pause(120'000'000'000);
  f.Type("Enter");
  ASSERT_TRUE(f.Edit());
  EXPECT_EQ(f.value, "03071991");
  EXPECT_EQ(Cells(f.Screen(), 2, 70, 77), "        ");
  EXPECT_EQ(f.app.clockKey, 0);
}

}  // namespace
}  // namespace qm

/*
 * Checks the help screens cell by cell. Tables of placed UTF-8 texts are turned into an expected
 * screen, and the frame that ShowHelp puts on a scripted terminal is compared with it for several
 * calculation kinds, payment frequencies and colour schemes. The other tests check that one key
 * closes the help, that the entry screen beneath comes back unchanged, and that waiting for the
 * key does not redraw. The terminal's script drives each test: keys and callbacks are queued
 * before ShowHelp is called and are used up, in order, as the program asks for input.
 */
#include "help/help_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "console/keys.h"
#include "format/cp437.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"

namespace qm {
namespace {

using test::Dump;
using test::MarkedRow;

enum class Role { Heading, Text, Key };

// One run of text on the expected screen. Rows and columns count from 1, and columns count cells,
// not UTF-8 bytes: each of the three line-drawing characters in "ENTER<──┘" takes three bytes in
// the literal but one cell on the screen.
struct Placed {
  int row;
  int column;
  Role role;
  std::string text;  // UTF-8, as the screen shows it
};

// f is the frequency word as the screen prints it, such as "MONTHLY". It appears in the texts of
// rows 20 and 22, and its length also moves the text that follows the row 22 heading.
std::vector<Placed> SpecificLoanHelp(const std::string& f) {
  // The heading f + " PAYMENT -" starts in column 2 and is f.size() + 10 cells long, so this
  // column leaves one blank after it. "MONTHLY" fills columns 2 to 18 and its text starts in
  // column 20.
  const int last = static_cast<int>(f.size()) + 13;
  return {
      {1, 31, Role::Heading, " Specific loan help"},
      {3, 2, Role::Heading, "AMOUNT FINANCED -"},
      {3, 20, Role::Text, "You may supply any amount you wish to finance,  or ENTER<──┘"},
      {4, 2, Role::Text,
       "to leave the amount as an unknown.  If the amount is an unknown, you must know"},
      {5, 2, Role::Text, "the answers to the remaining questions."},
      {7, 2, Role::Heading, "POINTS ADDED TO LOAN -"},
      {7, 25, Role::Text, "Enter the number of points charged for the loan only if"},
      {8, 2, Role::Text, "they are also financed along with the original amount."},
      {10, 2, Role::Heading, "ADDITIONAL CHARGES -"},
      {10, 23, Role::Text, "Enter any additional charges such as appraisal fees, loan"},
      {11, 2, Role::Text,
       "origination fees, title insurance, etc. only if these charges will be financed"},
      {12, 2, Role::Text, "along with the original amount."},
      {14, 2, Role::Heading, "ANNUAL INTEREST RATE -"},
      {14, 25, Role::Text, "You may supply the annual interest rate for the loan or"},
      {15, 2, Role::Text,
       "ENTER<──┘ to leave it as an unknown. If it is left as an unknown you must know"},
      {16, 2, Role::Text, "the AMOUNT FINANCED, NUMBER OF YEARS FINANCED and PAYMENT AMOUNT."},
      {18, 2, Role::Heading, "NUMBER OF YEARS FINANCED -"},
      {18, 29, Role::Text, "You may post the term in years or ENTER<──┘ to make"},
      {19, 2, Role::Text,
       "the number an unknown. If it is left as an unknown, you must supply the AMOUNT"},
      {20, 2, Role::Text, "FINANCED, ANNUAL INTEREST RATE and the " + f + " PAYMENT."},
      {22, 2, Role::Heading, f + " PAYMENT -"},
      {22, last, Role::Text, "If an answer is requested in this category it must be"},
      {23, 2, Role::Text,
       "supplied. This may be the amount the client has budgeted for the payments."},
  };
}

// Takes no frequency: the same text is expected whether the loan is weekly or monthly.
std::vector<Placed> ComparisonLoanHelp() {
  return {
      {1, 30, Role::Heading, " Comparison loan help"},
      {5, 2, Role::Heading, "AMOUNT FINANCED -"},
      {5, 20, Role::Text, "You may enter any dollar amount you wish to finance.     You"},
      {6, 2, Role::Text,
       "must enter a figure.      UNKNOWNS will not be allowed for this portion of the"},
      {7, 2, Role::Text, "program."},
      {9, 2, Role::Heading, "POINTS ADDED TO LOAN - "},
      {9, 25, Role::Text, "Enter the number of points charged for the loan only if"},
      {10, 2, Role::Text, "they are also financed along with the original amount financed."},
      {12, 2, Role::Heading, "ADDITIONAL CHARGES -"},
      {12, 23, Role::Text, "Enter any additional charges such as appraisal fees, loan"},
      {13, 2, Role::Text,
       "origination fees, title insurance, etc. only if these charges will be financed"},
      {14, 2, Role::Text, "along with the original amount financed."},
      {16, 2, Role::Heading, "ANNUAL INTEREST RATE -"},
      {16, 25, Role::Text, "You must enter the annual interest rate for the loan to"},
      {17, 2, Role::Text, "be figured.   This can be either a whole number or a decimal fraction."},
      {19, 2, Role::Heading, "NUMBER OF YEARS FINANCED -"},
      {19, 29, Role::Text, "You must enter the number of YEARS (the term of the"},
      {20, 2, Role::Text,
       "loan) the loan will cover.    This can be either a whole number or a fraction."},
      {21, 2, Role::Text,
       "Do Not enter the number of months; enter YEARS or fractions of years only."},
  };
}

// Like the comparison text, this one is the same for every frequency the cases pass.
std::vector<Placed> DepreciationHelp() {
  return {
      {1, 27, Role::Heading, " Depreciation schedule help"},
      {5, 2, Role::Heading, "PURCHASE PRICE OF ITEM -"},
      {5, 27, Role::Text, "Enter the dollar amount you paid,  or value for,  the"},
      {6, 2, Role::Text,
       "the item being depreciated.   This should be the actual value for the item and"},
      {7, 2, Role::Text,
       "all sales taxes, shipping fees and other charges should be excluded.  For more"},
      {8, 2, Role::Text,
       "information concerning these secondary fees, contact your CPA or bookkeeper."},
      {11, 2, Role::Heading, "LIFE OF THE ITEM -"},
      {11, 21, Role::Text, "If you are depreciating the item month by month,  enter the"},
      {12, 2, Role::Text,
       "number of months,  if year by year then enter the number of years,  if week by"},
      {13, 2, Role::Text,
       "week then the number of weeks. If you are depreciating a small item the period"},
      {14, 2, Role::Text,
       "is usually between 3 and 5 years,  however, if you are unsure of the period to"},
      {15, 2, Role::Text, "be used, contact the IRS, or your CPA or bookkeeper for details."},
      {18, 2, Role::Heading, "VALUE AT END OF LIFE -"},
      {18, 25, Role::Text, "Enter the net worth of the item at the end of the term."},
      {19, 2, Role::Text,
       "If you are depreciating the item in accordance with IRS guidelines,  the value"},
      {20, 2, Role::Text, "at this point should be zero."},
  };
}

// The code page 437 bytes of a UTF-8 text.
std::string ToCp437(const std::string& utf8) {
  // Printing takes one byte per cell, so each UTF-8 sequence has to shrink to one byte. The input
  // must be well-formed, because continuation bytes are read on the word of the lead byte alone.
  std::string bytes;
  for (size_t i = 0; i < utf8.size();) {
    // Unsigned, since a plain char may be signed and a lead byte such as 0xE2 would then compare
    // as less than 0x80.
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The shift leaves just the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
    // 0x07 for four. For "┘" (E2 94 98) the lead gives 2, the next byte makes it 0x94 and the last
    // 0x2518.
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      point = (point << 6) | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
    }
    // A character that code page 437 lacks becomes a question mark, so it still fills one cell and
    // the rest of the line keeps its columns.
    bytes += static_cast<char>(UnicodeToCp437(point).value_or('?'));
    i += static_cast<size_t>(length);
  }
  return bytes;
}

struct Attributes {
  int heading;
  int text;
  int key;
};

// Builds the whole screen from the table without calling ShowHelp, so the two can be compared.
CellScreen ExpectedHelp(const std::vector<Placed>& texts, Attributes a) {
  CellScreen screen;
  // The fill comes first because it covers all 25 rows; cells that no text reaches keep the
  // heading attribute.
  screen.FillWindow(1, 1, 25, 80, a.heading, ' ');
  for (const Placed& p : texts) {
    const int attribute = p.role == Role::Heading ? a.heading : a.text;
    screen.PrintAt(ToCp437(p.text), p.row, p.column, attribute);
  }
  // The line is 40 cells long, so column 21 centres it, with 20 cells free on either side.
  screen.PrintAt(" Press any key to return to the program ", 25, 21, a.key);
  return screen;
}

// The terminal is declared before the app because members are initialized in that order and the
// app is built on it.
struct HelpScreen {
  ScriptedTerminal terminal;
  App app{terminal};

  // A screen in the middle of an entry: frames, a prompt, a highlighted field, a blinking mark.
  void DrawEntryScreen() {
    Console& c = app.console;
    // These colours make the clear attribute 0x09, which must still be in force after the help
    // closes.
    c.SetColors(9, 0);
    c.ClearScreen();
    c.DrawFrame(1, 2, 3, 79, 2, 9);
    c.DrawFrame(5, 2, 23, 79, 2, 9);
    c.PrintAt("03-07-1991", 2, 4, 15);
    c.PrintAt("AMOUNT FINANCED", 8, 10, 11);
    c.PrintAt("  12,500.00 ", 8, 40, 0x30);
    c.PrintAt("\x1A", 8, 38, 0x8E);
    c.PrintAt("? for HELP", 25, 35, 0x70);
  }
};

TEST(Help, ShowsTheTextOfTheCalculationInItsAttributes) {
  constexpr int16_t kMonochrome = -1;
  // The kind is a plain number, cast at the call, so that 0 and 7 can be passed too; both must
  // give the specific loan text, as 1 does.
  struct Case {
    int16_t calculationKind;
    std::string frequency;
    int16_t scheme;
    std::vector<Placed> texts;
    Attributes attributes;
  };
  // The low four bits are the foreground and the next three the background: 0x1E is colour 14 on
  // 1, and 0x1B is 11 on 1.
  const Attributes colour{0x1E, 0x1B, 0x4F};
  const Attributes mono{0x0F, 0x07, 0x7F};
  const std::vector<Case> cases = {
      {1, "MONTHLY", 0, SpecificLoanHelp("MONTHLY"), colour},
      {1, "WEEKLY", 0, SpecificLoanHelp("WEEKLY"), colour},
      {1, "SEMI-MONTHLY", kMonochrome, SpecificLoanHelp("SEMI-MONTHLY"), mono},
      {0, "YEARLY", 0, SpecificLoanHelp("YEARLY"), colour},
      {7, "BI-WEEKLY", 0, SpecificLoanHelp("BI-WEEKLY"), colour},
      {2, "WEEKLY", 0, ComparisonLoanHelp(), colour},
      {2, "MONTHLY", kMonochrome, ComparisonLoanHelp(), mono},
      {3, "WEEKLY", 0, DepreciationHelp(), colour},
      {3, "YEARLY", kMonochrome, DepreciationHelp(), mono},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.calculationKind << ", " << c.frequency);
    HelpScreen s;
    // Set up before anything is drawn and before Color() is called below. The map turns 14 into 15
    // and 11 into 7, the foregrounds of the monochrome attributes.
    if (c.scheme == kMonochrome) {
      s.app.monochrome = true;
      s.app.colorMap = {0, 0, 7, 7, 7, 7, 7, 7, 7, 15, 7, 7, 15, 7, 15, 15};
    }
    s.DrawEntryScreen();
    // Captured by a callback while the help is waiting for its key; once ShowHelp has returned,
    // the entry screen is back and the help can no longer be seen.
    CellScreen shown;
    s.terminal.Then([&] { shown = s.terminal.Frame(); });
    s.terminal.TypeKey(" ");
    EXPECT_EQ(ShowHelp(s.app, static_cast<CalculationKind>(c.calculationKind), c.frequency,
                       s.app.Color(14), s.app.Color(11)),
              Flow::Continue);

    const CellScreen expected = ExpectedHelp(c.texts, c.attributes);
    // Going row by row lets a failure name the row that differs.
    for (int row = 1; row <= CellScreen::kRows; ++row) {
      EXPECT_EQ(MarkedRow(shown, row, c.attributes.heading),
                MarkedRow(expected, row, c.attributes.heading))
          << "row " << row;
    }
    EXPECT_FALSE(shown.cursor.visible);
    // Stops at the first case that fails, so one fault does not repeat its output for the
    // remaining cases.
    if (HasFailure()) break;
  }
}

TEST(Help, OneKeyClosesItAndTheScreenColoursAndCursorComeBack) {
  struct Case {
    Cursor cursor;
    std::string key;
  };
  const Case cases[] = {
      {{8, 44, true, 6, 7}, "x"},
      {{8, 40, true, 0, 7}, keys::kUp},  // an extended key closes it as one key
      {{24, 5, false, 0, 13}, "\r"},
  };
  for (const Case& c : cases) {
    HelpScreen s;
    s.DrawEntryScreen();
    s.app.console.Screen().cursor = c.cursor;
    // A value other than -1, so that the -1 expected below can only come from showing the help.
    s.app.clockKey = 15;
    const CellScreen before = s.app.console.Screen();

    // The terminal is shown the restored screen, and the next key is left for the field.
    CellScreen shownNext;
    s.terminal.TypeKey(c.key);
    s.terminal.Then([&] { shownNext = s.terminal.Frame(); });
    s.terminal.TypeKey("5");
    EXPECT_EQ(ShowHelp(s.app, CalculationKind::SpecificLoan, "MONTHLY", 14, 11), Flow::Continue);

    const CellScreen& after = std::as_const(s.app.console).Screen();
    EXPECT_TRUE(after == before) << "before:\n" << Dump(before) << "after:\n" << Dump(after);
    EXPECT_EQ(after.cursor, c.cursor);
    EXPECT_EQ(after.ClearAttribute(), 0x09);
    EXPECT_EQ(s.app.clockKey, -1);  // the clock redraws at its next update

    // Getting "5" shows that the help took just its own key, with no part of an extended key left
    // over. This read also takes the script past the callback that fills shownNext, so that frame
    // can be checked only afterwards.
    EXPECT_EQ(s.app.console.ReadKeyBlocking(), "5");
    EXPECT_TRUE(shownNext == before) << Dump(shownNext);
  }
}

// The script holds a callback but no key, so the wait reaches the end of the script and throws
// EndOfScript instead of returning. A single frame shown means that the help was drawn once and
// not again while it waited.
TEST(Help, WaitsForTheKeyWithoutPolling) {
  HelpScreen s;
  s.DrawEntryScreen();
  int checks = 0;
  s.terminal.Then([&] { ++checks; });
  EXPECT_THROW((void)ShowHelp(s.app, CalculationKind::Depreciation, "MONTHLY", 14, 11),
               EndOfScript);
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(s.terminal.FramesShown(), 1);
}

}  // namespace
}  // namespace qm

/*
 * Draws a full-screen help page over the running program and puts the screen back after a key
 * press. The texts are constant tables of topics, one table for each of three kinds of
 * calculation, each topic with its own fixed row. ShowHelp saves the screen, picks a table, has
 * PrintTopics write it with the payment frequency's name filled in, and waits for a key.
 * HelpOfCalculation wraps this in a function without arguments that reads the worksheet when it is
 * called.
 */
#include "help/help_screens.h"

#include <array>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "console/keys.h"
#include "ui/display.h"
#include "ui/screen_helpers.h"

namespace qm {

namespace {

// A heading at column 2 with its text: the first line two columns after the heading's last
// visible character, the others at column 2 of the rows below.
struct Topic {
  // Row 1 holds the title and row 25 the key prompt, so a topic and its lines must fit in rows 2
  // to 24 and end before the next topic's row. Nothing checks this when drawing.
  int row;
  std::string_view heading;
  // Printing stops at the first empty entry, so a text placed after one would not appear. Where a
  // \x escape is used, the next character must not be a hex digit, or the compiler reads it as
  // part of the escape.
  std::array<std::string_view, 5> lines;  // unused lines are empty
};

// Stands for the payment frequency's name in the specific loan texts.
constexpr std::string_view kFrequency = "{F}";

// "ENTER<" and the arrow of the Enter key: CP437 196, 196, 217.
constexpr std::array<Topic, 6> kSpecificLoan = {{
    {3,
     "AMOUNT FINANCED -",
     {"You may supply any amount you wish to finance,  or ENTER<\xC4\xC4\xD9",
      "to leave the amount as an unknown.  If the amount is an unknown, you must know",
      "the answers to the remaining questions."}},
    {7,
     "POINTS ADDED TO LOAN -",
     {"Enter the number of points charged for the loan only if",
      "they are also financed along with the original amount."}},
    {10,
     "ADDITIONAL CHARGES -",
     {"Enter any additional charges such as appraisal fees, loan",
      "origination fees, title insurance, etc. only if these charges will be financed",
      "along with the original amount."}},
    {14,
     "ANNUAL INTEREST RATE -",
     {"You may supply the annual interest rate for the loan or",
      "ENTER<\xC4\xC4\xD9 to leave it as an unknown. If it is left as an unknown you must know",
      "the AMOUNT FINANCED, NUMBER OF YEARS FINANCED and PAYMENT AMOUNT."}},
    {18,
     "NUMBER OF YEARS FINANCED -",
     {"You may post the term in years or ENTER<\xC4\xC4\xD9 to make",
      "the number an unknown. If it is left as an unknown, you must supply the AMOUNT",
      "FINANCED, ANNUAL INTEREST RATE and the {F} PAYMENT."}},
    {22,
     "{F} PAYMENT -",
     {"If an answer is requested in this category it must be",
      "supplied. This may be the amount the client has budgeted for the payments."}},
}};

// These texts have no frequency placeholder, so they print the same for every payment frequency.
// The blank at the end of the points heading does not shift its text, since PrintTopics measures
// to the last visible character.
constexpr std::array<Topic, 5> kComparisonLoan = {{
    {5,
     "AMOUNT FINANCED -",
     {"You may enter any dollar amount you wish to finance.     You",
      "must enter a figure.      UNKNOWNS will not be allowed for this portion of the",
      "program."}},
    {9,
     "POINTS ADDED TO LOAN - ",
     {"Enter the number of points charged for the loan only if",
      "they are also financed along with the original amount financed."}},
    {12,
     "ADDITIONAL CHARGES -",
     {"Enter any additional charges such as appraisal fees, loan",
      "origination fees, title insurance, etc. only if these charges will be financed",
      "along with the original amount financed."}},
    {16,
     "ANNUAL INTEREST RATE -",
     {"You must enter the annual interest rate for the loan to",
      "be figured.   This can be either a whole number or a decimal fraction."}},
    {19,
     "NUMBER OF YEARS FINANCED -",
     {"You must enter the number of YEARS (the term of the",
      "loan) the loan will cover.    This can be either a whole number or a fraction.",
      "Do Not enter the number of months; enter YEARS or fractions of years only."}},
}};

// LIFE OF THE ITEM fills all five entries; a sixth line would need a larger array in Topic.
constexpr std::array<Topic, 3> kDepreciation = {{
    {5,
     "PURCHASE PRICE OF ITEM -",
     {"Enter the dollar amount you paid,  or value for,  the",
      "the item being depreciated.   This should be the actual value for the item and",
      "all sales taxes, shipping fees and other charges should be excluded.  For more",
      "information concerning these secondary fees, contact your CPA or bookkeeper."}},
    {11,
     "LIFE OF THE ITEM -",
     {"If you are depreciating the item month by month,  enter the",
      "number of months,  if year by year then enter the number of years,  if week by",
      "week then the number of weeks. If you are depreciating a small item the period",
      "is usually between 3 and 5 years,  however, if you are unsure of the period to",
      "be used, contact the IRS, or your CPA or bookkeeper for details."}},
    {18,
     "VALUE AT END OF LIFE -",
     {"Enter the net worth of the item at the end of the term.",
      "If you are depreciating the item in accordance with IRS guidelines,  the value",
      "at this point should be zero."}},
}};

constexpr int kHeadingColumn = 2;

// Replaces the first placeholder only, which is enough while no heading or line holds two. The
// name changes the text's length, so a line with a placeholder needs spare cells before column 80
// for the longest name.
std::string WithFrequency(std::string_view text, const std::string& frequencyName) {
  std::string result(text);
  if (const size_t at = result.find(kFrequency); at != std::string::npos) {
    result.replace(at, kFrequency.size(), frequencyName);
  }
  return result;
}

void PrintTopics(Display& app, std::span<const Topic> topics, const std::string& frequencyName,
                 int headingAttribute, int textAttribute) {
  for (const Topic& topic : topics) {
    // Filled in before it is measured, because the first line's column depends on the name's
    // length: with "MONTHLY" the heading "{F} PAYMENT -" grows to 17 characters and its text
    // starts at 2 + 17 + 1 = column 20.
    const std::string heading = WithFrequency(topic.heading, frequencyName);
    app.console.PrintAt(heading, topic.row, kHeadingColumn, headingAttribute);
    // For a heading with nothing visible, npos + 1 wraps to 0 and the text starts at column 3.
    const size_t visible = heading.find_last_not_of(' ') + 1;
    int row = topic.row;
    int column = kHeadingColumn + static_cast<int>(visible) + 1;
    for (std::string_view line : topic.lines) {
      if (line.empty()) break;
      app.console.PrintAt(WithFrequency(line, frequencyName), row, column, textAttribute);
      ++row;
      // Only the first line shares its row with the heading; the rest start at the left and have
      // the full width.
      column = kHeadingColumn;
    }
  }
}

}  // namespace

// Returns Quit when the quit key ends the help, otherwise Continue with the window, colours and
// cursor as they were before. The caller has to act on Quit, since the screen is not put back in
// that case.
Flow ShowHelp(Display& app, CalculationKind calculationKind, const std::string& frequencyName,
              int headingColour, int textColour) {
  Console& console = app.console;
  // The window, cursor and colours are all taken before the first change to the console. The
  // cursor is a copy, so hiding it next does not alter the visible flag used at the end.
  const std::vector<uint8_t> saved = console.SaveWindow(1, 1, 25, 80);
  const Cursor cursor = std::as_const(console).Screen().cursor;
  const uint8_t colours = std::as_const(console).Screen().ClearAttribute();
  console.HideCursor();

  // An attribute is background * 16 + foreground: background 1 with foreground 14 gives 30. The
  // restore below splits the saved one the same way, 30 & 15 = 14 and 30 >> 4 = 1.
  const int headingAttribute = app.Color(1) * 16 + headingColour;
  const int textAttribute = app.Color(1) * 16 + textColour;
  console.FillWindow(1, 1, 25, 80, headingAttribute, ' ');
  app.clockKey = -1;

  // The specific loan page is the default, so a calculation kind not tested below also gets it.
  std::string_view title = " Specific loan help";
  std::span<const Topic> topics = kSpecificLoan;
  if (calculationKind == CalculationKind::Comparison) {
    title = " Comparison loan help";
    topics = kComparisonLoan;
  } else if (calculationKind == CalculationKind::Depreciation) {
    title = " Depreciation schedule help";
    topics = kDepreciation;
  }
  ShowCentered(app, false, 1, title, headingAttribute);
  PrintTopics(app, topics, frequencyName, headingAttribute, textAttribute);
  ShowCentered(app, false, 25, " Press any key to return to the program ", app.Color(4, 15));

  // Leaves before the restore, with the help still displayed and the cursor hidden.
  if (console.ReadKeyBlocking() == keys::kQuit) return Flow::Quit;

  // The contents come back first, then the colours and cursor that later output will use.
  // Visibility follows the saved flag, so a cursor that was hidden before the help stays hidden.
  console.RestoreWindow(1, 1, 25, 80, saved);
  console.SetColors(colours & 15, colours >> 4);
  console.MoveCursor(cursor.row, cursor.column);
  console.SetCursorShape(cursor.firstLine, cursor.lastLine);
  if (cursor.visible) {
    console.ShowCursor();
  } else {
    console.HideCursor();
  }
  return Flow::Continue;
}

// The returned function holds references, so the display and the worksheet must both outlive it.
// In return it sees the worksheet as it is at each call: a calculation kind or frequency changed
// since then shows in the next help page.
std::function<Flow()> HelpOfCalculation(Display& display, const LoanWorksheet& w) {
  return [&display, &w] {
    return ShowHelp(display, w.calculationKind, w.frequencyName, display.Color(14),
                    display.Color(11));
  };
}

}  // namespace qm

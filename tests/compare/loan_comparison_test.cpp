/*
 * Drives the loan comparison from the main menu to the grid by typed keys and reads the result
 * from the screen cells, attributes, cursor, bells and worksheet. Type and Fields queue keys, Then
 * places checks between them, and Run makes the program work through that script, so checks
 * written after Run see only the final state. RunComparison restarts the program first, which lets
 * one test go through a table of cases without carrying anything over. Screen rows and columns
 * count from 1, while grid rows and columns count from 0 with the entered loan at row 7, column 3.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/app_fixture.h"
#include "ui/screen_helpers.h"

namespace qm {
namespace {

using test::Cells;

// The loan comparison from the main menu: the frequency choice, the six figures and the grid.
class LoanComparison : public test::AppTest {
 protected:
  // Title, main menu line 2, the frequency line (1-5).
  void OpenComparison(int frequencyLine = 1) { Type("Enter 2 " + std::to_string(frequencyLine)); }
  // Types each field's text followed by Enter ("" for an empty field).
  void Fields(const std::vector<std::string>& texts) {
    // One key per character, unlike Type, whose string holds key names split by blanks: the text
    // "12" is two keys here, while Type("Enter 2 1") is three.
    for (const auto& text : texts) {
      for (char c : text) terminal->TypeKey(std::string(1, c));
      terminal->TypeKey("\r");
    }
  }
  // A fresh program with the comparison's fields typed, run until it waits.
  bool RunComparison(const std::vector<std::string>& fields, int frequencyLine = 1,
                     std::vector<std::string> arguments = {}) {
    // The restart has to come before any key is queued, since the keys belong to the new program.
    // It also starts the bell count afresh, which the table of refused figures relies on.
    Restart(std::move(arguments), LocalTime{1991, 3, 7, 10, 5, 0, 0});
    OpenComparison(frequencyLine);
    Fields(fields);
    // The tests here expect false: the keys are used up and the program is still waiting for
    // another.
    return Run();
  }
  // Both columns are included, so the text has last - first + 1 characters.
  std::string At(int row, int first, int last) { return Cells(Frame(), row, first, last); }
  // Reads just as many cells as the text has, from the column where it would start if centred.
  // Text that is shifted or altered fails the comparison, but extra text on either side goes
  // unnoticed.
  std::string Centered(int row, const std::string& text) {
    const int column = CenteredColumn(text);
    return At(row, column, column + static_cast<int>(text.size()) - 1);
  }
  // The eight cells of grid row a (0-15), column c (0-6), and their attribute.
  std::string Cell(int a, int c) { return At(7 + a, 15 + 9 * c, 22 + 9 * c); }
  // Looks at the first of the cell's eight columns only. Cell (7, 3), for instance, is screen row
  // 14, columns 42 to 49, and its attribute is taken from column 42.
  int CellAttribute(int a, int c) { return Frame().At(7 + a, 15 + 9 * c).attribute; }
  std::string Heading(int c) { return At(6, 15 + 9 * c, 22 + 9 * c); }
  std::string RateHeading(int a) { return At(7 + a, 6, 12); }
  bool GridShown() { return At(6, 7, 11) == "RATES"; }
  // The cursor stands in the field being edited, so its row (9, 11, 13, 15, 17 or 19) tells which
  // field that is.
  int FieldRow() { return Frame().cursor.row; }
  // Counts the cells in the edit attribute 112 from column 45, where the fields begin, up to the
  // first cell with another one.
  int EditedWidth(int row) {
    int width = 0;
    while (Frame().At(row, 45 + width).attribute == 112) ++width;
    return width;
  }
};

// Checks the frequency choice in mid-script, before "2" replaces it with the entry screen.
TEST_F(LoanComparison, FrequencyChoiceAndEntryScreen) {
  Type("Enter 2");
  Then([&] {
    EXPECT_EQ(Centered(2, "Compare different loan values"), "Compare different loan values");
    EXPECT_EQ(Frame().At(2, 30).attribute, 14);
    EXPECT_EQ(At(10, 28, 53), " 1. MONTHLY payments      ");
    EXPECT_EQ(app->worksheet.calculationKind, CalculationKind::Comparison);
  });
  Type("2");  // weekly
  EXPECT_FALSE(Run());
  EXPECT_EQ(Centered(4, "WEEKLY payments"), "WEEKLY payments");
  const std::pair<int, std::string> labels[] = {
      {9, "Amount of loan"}, {11, "Points added to loan"},  {13, "Additional fees"},
      {15, "Interest rate"}, {17, "Term of loan in years"}, {19, "Final balloon payment"}};
  // The last column is 14 plus the label's length, so exactly the label is read: "Amount of loan"
  // has 14 characters and fills columns 15 to 28.
  for (const auto& [row, label] : labels) {
    EXPECT_EQ(At(row, 15, 14 + static_cast<int>(label.size())), label) << row;
    EXPECT_EQ(Frame().At(row, 15).attribute, 11) << row;
  }
  EXPECT_EQ(At(20, 15, 35), std::string(21, ' '));  // no payment field
  EXPECT_EQ(Centered(25, "Enter the NET AMOUNT to the borrower"),
            "Enter the NET AMOUNT to the borrower");
  EXPECT_EQ(Centered(24, "? for HELP"), "? for HELP");
  EXPECT_EQ(Frame().At(24, 36).attribute, 12);
  EXPECT_EQ(FieldRow(), 9);
  // Num lock is on while figures are entered; the Esc test below expects it off again in the main
  // menu.
  EXPECT_TRUE(app->console.ReadLockKeys().numLock);
}

TEST_F(LoanComparison, FieldsHaveTheirOwnWidthsAndPrompts) {
  struct Step {
    int row, width;
    std::string prompt;
  };
  const Step steps[] = {
      {9, 7, "Enter the NET AMOUNT to the borrower"},
      {11, 6, "Enter NUMBER OF POINTS financed with the loan  (0 to 35)"},
      {13, 6, "Enter ADDITIONAL CHARGES financed with the loan  (appraisal fees, etc.)"},
      {15, 6, "Enter the INTEREST RATE for the loan  (0 to 35%)"},
      {17, 5, "Enter the TERM of the loan in YEARS  (0 to 50)"},
      {19, 7, "Enter BALLOON PAYMENT at end of term  (optional)"},
  };
  // The first and third texts are longer than their fields, to show that surplus characters are
  // dropped and the rest is still accepted. The empty balloon is allowed and leads on to the grid.
  const std::string typed[] = {"123456789", "1", "1234567", "12", "5", ""};
  OpenComparison();
  for (size_t k = 0; k < std::size(steps); ++k) {
    // The check runs later, inside Run, when this loop is over. It therefore takes its own copy of
    // the step, as a reference would by then point to a variable that is gone.
    const Step s = steps[k];
    Then([&, s] {
      EXPECT_EQ(FieldRow(), s.row);
      EXPECT_EQ(Frame().cursor.column, 45);
      EXPECT_EQ(EditedWidth(s.row), s.width) << s.row;
      EXPECT_EQ(Centered(25, s.prompt), s.prompt);
    });
    // Queued after the check, so that the check sees the field before its figure is typed.
    Fields({typed[k]});
  }
  EXPECT_FALSE(Run());
  EXPECT_EQ(app->worksheet.amountText, "1234567");  // cut to the 7 cells
  EXPECT_EQ(app->worksheet.feesText, "123456");     // 6 cells, not the specific loan's 7
  EXPECT_TRUE(GridShown());
}

// The reference loan: 10000 at 12 percent over 5 years, monthly. At 1 percent a month, 60 payments
// of 222.44 repay it, the figure in the middle of the grid. Columns lie 500 apart, 5 percent of
// the amount, and rows a quarter percent apart, from 12 - 7 * 0.25 = 10.25 to 12 + 8 * 0.25 =
// 14.00.
TEST_F(LoanComparison, GridOfTheEnteredLoan) {
  EXPECT_FALSE(RunComparison({"10000", "", "", "12", "5", ""}));
  EXPECT_EQ(Centered(2, "MONTHLY Loan payment comparisons"), "MONTHLY Loan payment comparisons");
  EXPECT_EQ(Frame().At(2, 30).attribute, 11);
  EXPECT_EQ(Centered(4, " 60 MONTHLY Loan Payment(s)"), " 60 MONTHLY Loan Payment(s)");
  EXPECT_EQ(Frame().At(4, 30).attribute, 14);
  // In each brace the number before the colon is the attribute and the rest is the run of cells
  // that has it.
  EXPECT_EQ(test::MarkedRow(Frame(), 6, 0),
            "{9: ║}    {15:RATES}   {31:    8500} {31:    9000} {31:    9500} {31:   10000} "
            "{31:   10500} {31:   11000} {31:   11500}  {9:║ }");
  const std::string rates[] = {"10.25", "10.50", "10.75", "11.00", "11.25", "11.50",
                               "11.75", "12.00", "12.25", "12.50", "12.75", "13.00",
                               "13.25", "13.50", "13.75", "14.00"};
  for (int a = 0; a < 16; ++a) {
    EXPECT_EQ(RateHeading(a), " " + rates[a] + " ") << a;
    // The seven cells share the heading attribute, the blanks around the rate included.
    for (int column = 6; column <= 12; ++column) EXPECT_EQ(Frame().At(7 + a, column).attribute, 31);
  }
  EXPECT_EQ(test::MarkedRow(Frame(), 14, 0),
            "{9: ║}   {31: 12.00 }  {3:  189.08} {3:  200.20} {3:  211.32} {15:  222.44} "
            "{3:  233.57} {3:  244.69} {3:  255.81}  {9:║ }");
  // Three corners fix the directions of the grid: 8500 at 10.25 percent, 11500 at the same rate,
  // then 11500 at 14 percent. Amounts grow to the right and rates grow downwards.
  EXPECT_EQ(Cell(0, 0), "  181.65");
  EXPECT_EQ(Cell(0, 6), "  245.76");
  EXPECT_EQ(Cell(15, 6), "  267.58");
  EXPECT_EQ(CellAttribute(15, 6), 3);
  EXPECT_EQ(Centered(25, "[ENTER]=Continue"), "[ENTER]=Continue");
  EXPECT_EQ(Frame().At(25, 34).attribute, 15);
  EXPECT_FALSE(Frame().cursor.visible);
}

// Runs the same loan with and without /M. The entered loan's cell keeps attribute 15 in both,
// while the headings and the other payments change.
TEST_F(LoanComparison, HeadingAttributeFollowsTheScheme) {
  struct Case {
    std::string name;
    std::vector<std::string> arguments;
    int heading, entered, other;
  };
  const Case cases[] = {
      {"colour", {}, 31, 15, 3},
      {"monochrome", {"/M"}, 112, 15, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(RunComparison({"10000", "", "", "12", "5", ""}, 1, c.arguments));
    EXPECT_EQ(Frame().At(6, 15).attribute, c.heading);  // a heading's leading blank
    EXPECT_EQ(Frame().At(6, 22).attribute, c.heading);  // and its last digit
    EXPECT_EQ(Frame().At(20, 6).attribute, c.heading);  // a rate heading
    EXPECT_EQ(Frame().At(6, 7).attribute, 15);          // RATES
    EXPECT_EQ(CellAttribute(7, 3), c.entered);
    // One neighbour in the same row and one in the same column, so a highlight spread over the
    // whole row or column would fail.
    EXPECT_EQ(CellAttribute(7, 2), c.other);
    EXPECT_EQ(CellAttribute(6, 3), c.other);
  }
}

TEST_F(LoanComparison, HeadingsCentreOnTheAmountFinancedInStepsOfTheNetAmount) {
  // 2 points and 100 fees on 10000: 10300 financed, columns 500 apart.
  EXPECT_FALSE(RunComparison({"10000", "2", "100", "12", "5", ""}));
  // The middle is the amount financed, 10000 + 200 + 100, but the step stays 5 percent of the net
  // 10000. Five percent of 10300 would be 515 and put the first column at 8755 instead of 8800.
  const std::string headings[] = {"    8800", "    9300", "    9800", "   10300",
                                  "   10800", "   11300", "   11800"};
  for (int c = 0; c < 7; ++c) EXPECT_EQ(Heading(c), headings[c]) << c;
  EXPECT_EQ(Cell(7, 3), "  229.12");
  EXPECT_EQ(Cell(0, 0), "  188.06");
}

TEST_F(LoanComparison, ZeroAndNegativeRates) {
  // 1 percent: rows 0 to 2 below zero, row 3 at zero; a balloon of 1000.
  EXPECT_FALSE(RunComparison({"10000", "", "", "1", "5", "1000"}));
  // Row a has the rate 1 + (a - 7) * 0.25, so the grid passes through zero without being cut off
  // there.
  const std::string rates[] = {"-0.75", "-0.50", "-0.25", " 0.00", " 0.25"};
  for (int a = 0; a < 5; ++a) EXPECT_EQ(RateHeading(a), " " + rates[a] + " ") << a;
  // At zero the amount less the balloon is spread evenly over the 60 payments.
  EXPECT_EQ(Cell(3, 0), "  125.00");
  // The annuity formula divides by zero at this rate, so the row needs a rule of its own: (10000 -
  // 1000) / 60 = 150.00, and likewise 7500 / 60 and 10500 / 60 at the two ends. The balloon is the
  // same 1000 in each column.
  EXPECT_EQ(Cell(3, 3), "  150.00");
  EXPECT_EQ(Cell(3, 6), "  175.00");
  // Below zero the payment is less than the even share, 122.01 against 125.00; above zero it is
  // more, as 151.16 against 150.00 shows.
  EXPECT_EQ(Cell(0, 0), "  122.01");
  EXPECT_EQ(Cell(0, 3), "  146.53");
  EXPECT_EQ(Cell(2, 6), "  173.68");
  EXPECT_EQ(Cell(4, 3), "  151.16");
}

TEST_F(LoanComparison, PaymentTooLargeStopsTheGrid) {
  struct Case {
    std::string name;
    std::vector<std::string> fields;
    std::vector<std::string> shown;  // row 0's cells before the stop
  };
  // The limit applies to the rounded figure: 100000.00 has nine characters and a cell has eight.
  // The columns before it, 84999.995 and so on, round up too but still fit.
  const Case cases[] = {
      // Yearly, one payment, row 0 at zero rate: each payment is its column's amount, and
      // 99999.995 rounds to 100000.00 in the fourth column.
      {"rounds up to 100000",
       {"100000", "", "-.005", "1.75", "1", ""},
       {"85000.00", "90000.00", "95000.00"}},
      // A balloon equal to the amount: the first column pays -150000, which no cell holds.
      {"large negative", {"1000000", "", "", "1.75", "1", "1000000"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(RunComparison(c.fields, 5));
    EXPECT_EQ(Centered(24, "PAYMENTS TOO LARGE TO DISPLAY"), "PAYMENTS TOO LARGE TO DISPLAY");
    EXPECT_EQ(Frame().At(24, 30).attribute, 0x4F);
    for (int col = 0; col < 7; ++col) {
      const bool shown = col < static_cast<int>(c.shown.size());
      EXPECT_EQ(Cell(0, col), shown ? c.shown[static_cast<size_t>(col)] : std::string(8, ' '))
          << col;
    }
    // The stop ends the whole grid and not just its row: columns 13 to 78 stay blank in the rows
    // below, even where a payment would have fitted.
    for (int a = 1; a < 16; ++a) EXPECT_EQ(At(7 + a, 13, 78), std::string(66, ' ')) << a;
    EXPECT_EQ(RateHeading(15), "  3.75 ");  // the headings are all drawn
    EXPECT_EQ(Centered(25, "[ENTER]=Continue"), "[ENTER]=Continue");
  }
}

// Each case ends with the figure under test. If it is accepted the cursor is one field further on,
// so points of 35 leave it on row 13; if refused, one bell sounds and the row stays the same.
TEST_F(LoanComparison, RefusedFiguresBeepAndStayInTheirField) {
  struct Case {
    std::string name;
    int frequency;
    std::vector<std::string> fields;
    int bells;
    int row;  // the field edited next; 0 for the grid
  };
  // The limits themselves are accepted, as 35 points, 35 percent, 50 years and a balloon equal to
  // the amount show. A term must also give at least one payment after rounding: .0192 years weekly
  // is 0.0192 * 52 = 0.998, which counts as one, while .02 years yearly is 0.02 and counts as
  // none.
  const Case cases[] = {
      {"empty amount refused", 1, {""}, 1, 9},
      {"amount 0 refused", 1, {"0"}, 1, 9},
      {"negative amount refused", 1, {"-5"}, 1, 9},
      {"points 35 accepted", 1, {"1000", "35"}, 0, 13},
      {"points 35.5 refused", 1, {"1000", "35.5"}, 1, 11},
      {"points -1 refused", 1, {"1000", "-1"}, 1, 11},
      {"negative fees accepted", 1, {"1000", "", "-500"}, 0, 15},
      {"rate 35 accepted", 1, {"1000", "", "", "35"}, 0, 17},
      {"rate 35.01 refused", 1, {"1000", "", "", "35.01"}, 1, 15},
      {"rate 0 refused", 1, {"1000", "", "", "0"}, 1, 15},
      {"empty rate refused", 1, {"1000", "", "", ""}, 1, 15},
      {"rate -2 refused", 1, {"1000", "", "", "-2"}, 1, 15},
      {"term 0.01 refused", 1, {"1000", "", "", "10", ".01"}, 1, 17},
      {"empty term refused", 1, {"1000", "", "", "10", ""}, 1, 17},
      {"0.02 years yearly has no payment", 5, {"1000", "", "", "10", ".02"}, 1, 17},
      {"0.0192 years weekly is one payment", 2, {"1000", "", "", "10", ".0192"}, 0, 19},
      {"50 years weekly accepted", 2, {"1000", "", "", "10", "50"}, 0, 19},
      {"50.1 years refused", 1, {"1000", "", "", "10", "50.1"}, 1, 17},
      {"999 years weekly refused", 2, {"1000", "", "", "10", "999"}, 1, 17},
      {"balloon above the amount by a cent", 1, {"1000", "", "", "10", "5", "1000.01"}, 1, 19},
      {"balloon equal to the amount", 1, {"1000", "", "", "10", "5", "1000"}, 0, 0},
      {"negative balloon accepted", 1, {"1000", "", "", "10", "5", "-100"}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(RunComparison(c.fields, c.frequency));
    EXPECT_EQ(terminal->Bells(), c.bells);
    if (c.row == 0) {
      EXPECT_TRUE(GridShown());
    } else {
      EXPECT_FALSE(GridShown());
      EXPECT_EQ(FieldRow(), c.row);
    }
  }
}

TEST_F(LoanComparison, TermGivesThePaymentCountOfTheTitle) {
  EXPECT_FALSE(RunComparison({"1000", "", "", "10", "50", ""}, 2));
  // 50 years of 52 weeks make 2600 payments.
  EXPECT_EQ(Centered(4, " 2600 WEEKLY Loan Payment(s)"), " 2600 WEEKLY Loan Payment(s)");
  EXPECT_EQ(Centered(2, "WEEKLY Loan payment comparisons"), "WEEKLY Loan payment comparisons");
}

TEST_F(LoanComparison, UpGoesBackAFieldAndStaysOnTheAmount) {
  OpenComparison();
  Fields({"10000"});
  Type("Up");  // points: back to the amount
  Then([&] { EXPECT_EQ(FieldRow(), 9); });
  Type("Up");  // amount: the amount again, with its prompt and help hint
  Then([&] {
    EXPECT_EQ(FieldRow(), 9);
    EXPECT_EQ(Centered(25, "Enter the NET AMOUNT to the borrower"),
              "Enter the NET AMOUNT to the borrower");
    EXPECT_EQ(Centered(24, "? for HELP"), "? for HELP");
  });
  // The script resumes in the field where Up left it: amount, points and fees are entered again,
  // which leads to the rate.
  Fields({"10000", "", ""});
  Type("Up");  // rate: back to the fees
  Then([&] { EXPECT_EQ(FieldRow(), 13); });
  Fields({"", "12", "5"});
  Type("Up");  // balloon: back to the term
  Then([&] { EXPECT_EQ(FieldRow(), 17); });
  Fields({"5", ""});
  EXPECT_FALSE(Run());
  // The payment of the plain 10000 loan shows that figures typed again replace the earlier ones
  // and are not added to them.
  EXPECT_EQ(Cell(7, 3), "  222.44");
}

// Esc is typed in the fees field, with two figures already entered. The first leads back to the
// frequency choice and the second to the main menu.
TEST_F(LoanComparison, EscStartsOverAndEscAgainLeaves) {
  OpenComparison(2);
  Fields({"10000", "2"});
  Type("Esc");
  Then([&] {
    EXPECT_EQ(Centered(8, "Do you want to calculate for:"), "Do you want to calculate for:");
    EXPECT_EQ(Centered(2, "Compare different loan values"), "Compare different loan values");
    EXPECT_EQ(Frame().At(12, 40).attribute, 0x30);  // WEEKLY still highlighted
  });
  Type("Esc");
  EXPECT_FALSE(Run());
  EXPECT_EQ(At(12, 24, 56), " 2. Compare different loan values");
  EXPECT_EQ(Frame().At(12, 40).attribute, 0x30);  // the returning menu on the same line
  EXPECT_EQ(app->worksheet.calculationKind, CalculationKind::Comparison);  // not the fresh menu
  EXPECT_FALSE(app->console.ReadLockKeys().numLock);
}

TEST_F(LoanComparison, OnlyEnterLeavesTheGrid) {
  OpenComparison();
  Fields({"10000", "", "", "12", "5", ""});
  // None of these keys may close or change the grid, not even Esc, which leaves the other screens.
  Type("Esc Up x Space F1");
  Then([&] {
    EXPECT_TRUE(GridShown());
    EXPECT_EQ(Cell(7, 3), "  222.44");
  });
  Type("Enter");
  EXPECT_FALSE(Run());
  EXPECT_EQ(Centered(4, app->titleLine), app->titleLine);
  EXPECT_EQ(At(12, 24, 56), " 2. Compare different loan values");
  // Leaving by Enter resets the kind of calculation, whereas leaving by Esc in the test above
  // keeps it.
  EXPECT_EQ(app->worksheet.calculationKind, CalculationKind::None);  // the fresh main menu
  EXPECT_EQ(app->worksheet.dueDateText, "03071991");
}

}  // namespace
}  // namespace qm

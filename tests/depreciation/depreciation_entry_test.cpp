/*
 * Types keys into the running program and checks the depreciation dialogue by its screen cells and
 * colours and by the figures it leaves in app->depreciation. Keys from Type and Fields and the
 * checks given to Then form one queue, which is played when Run or RunDepreciation is called, so a
 * check sees the screen as it stands after the keys queued before it. Tests on DepreciationEntry
 * come in through the title and the main menu. Those on DepreciationCalculation call
 * RunDepreciation directly after StartUp and look at the Next it returns. Loops over cases call
 * Restart first, so that no text or bell count carries over from one case to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "depreciation/depreciation_entry.h"
#include "shell/startup.h"
#include "support/app_fixture.h"
#include "ui/screen_helpers.h"

namespace qm {
namespace {

using test::Cells;

const std::string kPricePrompt = "Enter the PURCHASE PRICE of the item being depreciated";
// Fits the MONTHLY choice only; the unit at the end changes with the frequency.
const std::string kLifePrompt = "Enter the EXPECTED LIFE of the item in MONTHS";
const std::string kScrapPrompt = "Enter the SCRAP VALUE for the item or [ENTER] for 0";

// "Determine depreciation values" from the main menu.
class DepreciationEntry : public test::AppTest {
 protected:
  // Title, main menu line 3, the frequency line (1-5).
  void Open(int frequencyLine = 1) { Type("Enter 3 " + std::to_string(frequencyLine)); }
  // Types each field's text followed by Enter.
  void Fields(const std::vector<std::string>& texts) {
    // The characters go in singly instead of as the key names Type takes, so " 7 " keeps its
    // blanks. An empty text is a bare Enter, which accepts what the field already holds.
    for (const auto& text : texts) {
      for (char c : text) terminal->TypeKey(std::string(1, c));
      terminal->TypeKey("\r");
    }
  }
  // A fresh program with the fields typed, run until it waits.
  void RunEntry(const std::vector<std::string>& fields) {
    Restart({}, LocalTime{1991, 3, 7, 10, 5, 0, 0});
    Open();
    Fields(fields);
    EXPECT_FALSE(Run());
  }
  std::string At(int row, int first, int last) { return Cells(Frame(), row, first, last); }
  std::string Centered(int row, const std::string& text) {
    // Cells takes both end columns, hence the - 1: a text of 10 characters from column c ends at c
    // + 9. Only the cells of the text itself are compared, so leftovers on either side go
    // unnoticed here.
    const int column = CenteredColumn(text);
    return At(row, column, column + static_cast<int>(text.size()) - 1);
  }
  int Attribute(int row, int column) { return Frame().At(row, column).attribute; }
  // The field being edited starts at column 45 of row and is width cells wide.
  void ExpectEditing(int row, int width) {
    // 112 (0x70) is the attribute of the field being edited. With width 10 the cells 45 and 54
    // must have it and cell 55 must not, which pins the field's exact extent.
    EXPECT_EQ(Frame().cursor.row, row);
    EXPECT_EQ(Frame().cursor.column, 45);
    EXPECT_EQ(Attribute(row, 45), 112);
    EXPECT_EQ(Attribute(row, 44 + width), 112);
    EXPECT_NE(Attribute(row, 45 + width), 112);
  }
  // Goes through app on each call, so that after a Restart it reads the current program's figures.
  const DepreciationFigures& D() { return app->depreciation; }
};

TEST_F(DepreciationEntry, FrequencyChoiceNamesTheDepreciation) {
  Type("Enter 3");
  Then([&] {
    EXPECT_EQ(Centered(2, "Determine depreciation values"), "Determine depreciation values");
    EXPECT_EQ(Attribute(2, 30), 14);
    EXPECT_EQ(At(10, 26, 55), " 1. MONTHLY depreciation      ");
    EXPECT_EQ(Attribute(10, 55), 0x30);
    EXPECT_EQ(Attribute(10, 56), 0);
    EXPECT_EQ(At(18, 26, 48), " 5. YEARLY depreciation");
    EXPECT_EQ(Attribute(18, 30), 11);
    EXPECT_EQ(Centered(21, " 12 DEPRECIATION CALCULATIONS per year "),
              " 12 DEPRECIATION CALCULATIONS per year ");
    EXPECT_EQ(app->worksheet.calculationKind, CalculationKind::Depreciation);
  });
  Type("Down Down Down Down");
  EXPECT_FALSE(Run());
  EXPECT_EQ(At(18, 26, 55), " 5. YEARLY depreciation       ");
  EXPECT_EQ(Attribute(18, 30), 0x30);
  EXPECT_EQ(Centered(21, " 1 DEPRECIATION CALCULATION per year "),
            " 1 DEPRECIATION CALCULATION per year ");
  // 39 cells is the length of the plural line, two more than the singular one, so the search spans
  // all that the longer text covered.
  EXPECT_EQ(At(21, 21, 59).find("CALCULATIONS"), std::string::npos);
}

TEST_F(DepreciationEntry, EntryScreenAndItsThreeFields) {
  Open();
  Then([&] {
    EXPECT_EQ(Centered(4, "MONTHLY depreciation"), "MONTHLY depreciation");
    EXPECT_EQ(Attribute(4, 35), 15);
    EXPECT_EQ(At(8, 4, 77), std::string(74, ' '));  // the frequency list is gone
    const std::pair<int, std::string> labels[] = {{12, "PURCHASE PRICE OF ITEM"},
                                                  {14, "LIFE OF ITEM IN MONTHS"},
                                                  {16, "VALUE AT END OF LIFE"}};
    for (const auto& [row, label] : labels) {
      EXPECT_EQ(At(row, 15, 14 + static_cast<int>(label.size())), label) << row;
      EXPECT_EQ(Attribute(row, 15), 11) << row;
    }
    EXPECT_EQ(Centered(25, kPricePrompt), kPricePrompt);
    EXPECT_EQ(Attribute(25, 40), 15);
    EXPECT_EQ(Centered(24, "? for HELP"), "? for HELP");
    EXPECT_EQ(Attribute(24, 40), 12);
    ExpectEditing(12, 10);
    EXPECT_TRUE(Frame().cursor.visible);
    // Num Lock is on while figures are typed and off again back at the main menu, as the Esc test
    // checks.
    EXPECT_TRUE(app->console.ReadLockKeys().numLock);
  });
  Fields({"1500"});
  Then([&] {
    // Eleven cells are read for a field of ten: the last one, column 55, must be blank too.
    EXPECT_EQ(At(12, 45, 55), "1500       ");
    EXPECT_EQ(Attribute(12, 45), 15);
    EXPECT_EQ(Attribute(12, 54), 15);
    EXPECT_EQ(Centered(25, kLifePrompt), kLifePrompt);
    EXPECT_EQ(Centered(24, "? for HELP"), "? for HELP");
    ExpectEditing(14, 4);
  });
  Fields({"5"});
  Then([&] {
    EXPECT_EQ(At(14, 45, 49), "5    ");
    EXPECT_EQ(Attribute(14, 48), 15);
    EXPECT_EQ(Centered(25, kScrapPrompt), kScrapPrompt);
    ExpectEditing(16, 10);
  });
  Type("A");  // a numeric field
  EXPECT_FALSE(Run());
  // A letter is dropped and answered with a tune, whereas a refused figure rings the bell.
  EXPECT_EQ(At(16, 45, 54), std::string(10, ' '));
  EXPECT_EQ(terminal->Tunes().size(), 1u);
}

TEST_F(DepreciationEntry, LifeIsCountedInTheChosenPeriods) {
  struct Case {
    int line;
    std::string header, label, prompt;
  };
  const Case cases[] = {
      {2, "WEEKLY depreciation", "LIFE OF ITEM IN WEEKS",
       "Enter the EXPECTED LIFE of the item in WEEKS"},
      {4, "SEMI-MONTHLY depreciation", "LIFE OF ITEM IN SEMI-MONTHS",
       "Enter the EXPECTED LIFE of the item in SEMI-MONTHS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    Restart({}, LocalTime{1991, 3, 7, 10, 5, 0, 0});
    Open(c.line);
    // Only the price is entered, so the run stops in the life field while its prompt is on row 25.
    Fields({"100"});
    EXPECT_FALSE(Run());
    EXPECT_EQ(Centered(4, c.header), c.header);
    EXPECT_EQ(At(14, 15, 14 + static_cast<int>(c.label.size())), c.label);
    EXPECT_EQ(Centered(25, c.prompt), c.prompt);
  }
}

TEST_F(DepreciationEntry, FiguresLeftForTheTable) {
  struct Case {
    std::string name;
    std::vector<std::string> fields;
    double price;
    int16_t life;
    double scrap;
    double depreciable;
  };
  // Halves round to the even number: 1.5 and 2.5 both give 2, 3.5 gives 4. The scrap value is not
  // limited by the price or by zero: 1000 - 1200 leaves -200, and 1000 - (-50) leaves 1050.
  const Case cases[] = {
      {"blank scrap is 0", {"1500", "5", ""}, 1500, 5, 0, 1500},
      {"scrap above the price", {"1000", "10", "1200"}, 1000, 10, 1200, -200},
      {"negative scrap", {"1000", "10", "-50"}, 1000, 10, -50, 1050},
      {"12.4 periods are 12", {"1234.56", "12.4", "100"}, 1234.56, 12, 100, 1134.56},
      {"1.5 periods are 2", {"100", "1.5", ""}, 100, 2, 0, 100},
      {"2.5 periods are 2", {"100", "2.5", ""}, 100, 2, 0, 100},
      {"3.5 periods are 4", {"100", "3.5", ""}, 100, 4, 0, 100},
      {"the longest life", {"100", "9999", ""}, 100, 9999, 0, 100},
      // The difference is held to the cent, past what single precision holds.
      {"difference to the cent", {"7270728.64", "3", "1"}, 7270728.64, 3, 1, 7270727.64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunEntry(c.fields);
    EXPECT_EQ(D().purchasePrice, c.price);
    EXPECT_EQ(D().itemLife, c.life);
    EXPECT_EQ(D().scrapValue, c.scrap);
    // The comparison is exact. Near 7.27 million single precision moves in steps of 0.5, so
    // 7270727.64 would come out as 7270727.5 and fail.
    EXPECT_EQ(D().depreciableAmount, c.depreciable);
    EXPECT_EQ(D().priceText, c.fields[0]);
    EXPECT_EQ(D().lifeText, c.fields[1]);
    EXPECT_EQ(D().scrapText, c.fields[2]);
    EXPECT_EQ(terminal->Bells(), 0);
    EXPECT_EQ(app->worksheet.calculationKind, CalculationKind::Depreciation);
    for (const auto& prompt : app->entry.prompts) EXPECT_EQ(prompt, "");
  }
}

TEST_F(DepreciationEntry, TextsAreTrimmedAndTheLifeShownAsAWholeNumber) {
  struct Case {
    std::string life, shown;
  };
  // Leaving the field replaces the shown text with the rounded life, while lifeText keeps what was
  // typed apart from outer blanks: 12.4 is shown as 12 and kept as 12.4.
  const Case cases[] = {{"12.4", "12  "}, {"1.5", "2   "}, {"2.5", "2   "}, {" 7 ", "7   "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.life);
    Restart({}, LocalTime{1991, 3, 7, 10, 5, 0, 0});
    Open();
    Type("Space 2 0 0 Enter");
    Fields({c.life});
    EXPECT_FALSE(Run());
    EXPECT_EQ(At(12, 45, 54), "200       ");
    EXPECT_EQ(At(14, 45, 48), c.shown);
    EXPECT_EQ(Attribute(14, 45), 15);
    EXPECT_EQ(D().priceText, "200");
    EXPECT_EQ(D().lifeText, std::string(TrimBlanks(c.life)));
    EXPECT_EQ(Frame().cursor.row, 16);
  }
}

TEST_F(DepreciationEntry, RefusedFiguresBeepAndStayInTheirField) {
  struct Case {
    std::string name;
    std::vector<std::string> fields;
    int row, width;
  };
  // A life is judged after rounding, so 0.5 becomes 0 and is refused like a typed 0.
  const Case cases[] = {
      {"price 0", {"0"}, 12, 10},
      {"blank price", {""}, 12, 10},
      {"negative price", {"-5"}, 12, 10},
      {"life 0.5 rounds to 0", {"100", "0.5"}, 14, 4},
      {"life 0", {"100", "0"}, 14, 4},
      {"blank life", {"100", ""}, 14, 4},
      {"negative life", {"100", "-3"}, 14, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart({}, LocalTime{1991, 3, 7, 10, 5, 0, 0});
    Open();
    Fields(c.fields);
    // The lambda refers to c, so Run has to be called within the same pass of the loop.
    Then([&] {
      EXPECT_EQ(terminal->Bells(), 1);
      ExpectEditing(c.row, c.width);
      const std::string& typed = c.fields.back();
      // The refused text stays as typed, padded to the field. It must not be longer than the
      // field, as the subtraction is unsigned and would wrap round.
      EXPECT_EQ(At(c.row, 45, 44 + c.width), typed + std::string(c.width - typed.size(), ' '));
    });
    // A good figure typed over the refused one goes on to the next field.
    Type("Alt+C 2 Enter");
    EXPECT_FALSE(Run());
    EXPECT_EQ(terminal->Bells(), 1);
    // Fields are two rows apart: from the price (row 12) the next is the life, 4 wide; from the
    // life it is the scrap value, 10 wide.
    ExpectEditing(c.row + 2, c.row == 12 ? 4 : 10);
  }
}

TEST_F(DepreciationEntry, UpGoesBackOneField) {
  struct Case {
    std::string name;
    std::vector<std::string> fields;  // typed before Up
    int row, width;
    std::string prompt;
  };
  const Case cases[] = {
      {"price stays on the price", {}, 12, 10, kPricePrompt},
      {"life to price", {"1500"}, 12, 10, kPricePrompt},
      {"scrap to life", {"1500", "5"}, 14, 4, kLifePrompt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart({}, LocalTime{1991, 3, 7, 10, 5, 0, 0});
    Open();
    Fields(c.fields);
    Type("Up");
    EXPECT_FALSE(Run());
    ExpectEditing(c.row, c.width);
    EXPECT_EQ(Centered(25, c.prompt), c.prompt);
    EXPECT_EQ(Centered(24, "? for HELP"), "? for HELP");
    // Up out of a blank life or scrap field is no refusal, although Enter on a blank life is.
    EXPECT_EQ(terminal->Bells(), 0);
  }
}

TEST_F(DepreciationEntry, FiguresTakenAgainAfterGoingBack) {
  Open();
  Fields({"1500", "5"});
  Type("Up Up Alt+C");          // back to the price, which is cleared
  // The empty text accepts the 5 typed earlier, and the amount is worked out afresh: 2000 - 100 =
  // 1900.
  Fields({"2000", "", "100"});  // the life keeps its text
  EXPECT_FALSE(Run());
  EXPECT_EQ(D().purchasePrice, 2000);
  EXPECT_EQ(D().itemLife, 5);
  EXPECT_EQ(D().depreciableAmount, 1900.0f);
}

TEST_F(DepreciationEntry, EscRestartsAtTheFrequencyChoiceAndLeavesFromThere) {
  // With none, one or two fields filled, Esc is pressed in the price, the life and the scrap field
  // in turn.
  const std::vector<std::string> before[] = {{}, {"1500"}, {"1500", "5"}};
  for (const auto& fields : before) {
    SCOPED_TRACE(fields.size());
    Restart({}, LocalTime{1991, 3, 7, 10, 5, 0, 0});
    Open(2);
    Fields(fields);
    Type("Esc");
    Then([&] {
      EXPECT_EQ(Centered(8, "Do you want to calculate for:"), "Do you want to calculate for:");
      EXPECT_EQ(Centered(2, "Determine depreciation values"), "Determine depreciation values");
      EXPECT_EQ(At(12, 26, 55), " 2. WEEKLY depreciation       ");
      EXPECT_EQ(Attribute(12, 30), 0x30);  // WEEKLY still highlighted
      EXPECT_EQ(At(24, 4, 77), std::string(74, ' '));
      for (const auto& prompt : app->entry.prompts) EXPECT_EQ(prompt, "");
    });
    Type("Esc");
    EXPECT_FALSE(Run());
    EXPECT_EQ(At(10, 24, 53), " 1. Calculate a specific loan ");
    EXPECT_EQ(Attribute(14, 30), 0x30);  // the depreciation line stays chosen
    EXPECT_FALSE(app->console.ReadLockKeys().numLock);
  }
}

TEST_F(DepreciationEntry, HelpFromAnyField) {
  Open();
  Type("?");
  Then([&] { EXPECT_NE(Row(1).find("Depreciation schedule help"), std::string::npos); });
  // The x only closes the help and does not reach the field, so the price becomes 15. The / at the
  // end opens the help from the scrap field just as ? did from the price.
  Type("x 1 5 Enter 5 Enter /");  // any key returns to the field, where typing goes on
  Then([&] { EXPECT_NE(Row(1).find("Depreciation schedule help"), std::string::npos); });
  Type("x");
  EXPECT_FALSE(Run());
  EXPECT_EQ(D().purchasePrice, 15);
  ExpectEditing(16, 10);
  EXPECT_EQ(Centered(25, kScrapPrompt), kScrapPrompt);
}

// The calculation called on its own, after start-up.
class DepreciationCalculation : public DepreciationEntry {
 protected:
  // EXPECT is used because gtest's fatal ASSERT macros cannot be used in a constructor. A Restart
  // brings a program that has not been started up, so tests that call it must repeat StartUp.
  DepreciationCalculation() { EXPECT_EQ(StartUp(*app), Flow::Continue); }
};

TEST_F(DepreciationCalculation, EndsWhereTheKeysLeadIt) {
  struct Case {
    std::string keys;
    Next next;
  };
  // The first 1 picks MONTHLY without Enter and what follows goes into the fields. Esc at the
  // frequency choice leads to the main menu, but Esc in a field asks for the calculation to begin
  // again. The completed entry has to stay last, as the checks after the loop read its figures.
  const Case cases[] = {
      {"Esc", Next::ReturningMainMenu},
      {"1 Esc", Next::Depreciation},
      {"1 1 Enter Esc", Next::Depreciation},
      {"1 1 Enter 1 Enter Esc", Next::Depreciation},
      {"1 1 5 0 0 Enter 5 Enter Enter", Next::BuildTables},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Restart({}, LocalTime{1991, 3, 7, 10, 5, 0, 0});
    ASSERT_EQ(StartUp(*app), Flow::Continue);
    Type(c.keys);
    EXPECT_EQ(RunDepreciation(*app), c.next);
  }
  EXPECT_EQ(D().depreciableAmount, 1500.0f);
  EXPECT_EQ(D().itemLife, 5);
  EXPECT_EQ(Cells(app->console.Screen(), 24, 4, 77), std::string(74, ' '));  // no help hint
}

TEST_F(DepreciationCalculation, ASecondCalculationStartsFromTheTextsTypedBefore) {
  Type("1 1 5 0 0 Enter 1 2 . 4 Enter 2 0 0 Enter");
  ASSERT_EQ(RunDepreciation(*app), Next::BuildTables);
  // There is no Restart between the two calls, so the texts of the first calculation are still in
  // app and fill the fields again.
  Type("5");  // YEARLY this time
  Then([&] { EXPECT_EQ(At(12, 45, 54), "1500      "); });
  Type("Enter");
  Then([&] {
    // The field opens with the text as typed, 12.4, not with the rounded 12 that was shown after
    // it was accepted.
    EXPECT_EQ(At(14, 45, 48), "12.4");
    EXPECT_EQ(Attribute(14, 45), 112);
    EXPECT_EQ(At(14, 15, 35), "LIFE OF ITEM IN YEARS");
  });
  Type("Enter");
  Then([&] { EXPECT_EQ(At(16, 45, 54), "200       "); });
  // End puts the cursor behind the kept 200, three Backspaces remove it and 50 is typed in its
  // place, giving 1500 - 50 = 1450.
  Type("End Backspace Backspace Backspace 5 0 Enter");
  ASSERT_EQ(RunDepreciation(*app), Next::BuildTables);
  // The life is not converted when the frequency changes: 12 months before, 12 years now.
  EXPECT_EQ(D().itemLife, 12);
  EXPECT_EQ(D().scrapValue, 50);
  EXPECT_EQ(D().depreciableAmount, 1450.0f);
  EXPECT_EQ(app->worksheet.frequencyName, "YEARLY");
}

}  // namespace
}  // namespace qm

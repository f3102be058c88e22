#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/app_fixture.h"
#include "ui/screen_helpers.h"

namespace qm {
namespace {

using test::Cells;

// The specific loan from the main menu: the frequency choice, the figures and the confirmation.
class SpecificLoan : public test::AppTest {
 protected:
  // Title, main menu line 1, the frequency line (1-5).
  void OpenLoan(int frequencyLine = 1) { Type("Enter 1 " + std::to_string(frequencyLine)); }
  // Types each field's text followed by Enter ("" for an empty field).
  void Fields(const std::vector<std::string>& texts) {
    for (const auto& text : texts) {
      for (char c : text) terminal->TypeKey(std::string(1, c));
      terminal->TypeKey("\r");
    }
  }
  // A fresh program with the loan's fields typed, run until it waits.
  bool RunLoan(const std::vector<std::string>& fields, int frequencyLine = 1) {
    Restart({}, LocalTime{1991, 3, 7, 10, 5, 0, 0});
    OpenLoan(frequencyLine);
    Fields(fields);
    return Run();
  }
  std::string At(int row, int first, int last) { return Cells(Frame(), row, first, last); }
  std::string Centered(int row, const std::string& text) {
    const int column = CenteredColumn(text);
    return At(row, column, column + static_cast<int>(text.size()) - 1);
  }
  const LoanWorksheet& W() { return app->worksheet; }
  const SolvedLoan& L() { return app->loan; }
  const std::string kConfirm = "\x18=Scroll    [ENTER]=Continue   <Esc>=Abort";
};

TEST_F(SpecificLoan, FrequencyChoiceScreen) {
  Type("Enter 1");
  EXPECT_FALSE(Run());
  EXPECT_EQ(Centered(2, "Calculate a specific loan"), "Calculate a specific loan");
  EXPECT_EQ(Frame().At(2, 30).attribute, 14);
  EXPECT_EQ(Centered(8, "Do you want to calculate for:"), "Do you want to calculate for:");
  EXPECT_EQ(At(10, 28, 53), " 1. MONTHLY payments      ");
  EXPECT_EQ(At(18, 28, 50), " 5. YEARLY payments    ");
  // The command line's other frequencies are not offered: the frame follows the fifth.
  EXPECT_EQ(At(20, 28, 50), "───────────────────────");
  EXPECT_EQ(Frame().At(10, 40).attribute, 0x30);
  EXPECT_EQ(At(20, 20, 21), "┌─");
  EXPECT_EQ(Frame().At(20, 20).attribute, 12);
  EXPECT_EQ(Centered(21, " 12 PAYMENTS per year "), " 12 PAYMENTS per year ");
  EXPECT_EQ(
      Centered(25, "\x18\x19=Scroll    [ENTER]=Select    Line #=Select    <Esc>=Abort").substr(6),
      "=Scroll    [ENTER]=Select    Line #=Select    <Esc>=Abort");
  EXPECT_EQ(W().calculationKind, CalculationKind::SpecificLoan);
}

TEST_F(SpecificLoan, EntryScreenOfAMonthlyLoan) {
  OpenLoan();
  EXPECT_FALSE(Run());
  EXPECT_EQ(Centered(4, "MONTHLY payments"), "MONTHLY payments");
  const std::pair<int, std::string> labels[] = {
      {7, "Amount of loan"},   {9, "Points added to loan"},   {11, "Additional fees"},
      {13, "Interest rate"},   {15, "Term of loan in years"}, {17, "Final balloon payment"},
      {19, "MONTHLY payment"}, {21, "Date of FIRST payment"}};
  for (const auto& [row, label] : labels) {
    EXPECT_EQ(At(row, 15, 14 + static_cast<int>(label.size())), label) << row;
    EXPECT_EQ(Frame().At(row, 15).attribute, 11) << row;
  }
  EXPECT_EQ(Centered(25, "Enter the NET AMOUNT to the borrower"),
            "Enter the NET AMOUNT to the borrower");
  EXPECT_EQ(Centered(24, "? for HELP"), "? for HELP");
  EXPECT_EQ(Frame().At(7, 45).attribute, 112);  // the field being edited
  EXPECT_EQ(Frame().cursor.row, 7);
  EXPECT_EQ(Frame().cursor.column, 45);
  EXPECT_TRUE(app->console.ReadLockKeys().numLock);
}

TEST_F(SpecificLoan, AllFiguresGivenShowsThePaymentAndAsksForTheDate) {
  OpenLoan();
  Fields({"10000", "0", "0", "12", "5", ""});
  Then([&] {
    EXPECT_EQ(At(15, 45, 53), "60 MONTHS");
    EXPECT_EQ(At(19, 44, 55), "      222.44");
    EXPECT_EQ(Frame().At(19, 50).attribute, 15);
    EXPECT_EQ(Centered(25, "Enter the DUE DATE for the first payment"),
              "Enter the DUE DATE for the first payment");
    EXPECT_EQ(At(21, 45, 54), "03-07-1991");
  });
  Type("Home 0 7 1 5 2 0 2 6 Enter");
  Then([&] {
    EXPECT_EQ(At(21, 45, 54), "07-15-2026");
    EXPECT_EQ(app->firstPayment.month, 7);
    EXPECT_EQ(app->firstPayment.day, 15);
    EXPECT_EQ(app->firstPayment.year, 2026);
    EXPECT_EQ(Centered(25, kConfirm).substr(3), kConfirm.substr(1));
  });
  EXPECT_FALSE(Run());
  EXPECT_EQ(L().payment, 222.44);  // the payment the schedule takes
  EXPECT_EQ(L().amountFinanced, 10000);
  EXPECT_EQ(L().paymentCount, 60);
}

TEST_F(SpecificLoan, UnknownFigureSolved) {
  struct Case {
    std::string name;
    std::vector<std::string> fields;
    int row, first;
    std::string shown;
  };
  const Case cases[] = {
      {"amount", {"", "12", "5", "222.44"}, 7, 45, "    9999.80"},
      {"zero amount", {"0", "12", "5", "222.44"}, 7, 45, "    9999.80"},
      {"term", {"10000", "0", "0", "12", "", "222.44"}, 15, 44, " 60 MONTHS"},
      {"long term", {"10000", "0", "0", "12", "", "100.01"}, 15, 44, " 932 MONTHS"},
      {"rate", {"10000", "0", "0", "", "5", "222.44"}, 13, 45, "11.99%"},
      {"zero rate", {"10000", "0", "0", "0", "5", "222.44"}, 13, 45, "11.99%"},
      {"rate with points", {"10000", "2", "0", "", "5", "222.44"}, 13, 45, "11.13%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(RunLoan(c.fields));
    EXPECT_EQ(At(c.row, c.first, c.first + static_cast<int>(c.shown.size()) - 1), c.shown);
    EXPECT_EQ(Centered(25, "Enter the DUE DATE for the first payment"),
              "Enter the DUE DATE for the first payment");
  }
}

TEST_F(SpecificLoan, SolvedAmountIsTheNetAmount) {
  OpenLoan();
  Fields({"", "12", "5", "222.44"});
  EXPECT_FALSE(Run());
  EXPECT_EQ(L().amountFinanced, 9999.80);
  EXPECT_EQ(L().netAmount, 9999.80);
  EXPECT_EQ(L().loanFees, 0);
  EXPECT_EQ(L().payment, 222.44);  // typed, held in single precision, in whole cents
}

TEST_F(SpecificLoan, MinimumPaymentMessages) {
  struct Case {
    std::string name;
    std::vector<std::string> fields;
    std::string amount;
  };
  const Case cases[] = {
      // One period's interest rounds to 100.00: a payment must repay a cent of principal.
      {"below one period's interest", {"10000", "0", "0", "12", "", "99.99"}, "$100.01"},
      {"just one period's interest", {"10000", "0", "0", "12", "", "100"}, "$100.01"},
      {"rate unknown, below the amount per payment",
       {"10000", "0", "0", "", "5", "100"},
       "$166.67"},
      {"rate unknown, payment left empty", {"10000", "0", "0", "", "5", ""}, "$166.67"},
      {"term known, below the amount per payment",
       {"10000", "0", "0", "", "5", "166.66"},
       "$166.67"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(RunLoan(c.fields));
    EXPECT_EQ(At(24, 14, 45), "         The minimum payment is ");
    const std::string shown = At(24, 46, 60);
    EXPECT_NE(shown.find(c.amount), std::string::npos) << shown;
    const int dollar = 46 + static_cast<int>(shown.find('$'));
    EXPECT_EQ(Frame().At(24, dollar).attribute, 13 | 128);
    EXPECT_EQ(Frame().At(24, 20).attribute, 15);
    EXPECT_EQ(Frame().At(19, 45).attribute, 112);  // the payment field is edited again
    EXPECT_GE(terminal->Bells(), 1);
  }
}

// A solution the tables cannot carry is refused like a payment below the minimum: its reason on
// row 24 with the figure blinking, the bell, and the payment edited again; a payment that solves
// is then taken and the message goes.
TEST_F(SpecificLoan, SolutionsTooLargeAreRefusedWithTheirReason) {
  struct Case {
    std::string name;
    int frequency;
    std::vector<std::string> fields;
    std::string message, figure;
    std::string nextPayment;
    int row, first;
    std::string solved;
  };
  const Case cases[] = {
      // The most a payment may be is then taken.
      {"a rate of 200 % or more",
       5,
       {"1000", "", "", "", "1", "101000"},
       "         The maximum payment is       $2,999.99         ",
       "$2,999.99",
       "2999.99",
       14,
       44,
       "199.99%"},
      {"an amount too large to hold to the cent",
       2,
       {"", "0.0001", "50", "99999999"},
       "   The solved amount would be over $99,999,999,999.99   ",
       "$99,999,999,999.99",
       "9999999",
       8,
       42,
       "25999347155.51"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart({}, LocalTime{1991, 3, 7, 10, 5, 0, 0});
    OpenLoan(c.frequency);
    Fields(c.fields);
    Then([&] {
      EXPECT_EQ(At(24, 14, 69), c.message);
      const int figureColumn = 14 + static_cast<int>(c.message.find(c.figure));
      for (int column = figureColumn; column < figureColumn + static_cast<int>(c.figure.size());
           ++column) {
        EXPECT_EQ(Frame().At(24, column).attribute, 13 | 128) << column;
      }
      EXPECT_EQ(Frame().At(24, 20).attribute, 15);
      EXPECT_EQ(terminal->Bells(), 1);
      EXPECT_EQ(Frame().cursor.row, 20);  // the payment field is edited again
      EXPECT_EQ(Frame().At(20, 45).attribute, 112);
    });
    Type("Alt+C");
    Fields({c.nextPayment});
    EXPECT_FALSE(Run());
    EXPECT_EQ(terminal->Bells(), 1);
    EXPECT_EQ(At(c.row, c.first, c.first + static_cast<int>(c.solved.size()) - 1), c.solved);
    EXPECT_EQ(At(24, 14, 69), std::string(56, ' '));
    EXPECT_EQ(Centered(25, kConfirm).substr(3), kConfirm.substr(1));
  }
}

// Due dates have four-digit years: a first payment date from which the last payment would fall
// after December 9999 is refused with its reason, and the date is edited again. The latest date
// taken shows the whole schedule, up to December 9999, cleanly after End and Home.
TEST_F(SpecificLoan, FirstPaymentDateIsRefusedWhenTheLastPaymentPassesTheYear9999) {
  const std::string message = "   The last payment would be due after the year 9999    ";
  OpenLoan();
  Fields({"100000", "", "", "10", "50", ""});  // 600 payments
  for (const char* date : {"1 2 3 1 9 9 9 9", "0 2 0 1 9 9 5 0"}) {
    SCOPED_TRACE(date);
    Type(std::string("Alt+C ") + date + " Enter");
    Then([&] {
      EXPECT_EQ(At(24, 14, 69), message);
      EXPECT_EQ(Frame().At(24, 62).attribute, 13 | 128);  // the year
      EXPECT_EQ(Frame().At(24, 20).attribute, 15);
      EXPECT_EQ(Frame().cursor.row, 21);  // the date field again
      EXPECT_EQ(Frame().At(21, 45).attribute, 112);
      EXPECT_EQ(Centered(25, "Enter the DUE DATE for the first payment"),
                "Enter the DUE DATE for the first payment");
    });
  }
  Type("Alt+C 0 1 3 1 9 9 5 0 Enter");
  Then([&] {
    EXPECT_EQ(terminal->Bells(), 2);
    EXPECT_EQ(At(24, 14, 69), std::string(56, ' '));
    EXPECT_EQ(app->firstPayment.year, 9950);
    EXPECT_EQ(Centered(25, kConfirm).substr(3), kConfirm.substr(1));
  });
  // Each screen drops keys typed ahead, so every key waits for the screen it is meant for.
  Type("Enter");  // the tables, then the report menu
  Then([&] { EXPECT_EQ(app->firstPayment.year, 9950); });
  Type("Enter");  // the summary
  Then([] {});
  Type("Enter");  // the schedule
  Then([&] { EXPECT_EQ(At(8, 6, 21), "Jan 31, 9950    "); });
  Type("End");
  Then([&] {
    EXPECT_EQ(At(19, 6, 21), "Dec 31, 9999    ");
    EXPECT_EQ(At(8, 6, 21), "Jan 31, 9999    ");
  });
  Type("Home");
  EXPECT_FALSE(Run());
  EXPECT_EQ(At(8, 6, 21), "Jan 31, 9950    ");
  EXPECT_EQ(At(19, 6, 21), "Dec 31, 9950    ");
}

TEST_F(SpecificLoan, TooManyUnknownsForOneAndAHalfSeconds) {
  OpenLoan();
  Fields({"", ""});  // amount and rate both unknown
  Then([&] {
    EXPECT_EQ(Centered(25, "TOO MANY UNKNOWNS!    RE-ENTER THE VALUES"),
              "TOO MANY UNKNOWNS!    RE-ENTER THE VALUES");
    EXPECT_EQ(Frame().At(25, 30).attribute, 0x4F);
    EXPECT_EQ(terminal->Bells(), 1);
  });
  terminal->Pause(1'400'000'000);
  Type("9");  // typed during the pause: thrown away
  terminal->Pause(200'000'000);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Centered(24, "? for HELP"), "? for HELP");
  EXPECT_EQ(At(25, 4, 77), std::string(74, ' '));
  EXPECT_EQ(Frame().cursor.row, 13);  // the rate field again
  EXPECT_EQ(At(13, 45, 50), "      ");
}

TEST_F(SpecificLoan, RefusedFiguresBeepAndStayInTheirField) {
  struct Case {
    std::string name;
    int frequency;
    std::vector<std::string> fields;
    int bells;
    int cursorRow;
  };
  const Case cases[] = {
      {"points 35 accepted", 1, {"1000", "35"}, 0, 11},
      {"points 35.5 refused", 1, {"1000", "35.5"}, 1, 9},
      {"points -1 refused", 1, {"1000", "-1"}, 1, 9},
      {"negative amount refused", 1, {"-5"}, 1, 7},
      {"rate 35 accepted", 1, {"1000", "", "", "35"}, 0, 15},
      {"rate 35.01 refused", 1, {"1000", "", "", "35.01"}, 1, 13},
      {"rate -2 refused", 1, {"1000", "", "", "-2"}, 1, 13},
      {"term 0 refused", 1, {"1000", "", "", "10", "0"}, 1, 15},
      {"0.0192 years monthly refused", 1, {"1000", "", "", "10", ".0192"}, 1, 15},
      {"0.0192 years weekly is one payment", 2, {"1000", "", "", "10", ".0192"}, 0, 18},
      {"50 years weekly accepted", 2, {"1000", "", "", "10", "50"}, 0, 18},
      {"999 years weekly refused", 2, {"1000", "", "", "10", "999"}, 1, 16},
      {"balloon above the amount refused", 1, {"1000", "", "", "10", "5", "1000.01"}, 1, 17},
      {"balloon equal to the amount accepted", 1, {"1000", "", "", "10", "5", "1000"}, 0, 21},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(RunLoan(c.fields, c.frequency));
    EXPECT_EQ(terminal->Bells(), c.bells);
    EXPECT_EQ(Frame().cursor.row, c.cursorRow);
  }
}

// Fees that leave nothing financed are refused on their own field, with the amount financed
// they would leave on row 24; fees that leave a cent are taken and the help hint comes back.
TEST_F(SpecificLoan, FeesThatLeaveNothingFinancedAreRefusedOnTheirField) {
  OpenLoan();
  Fields({"10000", "0", "-20000"});
  Then([&] {
    EXPECT_EQ(At(24, 14, 69), "  The fees leave an amount financed of     -$10,000.00  ");
    EXPECT_EQ(Frame().At(24, 20).attribute, 15);
    EXPECT_EQ(Frame().At(24, 62).attribute, 13 | 128);
    EXPECT_EQ(terminal->Bells(), 1);
    EXPECT_EQ(Frame().cursor.row, 11);  // the fees field is edited again
  });
  Type("Alt+C");
  Fields({"-9999.99"});
  EXPECT_FALSE(Run());
  EXPECT_EQ(terminal->Bells(), 1);
  EXPECT_EQ(Centered(24, "? for HELP"), "? for HELP");
  EXPECT_EQ(Frame().cursor.row, 13);  // the rate field
}

TEST_F(SpecificLoan, TermShowsItsPaymentCount) {
  OpenLoan(3);  // bi-weekly
  Fields({"1000", "", "", "10", "5"});
  EXPECT_FALSE(Run());
  EXPECT_EQ(At(16, 45, 56), "130 BI-WEEKS");
}

TEST_F(SpecificLoan, ActualPaymentDiffersFromTheOneTyped) {
  OpenLoan();
  Fields({"10000", "0", "0", "", "5", "250"});  // the rate is solved from 250
  Type("Up");                                   // date field: back to the term field
  Type("Up");                                   // term: back to the rate field
  Type("Alt+C");                                // the rate found is cleared
  Fields({"12", "5", ""});                      // the rate typed, then the balloon field
  EXPECT_FALSE(Run());
  EXPECT_EQ(At(24, 15, 51), "Your actual MONTHLY payments will be ");
  EXPECT_EQ(At(24, 52, 66), "        $222.44");
  EXPECT_EQ(Frame().At(24, 15).attribute, 14);
  EXPECT_EQ(Frame().At(24, 66).attribute, 15 | 128);
  EXPECT_EQ(At(19, 45, 47), "250");
}

// 5000 at 35 % weekly over 30 years: the nearest cent, 33.65, is exactly the first week's
// interest and would never repay the loan. The payment shown and scheduled is a cent more, and
// the schedule ends at the payment that repays the loan, with a final payment below the others.
TEST_F(SpecificLoan, AComputedPaymentRepaysTheLoanWithinItsTerm) {
  OpenLoan(2);
  Fields({"5000", "0", "0", "35", "30", ""});
  Then([&] { EXPECT_EQ(At(20, 44, 55), "       33.66"); });
  Type("Enter 1");  // the tables, then the summary
  EXPECT_FALSE(Run());
  EXPECT_EQ(At(16, 15, 63), "NUMBER OF PAYMENTS            =             1,279");
  EXPECT_EQ(At(17, 15, 70), "1278 PAYMENTS OF              =             33.66 WEEKLY");
  EXPECT_EQ(At(18, 15, 63), "FINAL PAYMENT OF              =             26.92");
  EXPECT_EQ(L().paymentCount, 1279);
  EXPECT_EQ(app->loan.schedule.rows.back().balance, 0);
}

// A term too long for the schedule is refused with a minimum that, typed, is taken.
TEST_F(SpecificLoan, TheMinimumOfATooLongTermIsAccepted) {
  OpenLoan();
  Fields({"10000", "0", "0", "1", "", "9.41"});
  Then([&] { EXPECT_NE(At(24, 46, 60).find("$9.42"), std::string::npos); });
  Type("Alt+C");
  Fields({"9.42"});
  EXPECT_FALSE(Run());
  EXPECT_EQ(At(15, 44, 55), " 2593 MONTHS");
  EXPECT_EQ(Centered(25, "Enter the DUE DATE for the first payment"),
            "Enter the DUE DATE for the first payment");
}

TEST_F(SpecificLoan, WeeklyLoanConfirmsAtOnceAndUpGoesBackToThePayment) {
  OpenLoan(2);
  Fields({"10000", "0", "0", "", "5", "60"});  // the rate is solved
  Then([&] {
    EXPECT_EQ(At(21, 15, 35), std::string(21, ' '));  // no date field
    EXPECT_EQ(Centered(25, kConfirm).substr(3), kConfirm.substr(1));
  });
  Type("Up");
  EXPECT_FALSE(Run());
  EXPECT_EQ(Frame().cursor.row, 20);  // the payment field
  EXPECT_EQ(Frame().At(20, 45).attribute, 112);
}

TEST_F(SpecificLoan, UpFromTheDateOfASolvedLoanGoesToTheTerm) {
  OpenLoan();
  Fields({"10000", "0", "0", "", "5", "222.44"});
  Type("Up");
  EXPECT_FALSE(Run());
  EXPECT_EQ(Frame().cursor.row, 15);
  EXPECT_EQ(Centered(25, "Enter the TERM of the loan in YEARS  (0 to 50)"),
            "Enter the TERM of the loan in YEARS  (0 to 50)");
}

// A payment field left empty while a figure was unknown is come back to once all three are
// typed and the payment computed. There the payment is required: left empty it is refused with
// the least payment it takes, and a payment typed sets the number of payments, which it shows
// over the count of the typed term and which stands until the term is typed again.
TEST_F(SpecificLoan, ThePaymentFieldComeBackToWithEveryFigureTypedSolvesTheTerm) {
  struct Case {
    std::string name;
    std::vector<std::string> first;  // the fields up to the empty payment
    int fieldRow;                    // where the too-many-unknowns message sends the operator
    std::vector<std::string> then;   // from that field to the computed payment
    std::string computed;            // the payment field
    std::string minimum;             // on row 24 for the payment left empty
  };
  const Case cases[] = {
      // An even share of the amount over 60 payments.
      {"the amount unknown",
       {"", "12", "5", ""},
       7,
       {"10000", "", "", "", "", ""},
       "      222.44",
       "        $166.67"},
      // Over 120 payments an even share is less than the first period's interest.
      {"the term unknown",
       {"10000", "", "", "12", "", ""},
       15,
       {"10", ""},
       "      143.47",
       "        $100.01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart({}, LocalTime{1991, 3, 7, 10, 5, 0, 0});
    OpenLoan();
    Fields(c.first);
    Then([&] {
      EXPECT_EQ(Centered(25, "TOO MANY UNKNOWNS!    RE-ENTER THE VALUES"),
                "TOO MANY UNKNOWNS!    RE-ENTER THE VALUES");
    });
    terminal->Pause(1'600'000'000);
    Then([&] { EXPECT_EQ(Frame().cursor.row, c.fieldRow); });
    Fields(c.then);
    Then([&] {
      EXPECT_EQ(At(19, 44, 55), c.computed);
      EXPECT_EQ(Frame().cursor.row, 21);  // the date field
    });
    Type("Up");
    Then([&] {
      EXPECT_EQ(Frame().cursor.row, 19);  // the payment field
      EXPECT_EQ(At(24, 1, 80), std::string(80, ' '));
    });
    const int bells = 1;  // the too-many-unknowns message's
    Type("Alt+C Enter");
    Then([&] {
      EXPECT_EQ(At(24, 14, 69), "         The minimum payment is " + c.minimum + "         ");
      EXPECT_EQ(terminal->Bells(), bells + 1);
      EXPECT_EQ(Frame().cursor.row, 19);  // the payment field is edited again
      EXPECT_EQ(Frame().At(19, 45).attribute, 112);
    });
    Type("3 0 0 Enter");
    Then([&] {
      EXPECT_EQ(At(15, 44, 59), " 41 MONTHS      ");
      EXPECT_EQ(At(19, 45, 52), "300     ");
      EXPECT_EQ(Row(24).find("actual"), std::string::npos) << Row(24);
      EXPECT_EQ(Frame().cursor.row, 21);
      EXPECT_EQ(L().solved, SolvedFigure::Term);
      EXPECT_EQ(L().paymentCount, 41);
      EXPECT_EQ(L().payment, 300);
      EXPECT_EQ(terminal->Bells(), bells + 1);
    });
    // Up leads to the balloon, as no figure is unknown; the payment is computed over the 41
    // payments shown.
    Type("Up");
    Then([&] { EXPECT_EQ(Frame().cursor.row, 17); });
    Type("Enter");
    EXPECT_FALSE(Run());
    EXPECT_EQ(At(24, 15, 66), "Your actual MONTHLY payments will be         $298.51");
    EXPECT_EQ(At(15, 44, 53), " 41 MONTHS");
    EXPECT_EQ(L().solved, SolvedFigure::Payment);
    EXPECT_EQ(L().paymentCount, 41);
  }
}

TEST_F(SpecificLoan, EscRestartsAtTheFrequencyChoiceAndLeavesFromThere) {
  OpenLoan(2);
  Fields({"10000"});
  Type("Esc");
  Then([&] {
    EXPECT_EQ(Centered(8, "Do you want to calculate for:"), "Do you want to calculate for:");
    EXPECT_EQ(Frame().At(12, 40).attribute, 0x30);  // WEEKLY still highlighted
  });
  Type("Esc");
  EXPECT_FALSE(Run());
  EXPECT_EQ(At(10, 24, 53), " 1. Calculate a specific loan ");
  EXPECT_FALSE(app->console.ReadLockKeys().numLock);
  EXPECT_EQ(W().amountText, "10000");  // the typed texts stay for the next calculation
}

}  // namespace
}  // namespace qm

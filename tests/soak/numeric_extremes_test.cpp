#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "soak/operator_soak.h"
#include "support/app_fixture.h"

namespace qm::test::soak {
namespace {

// One program in its own directory on the checking terminal of the soak, so that every frame
// it shows is checked as there; the printer setting is a file in the directory.
class Session {
 public:
  Session() : terminal_(LocalTime{1991, 3, 7, 10, 5, 0, 0}), app_(terminal_) {
    app_.printerSetting = (directory_.Path() / "printer.txt").string();
  }

  void Type(std::string_view names) {
    for (const std::string& key : KeysNamed(names)) terminal_.TypeKey(key);
  }
  // Each text typed into its field, then Enter ("" leaves the field empty).
  void Fields(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
      for (char c : text) terminal_.TypeKey(std::string(1, c));
      terminal_.TypeKey("\r");
    }
  }
  void Then(std::function<void()> check) { terminal_.Then(std::move(check)); }
  // Runs the program; the fault a frame check found, or empty when it ran to its exit.
  std::string Run() {
    try {
      RunApp(app_);
      return {};
    } catch (const SoakFault& fault) {
      return fault.what;
    } catch (const EndOfScript&) {
      return "the program did not reach its exit\n" + Dump(terminal_.Frame());
    }
  }
  std::string Row(int row) const { return RowText(terminal_.Frame(), row); }
  std::string At(int row, int first, int last) const {
    return Cells(terminal_.Frame(), row, first, last);
  }
  std::string Screen() const { return Dump(terminal_.Frame()); }
  int Bells() const { return terminal_.Bells(); }
  Cursor CursorShown() const { return terminal_.Frame().cursor; }
  std::string Printed() const { return test::FileBytes(directory_.Path() / "printer.txt"); }

 private:
  TempDirectory directory_;
  SoakTerminal terminal_;
  App app_;
};

void ExpectToRunToTheExit(Session& s) {
  const std::string fault = s.Run();
  EXPECT_TRUE(fault.empty()) << fault;
}

bool Has(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// The last printed line that holds the text; empty when none does.
std::string LastLineWith(const std::string& printed, std::string_view text) {
  std::istringstream lines(printed);
  std::string line;
  std::string found;
  while (std::getline(lines, line)) {
    if (Has(line, text)) found = line;
  }
  return found;
}

// Whether a printed line is a payment line of a loan table: the payment number in its field,
// then the due date of a monthly loan or the amounts of the others.
bool IsPaymentLine(std::string_view line, bool monthly) {
  const size_t numberAt = monthly ? 2 : 7;
  if (line.size() < 60 || line.substr(0, numberAt).find_first_not_of(' ') != std::string::npos) {
    return false;
  }
  const std::string_view number = line.substr(numberAt, 4);
  if (number.find_first_not_of(" 0123456789") != std::string::npos || number.back() == ' ') {
    return false;
  }
  if (monthly) return line.substr(6, 6) == "      " && line[12] >= 'A' && line[12] <= 'Z';
  const size_t amount = line.find_first_not_of(' ', 11);
  return amount != std::string::npos &&
         (line[amount] == '-' || (line[amount] >= '0' && line[amount] <= '9'));
}

int64_t CountPaymentLines(const std::string& printed, bool monthly) {
  std::istringstream lines(printed);
  std::string line;
  int64_t count = 0;
  while (std::getline(lines, line)) {
    if (IsPaymentLine(line, monthly)) ++count;
  }
  return count;
}

// The printed lines hold no text of a value that is no number.
void ExpectPrintedNumbers(const std::string& printed, const char* name) {
  std::istringstream lines(printed);
  std::string line;
  while (std::getline(lines, line)) {
    EXPECT_EQ(NotANumberText(line, false), "") << name << ": " << line;
  }
}

struct LoanCase {
  const char* name;
  int frequencyLine;  // 1 monthly, 2 weekly, 5 yearly
  std::vector<std::string> fields;
  std::vector<std::pair<int, std::string>> summary;  // row and a text it holds
  std::string lastPayment;                           // the first column of the last row
  std::string payoffStart;
  std::string payoffCheck;                                   // a text the payoff screen holds
  int64_t scheduleLines;                                     // payment lines of the printed table
  std::vector<std::pair<std::string, std::string>> printed;  // a printed line and its figure
};

// Every loan field at its widest and each unknown solved at the extremes: the summary, the
// schedule at its end and one page past it, the payoff table and the printed report with its
// full table are complete, and no frame shows a value that is no number.
TEST(NumericExtremes, LoansAtTheirWidest) {
  const LoanCase cases[] = {
      // A cent more in each payment repays this loan ten weeks early: the schedule ends there.
      {"2600 weekly payments, all fields widest",
       2,
       {"99999999", "35", "-999999", "35", "50", ""},
       {{9, "99,999,999.00"},
        {10, "34,000,000.65"},
        {11, "133,999,999.65"},
        {12, "35.00"},
        {16, "2,590"},
        {17, "2589 PAYMENTS OF"},
        {18, "FINAL PAYMENT OF"}},
       "2590",
       "2590",
       "DAY #",
       2590,
       {{"Number of payments", "2,590"}, {"Page", "51"}}},
      {"600 monthly payments, all fields widest",
       1,
       {"99999999", "35", "9999999", "35", "50", "", ""},
       {{9, "99,999,999.00"}, {10, "44,999,998.65"}, {11, "144,999,997.65"}, {16, "600"}},
       "Feb 7, 2041",
       "600",
       "31",
       600,
       {{"Total amount financed", "144,999,997.65"}, {"Page", "12"}}},
      {"a balloon equal to the amount financed",
       2,
       {"1000000", "", "", "35", "50", "1000000"},
       {{11, "1,000,000.00"}, {15, "35.00"}, {17, "2600 PAYMENTS OF"}, {18, "BALLOON PAYMENT DUE"}},
       "2600",
       "1",
       "DAY #",
       2600,
       {{"Balloon payment due", "1,000,000.00"}}},
      // Fees that leave a single unit financed: the payments repay far less than the net
      // amount, an actuarial rate past -200 percent.
      {"fees far below the amount",
       2,
       {"1000000", "", "-999999", "35", "50", ""},
       {{9, "1,000,000.00"}, {10, "-999,999.00"}, {11, "1.00"}, {15, "over"}, {16, "63"}},
       "  63",
       "30",
       "DAY #",
       63,
       {{"Sum of loan fees", "-999,999.00"}, {"Annual percentage rate", "%          -200.00"}}},
      // The largest amount's rate solved from a payment just below a rate of 200 percent.
      {"the rate solved just below 200 percent",
       2,
       {"99999999", "", "", "", "1", "4459000"},
       {{12, "198.96"}, {15, "198.96"}, {16, "52"}},
       "  52",
       "52",
       "DAY #",
       52,
       {{"Annual percentage rate", "198.96"}}},
      {"the amount solved from the largest payment",
       2,
       {"", "35", "50", "99999999"},
       {{9, "14,857,1"}, {16, "2,600"}},
       "2600",
       "1",
       "DAY #",
       2600,
       {{"Net to Borrower", "$14,857,1"}, {"Total amount financed", "$14,857,1"}}},
      {"one monthly payment at a rate just below the largest solved",
       1,
       {"10790000", "", "", "", "0.08", "12570000"},
       {{12, "197.96"}, {15, "197.96"}, {16, "1"}},
       "Mar 7, 1991",
       "1",
       "31",
       1,
       {{"Interest rate", "197.96"}}},
      {"the term solved from the largest payment",
       2,
       {"99999999", "", "", "35", "", "99999999"},
       {{16, "1"}, {17, "0 PAYMENTS OF"}, {18, "FINAL PAYMENT OF"}},
       "   1",
       "1",
       "DAY #",
       1,
       {{"Number of payments", " 1"}, {"0 payments of", "WEEKLY"}}},
      {"50 yearly payments",
       5,
       {"99999999", "35", "-999999", "35", "50", ""},
       {{16, "50"}, {17, "49 PAYMENTS OF"}},
       "  50",
       "50",
       "Yearly Payoff computations have not been configured yet!",
       50,
       {{"49 payments of", "YEARLY"}}},
  };

  for (const LoanCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.Type("Enter 1 " + std::to_string(c.frequencyLine));
    s.Fields(c.fields);
    if (c.frequencyLine == 1) s.Type("Enter");  // the first payment date
    s.Type("Enter 1");                          // confirmed; the summary
    s.Then([&] {
      for (const auto& [row, text] : c.summary) EXPECT_TRUE(Has(s.Row(row), text)) << s.Screen();
    });
    s.Type("Enter End");
    s.Then([&] { EXPECT_TRUE(Has(s.Row(19), c.lastPayment)) << s.Screen(); });
    s.Type("PgDn");
    s.Then([&] {
      EXPECT_TRUE(Has(s.Row(8), c.lastPayment)) << s.Screen();
      for (int row = 9; row <= 19; ++row) EXPECT_EQ(s.At(row, 4, 75), std::string(72, ' '));
    });
    s.Type("Esc 5");
    s.Fields({c.payoffStart});
    s.Then([&] { EXPECT_TRUE(Has(s.Screen(), c.payoffCheck)) << s.Screen(); });
    s.Type("Enter 2 Enter Enter Enter");  // the client details
    if (c.frequencyLine == 1) s.Type("Enter");
    s.Type("T Enter N 6");  // table and summary, printed; no other copy; the exit
    ExpectToRunToTheExit(s);

    const std::string printed = s.Printed();
    ExpectPrintedNumbers(printed, c.name);
    for (const auto& [label, figure] : c.printed) {
      EXPECT_TRUE(Has(LastLineWith(printed, label), figure)) << label << " " << figure;
    }
    EXPECT_EQ(CountPaymentLines(printed, c.frequencyLine == 1), c.scheduleLines);
  }
}

// 2600 weekly payments of 99999999 at 0.0001 percent repay about 2.6 x 10^11, more than an
// amount holds to the cent: the payment is refused with the bell and edited again (the amount
// used to be taken as 0.00, and the summary showed nothing lent against those payments), and
// row 24 says why. A tenth of the payment repays an amount that fits.
TEST(NumericExtremes, AnAmountTooLargeToHoldRefusesItsPayment) {
  Session s;
  s.Type("Enter 1 2");
  s.Fields({"", "0.0001", "50", "99999999"});
  s.Then([&] {
    EXPECT_EQ(s.Bells(), 1);
    EXPECT_EQ(s.At(24, 14, 69), "   The solved amount would be over $99,999,999,999.99   ");
    EXPECT_TRUE(Has(s.Row(25), "Enter the PAYMENT AMOUNT")) << s.Screen();
    EXPECT_EQ(s.CursorShown().row, 20);
    EXPECT_EQ(s.At(8, 45, 52), "        ");
  });
  s.Type("Alt+C");
  s.Fields({"9999999"});
  s.Then([&] {
    EXPECT_EQ(s.Bells(), 1);
    EXPECT_TRUE(Has(s.Row(8), "259993")) << s.Screen();
    EXPECT_EQ(s.At(24, 14, 69), std::string(56, ' '));
    EXPECT_TRUE(Has(s.Row(25), "[ENTER]=Continue")) << s.Screen();
  });
  s.Type("Enter 1");
  s.Then([&] { EXPECT_TRUE(Has(s.Row(9), "25,99")) << s.Screen(); });
  s.Type("Esc 6");
  ExpectToRunToTheExit(s);
}

// One weekly payment of 99999999 on an amount of 100 solves to a rate of 5.2 x 10^9 percent,
// which no table can carry: with an amount of 0.000001 (5.2 x 10^17 percent) the payoff
// amounts, accrued daily in single precision, reached infinity on the fourth day and showed as
// '%' in every cell. The payment is refused with the bell and the most it may be on row 24 (the
// payment below a rate of 200 percent), and edited again; one of 103, a rate of 156 percent, is
// taken and its payoff is shown.
TEST(NumericExtremes, ARateTooLargeForTheTablesRefusesItsPayment) {
  Session s;
  s.Type("Enter 1 2");
  s.Fields({"100", "", "", "", "0.02", "99999999"});
  s.Then([&] {
    EXPECT_EQ(s.Bells(), 1);
    EXPECT_EQ(s.At(24, 14, 69), "         The maximum payment is         $103.84         ");
    EXPECT_TRUE(Has(s.Row(25), "Enter the PAYMENT AMOUNT")) << s.Screen();
    EXPECT_EQ(s.CursorShown().row, 20);
  });
  s.Type("Alt+C");
  s.Fields({"103"});
  s.Then([&] {
    EXPECT_EQ(s.Bells(), 1);
    EXPECT_TRUE(Has(s.Row(14), "156.00%")) << s.Screen();
    EXPECT_EQ(s.At(24, 14, 69), std::string(56, ' '));
  });
  s.Type("Enter 5");
  s.Fields({"1"});
  s.Then([&] { EXPECT_EQ(s.At(16, 22, 22), "7") << s.Screen(); });
  s.Type("Enter 6");
  ExpectToRunToTheExit(s);
}

struct ComparisonCase {
  const char* name;
  int frequencyLine;
  std::vector<std::string> fields;
  std::vector<std::pair<int, std::string>> rows;  // row and a text it holds
  bool tooLarge;
};

// The comparison at its largest stops with its message; the widest grid that fits, negative
// rates and a zero rate fill all 112 cells.
TEST(NumericExtremes, ComparisonAtItsLargest) {
  const ComparisonCase cases[] = {
      // The amount financed is the specific loan's, 14,499,997.65: the columns from
      // 12,999,997.83 to 15,999,997.46 in steps of 499,999.94.
      {"largest amount, points, fees, rate, term and balloon",
       1,
       {"9999999", "35", "999999", "35", "50", "9999999"},
       {{6, "12999998"}, {6, "15999997"}, {7, "33.25"}, {22, "37.00"}},
       true},
      {"largest amount, points, fees and balloon over 2600 weeks from a zero rate",
       2,
       {"9999999", "35", "999999", "1.75", "50", "9999999"},
       {{4, "2600 WEEKLY"}, {7, " 0.00"}, {22, " 3.75"}},
       false},
      {"largest amount over 2600 weeks at rates from -0.75",
       2,
       {"9999999", "", "", "1", "50", "9999999"},
       {{7, "-0.75"}, {7, "-"}, {22, " 3.00"}},
       false},
      {"one payment",
       2,
       {"80000", "", "-79999", "1.75", "0.02", "-999999"},
       {{4, " 1 WEEKLY"}},
       true},
  };
  for (const ComparisonCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.Type("Enter 2 " + std::to_string(c.frequencyLine));
    s.Fields(c.fields);
    s.Then([&] {
      for (const auto& [row, text] : c.rows) EXPECT_TRUE(Has(s.Row(row), text)) << s.Screen();
      EXPECT_EQ(Has(s.Row(24), "PAYMENTS TOO LARGE TO DISPLAY"), c.tooLarge) << s.Screen();
      // The last cell is filled unless the grid stopped.
      EXPECT_EQ(s.At(22, 69, 76) == std::string(8, ' '), c.tooLarge) << s.Screen();
    });
    s.Type("Enter 4");
    ExpectToRunToTheExit(s);
  }
}

struct DepreciationCase {
  const char* name;
  std::vector<std::string> fields;  // price, life, scrap
  std::string firstRow;             // a text of the first table row
  std::string lastPeriod;
  int lastPeriodRow;                                         // where End puts the last period
  std::vector<std::pair<std::string, std::string>> printed;  // a printed line and its figure
};

// Depreciation of 9999 periods and of the widest price and scrap value in one period: the table
// at its end and past it and the printed report are complete; the report prints the figures too
// wide for its pictures in full.
TEST(NumericExtremes, DepreciationAtItsWidest) {
  const DepreciationCase cases[] = {
      {"9999 periods",
       {"9999999999", "9999", "-999999999"},
       "1,100,",
       "9999",
       19,
       {{"Page", "193"}, {"Depreciation period:", "9999 MONTHS"}}},
      {"one period worth more than the pictures hold",
       {"9999999999", "1", "-999999999"},
       "10,999,999,",
       "   1",
       8,
       {{"Straight line depreciation:", "$10,999,999,998.00 per period"},
        {"Purchase price of equipment:", "$9,999,999,999.00"}}},
      {"the smallest price over 9999 periods",
       {"0.01", "9999", ""},
       "0.00",
       "9999",
       19,
       {{"Purchase price of equipment:", "$0.01"}}},
  };
  for (const DepreciationCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.Type("Enter 3 1");
    s.Fields(c.fields);
    s.Then([&] { EXPECT_TRUE(Has(s.Row(8), c.firstRow)) << s.Screen(); });
    s.Type("End");
    s.Then([&] { EXPECT_EQ(s.At(c.lastPeriodRow, 7, 10), c.lastPeriod) << s.Screen(); });
    s.Type("PgDn");
    s.Then([&] {
      EXPECT_EQ(s.At(8, 7, 10), c.lastPeriod) << s.Screen();
      EXPECT_EQ(s.At(9, 4, 75), std::string(72, ' '));
    });
    // The client details, the equipment and the purchase date, the table printed, no other copy.
    s.Type("P Enter Enter Enter Enter Enter Enter T Enter N Esc 4");
    ExpectToRunToTheExit(s);

    const std::string printed = s.Printed();
    ExpectPrintedNumbers(printed, c.name);
    for (const auto& [label, figure] : c.printed) {
      EXPECT_TRUE(Has(LastLineWith(printed, label), figure)) << label << " " << figure;
    }
  }
}

}  // namespace
}  // namespace qm::test::soak

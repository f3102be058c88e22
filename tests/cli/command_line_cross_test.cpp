// The command line's loan against the screens': the same figures typed into the entry screen and
// given as options are the same solved loan, and show the same summary and schedule, to the cent.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/command_output.h"
#include "cli/loan_command.h"
#include "support/app_fixture.h"

namespace qm {
namespace {

using test::Cells;

const LocalTime kStart{1991, 3, 7, 10, 5, 0, 0};
const CalendarDate kToday{1991, 3, 7};

std::vector<std::string> SplitCsvLine(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) fields.push_back(field);
  if (!line.empty() && line.back() == ',') fields.emplace_back();
  return fields;
}

std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::stringstream in(text);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    if (line.ends_with('\r')) line.pop_back();  // CRLF
    rows.push_back(SplitCsvLine(line));
  }
  return rows;
}

// A screen figure without its blanks and grouping commas.
std::string Plain(const std::string& text) {
  std::string plain;
  for (char c : text) {
    if (c != ' ' && c != ',') plain += c;
  }
  return plain;
}

struct CrossCase {
  std::string name;
  int frequencyLine;                 // on the frequency list, 1 (monthly) to 5 (yearly)
  std::vector<std::string> fields;   // typed into the entry fields, each ended by Enter
  std::vector<std::string> retyped;  // after going back to the rate field, when not empty
  std::vector<std::string> options;  // the same loan on the command line
};

class CommandLineCross : public test::AppTest {
 protected:
  void Fields(const std::vector<std::string>& texts) {
    for (const auto& text : texts) {
      for (char c : text) terminal->TypeKey(std::string(1, c));
      terminal->TypeKey("\r");
      Then([] {});
    }
  }
  // Each screen drops the keys typed ahead of it: one step at a time.
  void Step(const std::string& keys) {
    Type(keys);
    Then([] {});
  }
};

TEST_F(CommandLineCross, SummaryAndScheduleEqualTheScreens) {
  const CrossCase cases[] = {
      {"monthly payment",
       1,
       {"10000", "0", "0", "12", "5", ""},
       {},
       {"--amount", "10000", "--rate", "12", "--years", "5"}},
      {"monthly with points, fees and a balloon",
       1,
       {"25000", "2", "150", "9.5", "10", "5000"},
       {},
       {"--amount", "25000", "--points", "2", "--fees", "150", "--rate", "9.5", "--years", "10",
        "--balloon", "5000"}},
      {"monthly rate over 30 years",
       1,
       {"150000", "0", "0", "", "30", "1100"},
       {},
       {"--amount", "150000", "--years", "30", "--payment", "1100"}},
      {"monthly payment typed, then the rate",
       1,
       {"10000", "0", "0", "", "5", "250"},
       {"12", "5", ""},
       {"--amount", "10000", "--rate", "12", "--years", "5", "--payment", "250"}},
      {"weekly amount",
       2,
       {"", "10", "3", "80"},
       {},
       {"--frequency", "weekly", "--rate", "10", "--years", "3", "--payment", "80"}},
      {"weekly balloon",
       2,
       {"5000", "0", "0", "6", "2", "1000"},
       {},
       {"--frequency", "weekly", "--amount", "5000", "--rate", "6", "--years", "2", "--balloon",
        "1000"}},
      {"bi-weekly rate with points",
       3,
       {"8000", "1.5", "0", "", "4", "95"},
       {},
       {"--frequency", "bi-weekly", "--amount", "8000", "--points", "1.5", "--years", "4",
        "--payment", "95"}},
      {"semi-monthly term with fees",
       4,
       {"12000", "0", "75", "7.25", "", "300"},
       {},
       {"--frequency", "semi-monthly", "--amount", "12000", "--fees", "75", "--rate", "7.25",
        "--payment", "300"}},
      {"yearly payment",
       5,
       {"50000", "0", "0", "8", "15", ""},
       {},
       {"--frequency", "yearly", "--amount", "50000", "--rate", "8", "--years", "15"}},
  };
  for (const CrossCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart({}, kStart);
    Step("Enter");
    Step("1");
    Step(std::to_string(c.frequencyLine));
    Fields(c.fields);
    if (!c.retyped.empty()) {
      Step("Up");  // the date field (or the confirmation) back to the term field
      Step("Up");  // to the rate field
      Step("Alt+C");
      Fields(c.retyped);
    }
    if (c.frequencyLine == 1) Step("Enter");  // the first payment's date: today
    Step("Enter");                            // the tables, then the report menu
    std::vector<std::string> summary;
    Type("Enter");
    Then([&] {
      for (int row = 9; row <= 18; ++row) summary.push_back(Cells(Frame(), row, 15, 78));
    });
    // The window's cells: the number or due date, the principal, interest and balance.
    std::vector<std::vector<std::string>> window;
    Type("Enter");
    Then([&] {
      for (int row = 8; row <= 19; ++row) {
        window.push_back({Cells(Frame(), row, 6, 21), Cells(Frame(), row, 22, 34),
                          Cells(Frame(), row, 42, 54), Cells(Frame(), row, 62, 74)});
      }
    });
    EXPECT_FALSE(Run());
    ASSERT_EQ(summary.size(), 10u);
    ASSERT_EQ(window.size(), 12u);

    // The screens hold the very loan the command line solves.
    const Result<CommandOptions> parsed = ParseCommandOptions(CommandKind::Loan, c.options);
    ASSERT_TRUE(parsed) << parsed.error().reason;
    const Result<SolvedLoan> solved = SolveGivenLoan(*parsed, "--");
    ASSERT_TRUE(solved) << solved.error().reason;
    EXPECT_TRUE(app->loan == *solved);

    std::vector<std::string> summaryOptions = c.options;
    summaryOptions.insert(summaryOptions.end(), {"--format", "csv"});
    const CommandOutcome outcome = RunCommand(CommandKind::Loan, summaryOptions, "", kToday);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const auto rows = CsvRows(outcome.out);
    ASSERT_EQ(rows.size(), 1u);
    const std::vector<std::string>& s = rows[0];
    ASSERT_EQ(s.size(), 18u);
    auto figure = [&](int row) {
      const std::string& text = summary[static_cast<size_t>(row - 9)];
      return Plain(text.substr(text.find('=') + 1));
    };
    EXPECT_EQ(figure(9), s[2]);
    EXPECT_EQ(figure(10), s[3]);
    EXPECT_EQ(figure(11), s[4]);
    EXPECT_EQ(figure(12), s[5]);
    EXPECT_EQ(figure(13), s[7]);
    EXPECT_EQ(figure(14), s[8]);
    EXPECT_EQ(figure(15), s[9]);
    EXPECT_EQ(figure(16), s[11]);
    const std::string& paymentRow = summary[8];
    EXPECT_EQ(Plain(paymentRow.substr(0, paymentRow.find("PAYMENTS"))), s[14]);
    EXPECT_EQ(figure(17), s[12] + Plain(app->worksheet.frequencyName));
    const bool balloon = summary[9].find("BALLOON") != std::string::npos;
    EXPECT_EQ(figure(18), balloon ? s[16] : s[15]);
    EXPECT_EQ(balloon, !s[16].empty());

    std::vector<std::string> scheduleOptions = c.options;
    scheduleOptions.insert(scheduleOptions.end(), {"--schedule", "--format", "csv"});
    const CommandOutcome scheduled = RunCommand(CommandKind::Loan, scheduleOptions, "", kToday);
    ASSERT_EQ(scheduled.status, 0) << scheduled.err;
    const auto payments = CsvRows(scheduled.out);
    const auto& table = app->loan.schedule.rows;
    ASSERT_EQ(payments.size() + 1, table.size());
    for (size_t i = 0; i < payments.size(); ++i) {
      SCOPED_TRACE(i + 1);
      const std::vector<std::string>& p = payments[i];
      ASSERT_EQ(p.size(), 6u);
      EXPECT_EQ(p[0], std::to_string(i + 1));
      // The rows are the screen's, but for the last: the final payment, or the payment with the
      // balloon, which leaves nothing owing.
      const bool last = i + 1 == payments.size();
      EXPECT_EQ(p[4], MoneyText(table[i + 1].interest));
      if (last) {
        EXPECT_EQ(p[2],
                  balloon ? MoneyText(app->loan.payment + app->loan.summary.lastPayment) : s[15]);
        EXPECT_EQ(p[5], "0.00");
      } else {
        EXPECT_EQ(p[2], s[12]);
        EXPECT_EQ(p[3], MoneyText(table[i + 1].principal));
        EXPECT_EQ(p[5], MoneyText(table[i + 1].balance));
      }
      if (i >= window.size()) continue;
      const std::vector<std::string>& row = window[i];
      EXPECT_EQ(Plain(row[2]), p[4]);
      if (!last) {
        EXPECT_EQ(Plain(row[1]), p[3]);
        EXPECT_EQ(Plain(row[3]), p[5]);
      }
      if (c.frequencyLine == 1) {
        static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        const std::string& iso = p[1];  // yyyy-mm-dd
        const std::string expected = std::string(kMonths[std::stoi(iso.substr(5, 2)) - 1]) + " " +
                                     std::to_string(std::stoi(iso.substr(8, 2))) + ", " +
                                     iso.substr(0, 4);
        EXPECT_EQ(Plain(row[0]), Plain(expected));
      } else {
        EXPECT_EQ(Plain(row[0]), p[0]);
        EXPECT_EQ(p[1], "");
      }
    }
  }
}

}  // namespace
}  // namespace qm

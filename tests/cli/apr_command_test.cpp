/*
 * Runs the apr command in-process on flows given as CSV text and checks its status, output and
 * error text. The Apr helper fixes the command and the date, so a case differs only in its options
 * and its standard input. The tests go from one transaction written in three output formats,
 * through the tolerance for a disclosed rate, to input that is refused. Statuses tell the outcomes
 * apart: 0 for success, 4 for a disclosed rate out of tolerance, 1 for a file that cannot be
 * opened and 2 for refused options or flows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_line.h"

namespace qm {
namespace {

const CalendarDate kToday{2027, 1, 1};

CommandOutcome Apr(const std::vector<std::string>& options, std::string_view input = "") {
  return RunCommand(CommandKind::Apr, options, input, kToday);
}

// 5000 advanced on 01-10-1978, 23 monthly payments of 230.00, then 280.00 on 01-10-1980: an
// APR of 10.50 %. The dates are written in each form a spreadsheet may use, beside a column
// that is passed over, after a byte-order mark, with a blank row.
std::string SpreadsheetFlows() {
  std::string csv = "\xEF\xBB\xBFNote,Amount,DATE\r\nloan,\"-$5,000.00\",01-10-1978\r\n,,\r\n";
  for (int k = 0; k < 23; ++k) {
    // month counts on from January 1978 as 1. With k = 0 it is 2, February 1978; with k = 11 it is
    // 13, which gives year 1978 + 12 / 12 = 1979 and m = 12 % 12 + 1 = 1. The last, k = 22, is
    // December 1979, a month before the final payment. Even k writes 2/10/1978, odd k 1978-03-10.
    const int month = 2 + k, year = 1978 + (month - 1) / 12, m = (month - 1) % 12 + 1;
    csv += "pay,230.00," +
           (k % 2 == 0
                ? std::to_string(m) + "/10/" + std::to_string(year)
                : std::to_string(year) + "-" + (m < 10 ? "0" : "") + std::to_string(m) + "-10") +
           "\r\n";
  }
  return csv + "last,280,1980/01/10\r\n";
}

TEST(AprCommand, ReadsTheFlowsAsSpreadsheetsWriteThemInEachFormat) {
  const std::string flows = SpreadsheetFlows();
  const CommandOutcome text = Apr({"--flows", "-"}, flows);
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("Annual percentage rate: 10.50 %\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Unit-period:            month, 12 a year\n"), std::string::npos);
  EXPECT_NE(text.out.find("Transaction:            regular\n"), std::string::npos);

  // The rate per unit-period is 10.50 % / 12 = 0.875 %, hence the 0.0087 that the expected text
  // breaks off at.
  const CommandOutcome csv = Apr({"--flows", "-", "--format", "csv"}, flows);
  EXPECT_EQ(csv.status, 0) << csv.err;
  EXPECT_TRUE(
      csv.out.starts_with("apr,unit_period,unit_periods_per_year,unit_period_rate,"
                          "exact_apr,transaction\r\n10.50,month,12,0.0087"))
      << csv.out;

  // Options are also taken in the --name=value form and the disclosed rate with a percent sign.
  // 10.4 lies 0.10 below 10.50, within the eighth of a point allowed for a regular transaction.
  const CommandOutcome json = Apr({"--flows=-", "--format=json", "--disclosed", "10.4%"}, flows);
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_TRUE(json.out.starts_with("{\"apr\":10.50,\"unit_period\":\"month\"")) << json.out;
  EXPECT_TRUE(
      json.out.ends_with(",\"transaction\":\"regular\",\"disclosed\":10.4,"
                         "\"accurate\":true}\n"))
      << json.out;
}

TEST(AprCommand, ADisclosedAprIsJudgedWithinTheToleranceOfItsKind) {
  // Two advances make the transaction irregular: a quarter of a point is allowed, not an eighth.
  const std::string twoAdvances =
      "date,amount\n2027-01-01,-500\n2027-01-15,-500\n"
      "2027-02-01,90\n2027-03-01,90\n2027-04-01,90\n2027-05-01,90\n2027-06-01,90\n"
      "2027-07-01,90\n2027-08-01,90\n2027-09-01,90\n2027-10-01,90\n2027-11-01,90\n"
      "2027-12-01,90\n2028-01-01,90\n";
  const CommandOutcome exact = Apr({"--flows", "-", "--format", "json"}, twoAdvances);
  ASSERT_EQ(exact.status, 0) << exact.err;
  EXPECT_NE(exact.out.find("\"transaction\":\"irregular: multiple advances\""), std::string::npos)
      << exact.out;
  // The 12 is the length of the searched text, quotes and colon included, so the substring starts
  // at the figure; stod stops at the comma or brace after it.
  const size_t at = exact.out.find("\"exact_apr\":") + 12;
  const double apr = std::stod(exact.out.substr(at));
  struct Case {
    std::string flows;
    double disclosed;
    int status;
  };
  // The first pair sits on either side of a quarter point: 0.24 passes, though it would fail an
  // eighth, and 0.26 does not. The second pair repays 1000 with 1060 after half a year, 6 % per
  // half-year or 12.00 % a year, so an eighth of a point ends at 12.125, between 12.12 and 12.13.
  const Case cases[] = {
      {twoAdvances, apr + 0.24, 0},
      {twoAdvances, apr - 0.26, 4},
      {"date,amount\n2027-01-01,-1000\n2027-07-01,1060\n", 12.12, 0},  // 12.00 exactly
      {"date,amount\n2027-01-01,-1000\n2027-07-01,1060\n", 12.13, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.disclosed);
    const CommandOutcome outcome =
        Apr({"--flows", "-", "--disclosed", std::to_string(c.disclosed)}, c.flows);
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    EXPECT_NE(outcome.out.find(c.status == 0 ? ": accurate (within" : ": not accurate (within"),
              std::string::npos)
        << outcome.out;
  }
}

TEST(AprCommand, AMissingFileFailsTheInputAndAMalformedOneNamesTheRow) {
  struct Case {
    std::vector<std::string> options;
    std::string flows;
    int status;
    std::string err;
  };
  // Rows are counted with the header as row 1, so the second flow is row 3. The amount 1O1 holds a
  // letter O. The expected texts are searched for within the error output, so they may be just a
  // part of the message.
  const Case cases[] = {
      {{"--flows", "/nonexistent/flows.csv"},
       "",
       1,
       "quillmaster: --flows /nonexistent/flows.csv: No such file or directory\n"},
      {{"--flows", "-"},
       "when,amount\n2027-01-01,-100\n",
       2,
       "--flows (standard input): row 1: the header needs a date and an amount column"},
      {{"--flows", "-"},
       "date,amount\n2027-01-01,-100\n2027-02-30,101\n",
       2,
       "--flows (standard input): row 3: date 2027-02-30: not a real day"},
      {{"--flows", "-"},
       "date,amount\n2027-01-01,-100\n2027-02-01,1O1\n",
       2,
       "--flows (standard input): row 3: amount 1O1: not a number"},
      {{"--flows", "-"},
       "date,amount\n2027-01-01,-100\n",
       2,
       "--flows (standard input): the flows need at least one advance"},
      {{"--format", "csv"}, "", 2, "--flows: the transaction's flows are needed"},
      {{"--flows", "-", "--rate", "5"}, "", 2, "--rate: unknown option of apr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const CommandOutcome outcome = Apr(c.options, c.flows);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_TRUE(outcome.out.empty()) << outcome.out;
    EXPECT_NE(outcome.err.find(c.err), std::string::npos) << outcome.err;
  }
}

}  // namespace
}  // namespace qm

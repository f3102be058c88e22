// The loan command's loan date: its options and their refusals, its fields in each format, a
// batch's loan_date column and a saved quote's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "support/app_fixture.h"

namespace qm {
namespace {

// A fixed day is handed to each run as today, so that what is expected doesn't move with the
// clock.
const CalendarDate kToday{1991, 3, 7};

CommandOutcome Loan(std::vector<std::string> options, std::string_view input = "") {
  return RunCommand(CommandKind::Loan, options, input, kToday);
}

// The options given follow a loan of 10000 at 12% over 5 years. A case that needs another rate or
// term spells out its whole list instead.
std::vector<std::string> With(std::vector<std::string> more) {
  std::vector<std::string> all = {"--amount", "10000", "--rate", "12", "--years", "5"};
  all.insert(all.end(), more.begin(), more.end());
  return all;
}

TEST(LoanDate, RefusalsNameTheOption) {
  struct Case {
    std::vector<std::string> options;
    std::string err;
  };
  // The last case counts on the length of the loan: 50 years of weekly payments are 2600, and 2599
  // weeks after January 9960 is past the year 10000.
  const Case cases[] = {
      {With({"--loan-date", "2027-01-01"}),
       "--first-payment: a loan made on a loan date needs the first payment's date"},
      {With({"--loan-date", "2027-01-10", "--first-payment", "2027-01-09"}),
       "--first-payment 2027-01-09: the first payment must not fall before the loan date"},
      {With({"--loan-date", "2027-02-30", "--first-payment", "2027-03-01"}),
       "--loan-date 2027-02-30: not a real day: Feb 2027 has days 1 to 28"},
      {With({"--odd-days", "prepaid"}), "--odd-days prepaid: only with --loan-date"},
      // Due on the loan date, a period of 31 days short is credited more than a month's interest.
      {With(
           {"--loan-date", "2027-02-01", "--first-payment", "2027-02-01", "--odd-days", "prepaid"}),
       "--first-payment 2027-02-01: with the odd days prepaid, the credit of so short a first "
       "period "
       "would be more than a period's interest"},
      {{"--amount", "10000", "--rate", "35", "--years", "0.5", "--frequency", "semi-annual",
        "--loan-date", "2027-02-01", "--first-payment", "2027-02-02", "--odd-days", "prepaid"},
       "--first-payment 2027-02-02: with the odd days prepaid, the credit of so short a first "
       "period "
       "would be more than a period's interest"},
      {With({"--loan-date", "2027-01-01", "--first-payment", "2027-02-01", "--odd-days", "late"}),
       "--odd-days late: the odd days are first-payment or prepaid"},
      // Without a loan date, only monthly payments have due dates, as before.
      {With({"--frequency", "weekly", "--first-payment", "2027-01-08"}),
       "--first-payment 2027-01-08: only monthly payments have due dates"},
      {{"--amount", "10000", "--rate", "12", "--years", "50", "--frequency", "weekly",
        "--loan-date", "9960-01-01", "--first-payment", "9960-01-08"},
       "--first-payment 9960-01-08: the last payment would fall after the year 9999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const CommandOutcome outcome = Loan(c.options);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    // Just the first line of the error is compared, so what follows it is left open. Without a
    // line break, find gives npos and substr takes the whole text.
    EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')), "quillmaster: " + c.err);
  }
}

TEST(LoanDate, EachFormatShowsTheLoanDateBesideTheFirstPayment) {
  // From January 1 to January 12 is 11 days, a week and 4 odd days. The figures below turn on
  // those 4 days.
  const std::vector<std::string> dated =
      With({"--frequency", "weekly", "--loan-date", "2027-01-01", "--first-payment", "2027-01-12"});
  // Runs the same dated loan in the named format, with further options last. The check is an
  // EXPECT because an ASSERT can't be used in a function that returns a value.
  auto format = [&](std::string name, std::vector<std::string> more = {}) {
    std::vector<std::string> options = dated;
    options.insert(options.end(), {"--format", name});
    options.insert(options.end(), more.begin(), more.end());
    const CommandOutcome outcome = Loan(options);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    return outcome.out;
  };
  const std::string csv = format("csv");
  EXPECT_NE(csv.find(",first_payment,loan_date,odd_days,first_payment_amount,prepaid_interest\r\n"),
            std::string::npos)
      << csv;
  // With no --odd-days given, the odd interest goes into the first payment: 64.40 against the
  // usual 51.19, and nothing is prepaid.
  EXPECT_NE(csv.find(",2027-01-12,2027-01-01,first-payment,64.40,0.00\r\n"), std::string::npos)
      << csv;
  // The dates and the odd days' handling are quoted strings, while the amounts are bare numbers
  // that keep their two decimals.
  const std::string json = format("json");
  EXPECT_NE(json.find("\"first_payment\":\"2027-01-12\",\"loan_date\":\"2027-01-01\","
                      "\"odd_days\":\"first-payment\",\"first_payment_amount\":64.40,"
                      "\"prepaid_interest\":0.00"),
            std::string::npos)
      << json;
  // The weekly payments fall on due dates, the first carrying the odd period's interest.
  const std::string schedule = format("csv", {"--schedule"});
  // After the date come payment, principal, interest and balance: 28.11 + 36.29 = 64.40, and 10000
  // - 28.11 = 9971.89. The second row is a regular week again, with interest of 9971.89 x 0.12 /
  // 52 = 23.01.
  EXPECT_NE(schedule.find("\r\n1,2027-01-12,64.40,28.11,36.29,9971.89\r\n"
                          "2,2027-01-19,51.19,28.18,23.01,9943.71\r\n"),
            std::string::npos)
      << schedule.substr(0, 300);
  const std::string text = format("text");
  // Five years of 52 weeks make 260 payments. The first and the final have lines of their own,
  // which leaves 258.
  EXPECT_NE(text.find("     First payment of                $            64.40\n"
                      "     258 payments of                 $            51.19  WEEKLY\n"),
            std::string::npos)
      << text;
  // The text and HTML quotes write dates month first, unlike the year-first dates of CSV, JSON and
  // the options.
  EXPECT_NE(text.find("     Loan date                             01-01-2027\n"
                      "     First payment due                     01-12-2027\n"),
            std::string::npos)
      << text;
  const std::string html = format("html");
  EXPECT_NE(html.find("<td>LOAN DATE</td><td class=\"figure\">01-01-2027</td>"), std::string::npos);
  EXPECT_NE(html.find("<td>FIRST PAYMENT DUE</td><td class=\"figure\">01-12-2027</td>"),
            std::string::npos);
  EXPECT_NE(html.find("<th>Due</th>"), std::string::npos);
  // Prepaid, the odd days' interest is collected at the loan date: 11 days less a week.
  const std::string prepaid = format("csv", {"--odd-days", "prepaid"});
  // The 4 odd days cost 10000 x 0.12 x 4 / 365 = 13.15, and the first payment goes back to the
  // regular 51.19.
  EXPECT_NE(prepaid.find(",2027-01-12,2027-01-01,prepaid,51.19,13.15\r\n"), std::string::npos)
      << prepaid;
}

// Of two payments, the first apart and the final, none is left between them to count.
TEST(LoanDate, TwoPaymentsHaveNoEqualPaymentsLine) {
  const CommandOutcome two =
      Loan({"--frequency", "yearly", "--amount", "10000", "--rate", "12", "--years", "2",
            "--loan-date", "2027-01-01", "--first-payment", "2027-02-15"});
  ASSERT_EQ(two.status, 0) << two.err;
  // Here the first period is short: 45 days, 320 less than a year. The first payment is credited
  // 1200 x 320 / 365 = 1052.05, and 5916.98 - 1052.05 = 4864.93.
  EXPECT_NE(two.out.find("     First payment of                $         4,864.93\n"
                         "     Final payment of                $         5,916.98\n"),
            std::string::npos)
      << two.out;
}

TEST(LoanDate, ABatchColumnAndASavedTerm) {
  // The first two rows are answered and the last two refused. The first leaves odd_days blank,
  // which means first-payment, as leaving out the option does.
  const CommandOutcome batch = Loan({"--batch"},
                                    "amount,rate,years,frequency,loan_date,first_payment,odd_days\n"
                                    "10000,12,5,weekly,2027-01-01,2027-01-12,\n"
                                    "10000,12,5,weekly,,,\n"
                                    "10000,12,5,weekly,,2027-01-12,\n"
                                    "10000,12,5,,,,prepaid\n");
  // Status 3 marks a batch with refused rows, where a single loan's refusal gives 2. The answered
  // rows are still written.
  EXPECT_EQ(batch.status, 3);
  const std::string out = batch.out;
  EXPECT_NE(out.find(",2027-01-12,2027-01-01,first-payment,64.40,0.00,\r\n"), std::string::npos)
      << out;
  // A row without a loan date leaves its fields empty.
  EXPECT_NE(out.find(",51.24,,,,,,,\r\n"), std::string::npos) << out;
  // A row's refusal is written in the output and names the column, first_payment, rather than the
  // option, --first-payment.
  EXPECT_NE(out.find("first_payment 2027-01-12: only monthly payments have due dates"),
            std::string::npos);
  EXPECT_NE(out.find("odd_days prepaid: only with a loan_date"), std::string::npos);

  // Saved and reopened as another frequency, the loan keeps its dates.
  test::TempDirectory directory;
  ASSERT_EQ(Loan(With({"--loan-date", "2027-01-01", "--first-payment", "2027-02-15", "--odd-days",
                       "prepaid", "--save", "q.json"}))
                .status,
            0);
  const CommandOutcome reopened = Loan({"--from", "q.json", "--frequency", "bi-weekly"});
  EXPECT_EQ(reopened.status, 0);
  EXPECT_EQ(reopened.err, "");
  // The whole output is compared with that of the same terms typed out, so a date or an odd-days
  // choice lost in the file would show as a difference.
  EXPECT_EQ(reopened.out, Loan(With({"--frequency", "bi-weekly", "--loan-date", "2027-01-01",
                                     "--first-payment", "2027-02-15", "--odd-days", "prepaid"}))
                              .out);
  // Two outputs that both lacked the prepaid interest would still be equal, so its line is looked
  // for by itself.
  EXPECT_NE(reopened.out.find("Odd days' interest prepaid"), std::string::npos);
}

}  // namespace
}  // namespace qm

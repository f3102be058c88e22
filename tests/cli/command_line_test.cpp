#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_output.h"

namespace qm {
namespace {

const CalendarDate kToday{1991, 3, 7};

CommandOutcome Loan(const std::vector<std::string>& options, std::string_view input = "") {
  return RunCommand(CommandKind::Loan, options, input, kToday);
}

TEST(CommandLine, BadInputExits2NamingTheOptionWithNothingOnStandardOutput) {
  struct Case {
    CommandKind kind;
    std::vector<std::string> options;
    std::string err;
  };
  const auto L = CommandKind::Loan;
  const Case cases[] = {
      {L,
       {"--amount", "10000", "--rate", "40", "--years", "5"},
       "--rate 40: the rate must be 35 or less"},
      {L, {"--amount", "10x", "--rate", "12", "--years", "5"}, "--amount 10x: not a number"},
      {L, {"--amount", "1.2.3"}, "--amount 1.2.3: not a number"},
      {L, {"--rate", "12", "--payment", "100"}, "--years: too many unknowns"},
      {L,
       {"--amount", "10000", "--rate", "12", "--years", "60"},
       "--years 60: the term must be from 0.0192 to 50 years"},
      {L,
       {"--amount", "10000", "--points", "36", "--rate", "12", "--years", "5"},
       "--points 36: the points must be from 0 to 35"},
      {L,
       {"--amount", "10000", "--rate", "12", "--years", "5", "--balloon", "20000"},
       "--balloon 20000: the balloon must not be more than the amount financed"},
      {L,
       {"--amount", "10000", "--years", "5", "--payment", "100"},
       "--payment 100: the minimum payment is $166.67"},
      {L, {"--amount", "10000", "--rate", "12", "--years"}, "--years: a value is needed"},
      {L, {"--amount", "10000", "--colour", "red"}, "--colour: unknown option of loan"},
      {L, {"--amount", "1", "--amount", "2"}, "--amount: given twice"},
      {L, {"--frequency", "daily"}, "--frequency daily: the frequency is monthly"},
      {L, {"--format", "xml"}, "--format xml: the format is text, csv or json"},
      {L, {"--batch", "--amount", "5"}, "--amount: not with --batch"},
      {L, {"--batch", "--format", "text"}, "--format text: a batch is written as csv or json"},
      {L,
       {"--amount", "1000", "--rate", "5", "--years", "1", "--schedule", "--payoff", "2"},
       "--payoff 2: not with --schedule"},
      {L,
       {"--amount", "1000", "--rate", "5", "--years", "1", "--payoff", "13"},
       "--payoff 13: the payment number must be from 1 to 12"},
      {L,
       {"--frequency", "yearly", "--amount", "1000", "--rate", "5", "--years", "3", "--payoff",
        "1"},
       "--payoff 1: yearly payments have no payoff table"},
      {L,
       {"--amount", "1000", "--rate", "5", "--years", "1", "--first-payment", "13-01-1991"},
       "--first-payment 13-01-1991: the date must be a real MM-DD-YYYY"},
      {L,
       {"--amount", "1000", "--rate", "5", "--years", "50", "--first-payment", "01-01-9990"},
       "--first-payment 01-01-9990: the last payment would fall after the year 9999"},
      {L,
       {"--amount", "100000000000", "--rate", "5", "--years", "1"},
       "--amount 100000000000: the figure must be at most 99999999999.99"},
      {L, {"stray"}, "stray: unexpected argument"},
      {CommandKind::Depreciation, {"--price", "1000"}, "--life: the life is needed"},
      {CommandKind::Depreciation,
       {"--price", "0", "--life", "5"},
       "--price 0: the price must be more than 0"},
      {CommandKind::Depreciation,
       {"--price", "10", "--life", "10000"},
       "--life 10000: the life must be from 1 to 9999 periods"},
      {CommandKind::Depreciation, {"--rate", "5"}, "--rate: unknown option of depreciation"},
      {CommandKind::Compare,
       {"--amount", "1000", "--rate", "0", "--years", "5"},
       "--rate 0: the rate must be more than 0 and 35 or less"},
      {CommandKind::Compare, {"--amount", "1000", "--rate", "5"}, "--years: the term is needed"},
      {CommandKind::Compare,
       {"--amount", "9000000", "--rate", "20", "--years", "1"},
       "--amount 9000000: the payments would be too large to display"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const CommandOutcome outcome = RunCommand(c.kind, c.options, "", kToday);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_TRUE(outcome.err.starts_with("quillmaster: " + c.err)) << outcome.err;
    EXPECT_TRUE(outcome.err.ends_with("\n"));
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1);
  }
}

TEST(CommandLine, TextIsTheReportsSummaryAndSchedule) {
  const CommandOutcome summary = Loan({"--amount", "10000", "--rate", "12", "--years", "5"});
  EXPECT_EQ(summary.status, 0);
  EXPECT_EQ(summary.err, "");
  EXPECT_EQ(summary.out,
            "     Net to Borrower                 $        10,000.00\n"
            "     Sum of loan fees                $             0.00\n"
            "     Total amount financed           $        10,000.00\n"
            "     Interest rate                   %            12.00\n"
            "     Finance charges                 $         3,346.76\n"
            "     Total of payments               $        13,346.76\n"
            "     Annual percentage rate (APR)    %            11.99\n"
            "     Number of payments                              60\n"
            "     59 payments of                  $           222.44  MONTHLY\n"
            "     Final payment of                $           222.80\n");
  const CommandOutcome scheduled = Loan({"--amount", "1000", "--rate", "12", "--years", "1",
                                         "--schedule", "--first-payment", "11-30-1991"});
  EXPECT_NE(scheduled.out.find("\n\nAMORTIZATION SCHEDULE"), std::string::npos);
  EXPECT_NE(scheduled.out.find(
                "     2      Dec 30, 1991             79.64             9.21           841.51\n"),
            std::string::npos)
      << scheduled.out;
  EXPECT_NE(scheduled.out.find("Interest paid during calendar year 1991"), std::string::npos);
  EXPECT_NE(scheduled.out.find("    12      Oct 30, 1992 "), std::string::npos);
  EXPECT_EQ(scheduled.out.find('\f'), std::string::npos);
}

TEST(CommandLine, CsvAndJsonOfALoan) {
  const CommandOutcome csv =
      Loan({"--amount", "1000", "--rate", "12", "--years", "0.25", "--schedule", "--format", "csv",
            "--first-payment", "01-31-1992"});
  EXPECT_EQ(csv.out,
            "payment,due_date,principal,interest,balance\n"
            "1,1992-01-31,330.02,10.00,669.98\n"
            "2,1992-02-29,333.32,6.70,336.66\n"
            "3,1992-03-31,336.65,3.37,0.01\n");
  const CommandOutcome weekly = Loan({"--frequency", "weekly", "--amount", "100", "--rate", "5",
                                      "--years", "0.04", "--schedule", "--format", "csv"});
  EXPECT_TRUE(weekly.out.find("\n1,,") != std::string::npos) << weekly.out;

  const CommandOutcome json = Loan({"--amount", ".5e", "--rate", "12", "--years", "5"});
  EXPECT_EQ(json.status, 2);
  const CommandOutcome differs = Loan({"--amount", "010000", "--rate", "12.", "--years", "5",
                                       "--payment", "250", "--format", "json"});
  EXPECT_EQ(differs.status, 0);
  EXPECT_EQ(differs.err,
            "quillmaster: --payment 250: the actual MONTHLY payments will be $222.44\n");
  EXPECT_TRUE(differs.out.starts_with(
      "{\"frequency\":\"monthly\",\"inputs\":{\"amount\":10000,\"points\":null,\"fees\":null,"
      "\"rate\":12,\"years\":5,\"balloon\":null,\"payment\":250},\"solved\":\"payment\","
      "\"net_amount\":10000.00,\"loan_fees\":0.00,\"amount_financed\":10000.00,\"rate\":12.00,"
      "\"finance_charges\":3346.76,\"total_of_payments\":13346.76,\"apr\":11.99,"
      "\"apr_over\":false,\"payment_count\":60,\"payment\":222.44,"
      "\"actual_payment_differs\":true,\"equal_payments\":59,\"final_payment\":222.80,"
      "\"balloon_payment\":null,\"first_payment\":\"1991-03-07\"}"))
      << differs.out;
}

TEST(CommandLine, PayoffDepreciationAndComparison) {
  const CommandOutcome payoff = Loan(
      {"--amount", "1000", "--rate", "12", "--years", "1", "--payoff", "1", "--format", "csv"});
  EXPECT_TRUE(payoff.out.starts_with("day,payoff_amount\n1,1000.00\n2,1000.33\n")) << payoff.out;
  EXPECT_EQ(std::count(payoff.out.begin(), payoff.out.end(), '\n'), 1 + 31);

  const CommandOutcome depreciation = RunCommand(
      CommandKind::Depreciation,
      {"--price", "1000", "--life", "4", "--scrap", "200", "--format", "csv"}, "", kToday);
  EXPECT_EQ(depreciation.out,
            "period,straight_line,sum_of_digits\n1,200.00,320.00\n2,200.00,240.00\n"
            "3,200.00,160.00\n4,200.00,80.00\n");

  const CommandOutcome compare = RunCommand(
      CommandKind::Compare,
      {"--amount", "10000", "--rate", "12", "--years", "5", "--format", "csv"}, "", kToday);
  EXPECT_EQ(std::count(compare.out.begin(), compare.out.end(), '\n'), 1 + 16 * 7);
  // Row 7, the middle column: the entered loan.
  EXPECT_NE(compare.out.find("\n12.00,10000.00,222.44\n"), std::string::npos) << compare.out;
  EXPECT_TRUE(compare.out.starts_with("rate,amount,payment\n10.25,8500.00,"));
}

TEST(CommandLine, BatchKeepsEveryRowAndSaysWhichFailed) {
  const std::string longRow = "1" + std::string(1 << 20, '0') + ",12,5\n";
  const CommandOutcome batch = RunLoanBatch(
      "rate,amount,years,payment\r\n"
      "12,10000,5,\r\n"
      "40,10000,5,\n"
      "12,,5,222.44\n"
      "12,10000,5,1,2\n"
      "\"1\"2,10000,5,\n"
      "12,\"10,000\",5,\n" +
          longRow + "12,10000,5,",
      OutputFormat::Csv);
  EXPECT_EQ(batch.status, 0);
  const std::string empty(15, ',');
  EXPECT_EQ(batch.out,
            "frequency,solved,net_amount,loan_fees,amount_financed,rate,finance_charges,"
            "total_of_payments,apr,apr_over,payment_count,payment,equal_payments,final_payment,"
            "balloon_payment,error\n"
            "monthly,payment,10000.00,0.00,10000.00,12.00,3346.76,13346.76,11.99,false,60,222.44,"
            "59,222.80,,\n" +
                empty + "rate 40: the rate must be 35 or less\n" +
                "monthly,amount,9999.80,0.00,9999.80,12.00,3346.66,13346.46,12.00,false,60,222.44,"
                "59,222.50,,\n" +
                empty + "the row has 5 fields and the header 4\n" + empty +
                "a quoted field is followed by more than a comma\n" + empty +
                "\"amount 10,000: not a number\"\n" + empty +
                "the row is longer than 4096 bytes\n"
                "monthly,payment,10000.00,0.00,10000.00,12.00,3346.76,13346.76,11.99,false,60,"
                "222.44,59,222.80,,\n");

  const CommandOutcome json = RunLoanBatch(
      "frequency,amount,rate,years\nweekly,1000,5,1\n,1000,99,1\n", OutputFormat::Json);
  EXPECT_TRUE(json.out.starts_with("[\n{\"frequency\":\"weekly\""));
  EXPECT_TRUE(json.out.ends_with(",\n{\"error\":\"rate 99: the rate must be 35 or less\"}\n]\n"));

  for (const char* input :
       {"", "amount,rate,years\n", "amount,colour\n1,2\n", "amount,amount\n1,2\n"}) {
    SCOPED_TRACE(input);
    const CommandOutcome refused = RunLoanBatch(input, OutputFormat::Csv);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_TRUE(refused.err.starts_with("quillmaster: --batch: ")) << refused.err;
  }
}

TEST(CommandLine, MoneyAndFields) {
  EXPECT_EQ(MoneyText(0.0), "0.00");
  EXPECT_EQ(MoneyText(0.005), "0.01");
  EXPECT_EQ(MoneyText(-0.25), "-0.25");
  EXPECT_EQ(MoneyText(1234567.125), "1234567.13");
  EXPECT_EQ(MoneyText(99999999999.99), "99999999999.99");
  std::string field;
  AppendCsvField(field, "a \"b\", c");
  EXPECT_EQ(field, "\"a \"\"b\"\", c\"");
  std::string json;
  AppendJsonString(json, "a\"\\\n\x01");
  EXPECT_EQ(json, "\"a\\\"\\\\\\n\\u0001\"");
}

}  // namespace
}  // namespace qm

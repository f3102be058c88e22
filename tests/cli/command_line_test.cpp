/*
 * Drives the command line in process, giving RunCommand a command kind, option strings, standard
 * input as text and a fixed date, then checking the status, standard output and standard error it
 * returns. ParseCommandLine is tested apart from that, as the step that picks the action and hands
 * on the remaining options. Most tests walk a table of cases, and expected figures are written out
 * to the cent, so a change in rounding, column order or wording shows up as a failure. The last
 * tests tie the exit statuses, the option table, the batch columns and the help text to one
 * another. The tests share constants and small helpers but no changing state, so they can run in
 * any order.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <string>
#include <vector>

#include "cli/command_output.h"
#include "cli/exit_status.h"
#include "cli/help_text.h"
#include "finance/comparison.h"
#include "finance/depreciation.h"
#include "finance/loan_terms.h"
#include "report/report_description.h"

namespace qm {
namespace {

// Passed in place of the clock so that results do not depend on the day of the run. It shows in
// the output: a monthly loan without --first-payment has its first payment on 1991-03-07.
const CalendarDate kToday{1991, 3, 7};

// Shortens the many loan cases. The input stays empty because a single loan takes its figures from
// the options; the batch tests call RunCommand themselves and pass their rows.
CommandOutcome Loan(const std::vector<std::string>& options, std::string_view input = "") {
  return RunCommand(CommandKind::Loan, options, input, kToday);
}

// Runs each wrong set of options through the whole command and holds it to one contract: status 2,
// nothing on standard output, and a single line on standard error that starts with the option as
// it was typed.
TEST(CommandLine, BadInputExits2NamingTheOptionWithNothingOnStandardOutput) {
  // err is the start of the message after the program's name, not all of it. Entries may therefore
  // stop early, as "--frequency daily: the frequency is monthly" does before the rest of the list.
  struct Case {
    CommandKind kind;
    std::vector<std::string> options;
    std::string err;
  };
  const auto L = CommandKind::Loan;
  // Limits that depend on the loan follow from its other figures. 5 years of monthly payments are
  // 60, so --extra-at 61=5 and --extra-from 99 name payments that do not exist. 10000 spread over
  // those 60 gives the minimum payment of 166.67. In the last comparison the first cell is 85 % of
  // 3000000000, that is 2550000000, and its payment at 10.25 % is the 224482116.23 in the message.
  // A badly written figure is reported before missing options are: --amount 1.2.3 alone gives "not
  // a number".
  const Case cases[] = {
      {L,
       {"--amount", "10000", "--rate", "40", "--years", "5"},
       "--rate 40: the rate must be 35 or less"},
      {L, {"--amount", "10x", "--rate", "12", "--years", "5"}, "--amount 10x: not a number"},
      {L, {"--amount", "1.2.3"}, "--amount 1.2.3: not a number"},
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
      // The screen's picture would show "%934,824,768.01": a message has the plain figure.
      {L,
       {"--frequency", "yearly", "--amount", "7166017796.68", "--rate", "27", "--payment", "1"},
       "--payment 1: the minimum payment is $1934824768.01"},
      {L,
       {"--amount", "1000", "--years", "1", "--payment", "5000"},
       "--payment 5000: the maximum payment is $197.76"},
      {L, {"--amount", "10000", "--rate", "12", "--years"}, "--years: a value is needed"},
      {L, {"--amount", "10000", "--colour", "red"}, "--colour: unknown option of loan"},
      {L, {"--ammount", "5"}, "--ammount: unknown option of loan (did you mean --amount?)"},
      {L, {"--amount", "1", "--amount", "2"}, "--amount: given twice"},
      {L, {"--frequency", "daily"}, "--frequency daily: the frequency is monthly"},
      {L, {"--format", "xml"}, "--format xml: the format is text, csv, json or html"},
      {L,
       {"--amount", "10000", "--rate", "12", "--years", "5", "--extra", "-1"},
       "--extra -1: an extra payment must not be negative"},
      {L,
       {"--amount", "10000", "--rate", "12", "--years", "5", "--extra-at", "61=5"},
       "--extra-at 61=5: the loan has no payment 61: its payments are numbered 1 to 60"},
      {L,
       {"--amount", "10000", "--rate", "12", "--years", "5", "--extra", "5", "--extra-from", "99"},
       "--extra-from 99: the loan has no payment 99: its payments are numbered 1 to 60"},
      // An extra beyond the largest amount is refused, never paid as 0 or ignored.
      {L,
       {"--amount", "10000", "--rate", "12", "--years", "5", "--extra", "100000000000"},
       "--extra 100000000000: an extra payment must be at most 99999999999.99"},
      {L,
       {"--amount", "10000", "--rate", "12", "--years", "5", "--extra",
        "12345678901234567890123456789012"},
       "--extra 12345678901234567890123456789012: an extra payment must be at most "
       "99999999999.99"},
      {L,
       {"--amount", "10000", "--rate", "12", "--years", "5", "--extra", "100000000000",
        "--extra-from", "3"},
       "--extra 100000000000: an extra payment must be at most 99999999999.99"},
      {L,
       {"--amount", "10000", "--rate", "12", "--years", "5", "--extra-at", "3=100000000000"},
       "--extra-at 3=100000000000: the extra payment 100000000000 must be at most "
       "99999999999.99"},
      {L,
       {"--amount", "10000", "--rate", "12", "--years", "5", "--company", "x.cfg"},
       "--company x.cfg: only with --format html"},
      {L, {"--batch", "--format", "html"}, "--format html: a batch is written as csv or json"},
      {CommandKind::Depreciation,
       {"--price", "100", "--life", "5", "--format", "html"},
       "--format html: the format is text, csv or json"},
      {L, {"--batch", "--amount", "5"}, "--amount: not with --batch"},
      {L, {"--batch", "--format", "text"}, "--format text: a batch is written as csv or json"},
      {L, {"--amount", "5", "--jobs", "2"}, "--jobs 2: only with --batch"},
      {L, {"--batch", "--jobs", "0"}, "--jobs 0: the jobs must be a whole number from 1"},
      {L, {"--batch", "--jobs", "x"}, "--jobs x: the jobs must be a whole number from 1"},
      {L, {"--batch", "a.csv", "b.csv"}, "b.csv: unexpected argument"},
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
       "--first-payment 13-01-1991: not a real day: there is no month 13"},
      {L,
       {"--amount", "1000", "--rate", "5", "--years", "1", "--first-payment", "02-31-2025"},
       "--first-payment 02-31-2025: not a real day: Feb 2025 has days 1 to 28"},
      {L,
       {"--amount", "1000", "--rate", "5", "--years", "1", "--first-payment", "2025-02-29"},
       "--first-payment 2025-02-29: not a real day: Feb 2025 has days 1 to 28"},
      {L,
       {"--amount", "1000", "--rate", "5", "--years", "1", "--first-payment", "2025.01.31"},
       "--first-payment 2025.01.31: not a date in a known form"},
      {L,
       {"--amount", "1000", "--rate", "5", "--years", "50", "--first-payment", "01-01-9990"},
       "--first-payment 01-01-9990: the last payment would fall after the year 9999"},
      {L,
       {"--amount", "100000000000", "--rate", "5", "--years", "1"},
       "--amount 100000000000: the figure must be at most 99999999999.99"},
      {L, {"stray"}, "stray: unexpected argument"},
      {L, {"--amount", "5", "--", "--rate"}, "--rate: unexpected argument"},
      // No control byte of the input reaches the message raw.
      {L, {"--amount", "1\x1b[31m"}, "--amount 1\\x1b[31m: not a number"},
      {L, {"--\x07"}, "--\\x07: unknown option of loan"},
      {CommandKind::Depreciation, {"--price", "1000"}, "--life: the life is needed"},
      {CommandKind::Depreciation,
       {"--price", "0", "--life", "5"},
       "--price 0: the price must be more than 0"},
      {CommandKind::Depreciation,
       {"--price", "10", "--life", "10000"},
       "--life 10000: the life must be from 1 to 9999 periods"},
      {CommandKind::Depreciation, {"--rate", "5"}, "--rate: unknown option of depreciation"},
      // The report's fields hold 35 characters, counted once the blanks around them are gone.
      {CommandKind::Depreciation,
       {"--price", "10", "--life", "1", "--equipment", std::string(36, 'E')},
       "--equipment " + std::string(36, 'E') +
           ": the equipment's name must be at most 35 characters (it has 36)"},
      {CommandKind::Depreciation,
       {"--price", "10", "--life", "1", "--serial", "  " + std::string(36, '7')},
       "--serial   " + std::string(36, '7') +
           ": the serial number must be at most 35 characters (it has 36)"},
      {L, {"--equipment", "Forklift"}, "--equipment: unknown option of loan"},
      {CommandKind::Compare,
       {"--amount", "1000", "--rate", "0", "--years", "5"},
       "--rate 0: the rate must be more than 0 and 35 or less"},
      {CommandKind::Compare, {"--amount", "1000", "--rate", "5"}, "--years: the term is needed"},
      {CommandKind::Compare,
       {"--amount", "9000000", "--rate", "20", "--years", "1"},
       "--amount 9000000: the payments would be too large to display (the grid shows payments "
       "below 100000.00): "},
      // Payments of 10^8 and more overflow the cells' picture: refused, never shown as 0.
      {CommandKind::Compare,
       {"--amount", "3000000000", "--rate", "12", "--years", "1"},
       "--amount 3000000000: the payments would be too large to display (the grid shows "
       "payments below 100000.00): 224482116.23 at 10.25 %"},
  };
  for (const Case& c : cases) {
    // All cases share the checks below, so the expected message is put in the trace to tell which
    // one failed.
    SCOPED_TRACE(c.err);
    const CommandOutcome outcome = RunCommand(c.kind, c.options, "", kToday);
    EXPECT_EQ(outcome.status, 2);
    // A refused command leaves standard output empty, so a program reading the CSV or JSON does
    // not take part of an answer for a result.
    EXPECT_EQ(outcome.out, "");
    EXPECT_TRUE(outcome.err.starts_with("quillmaster: " + c.err)) << outcome.err;
    EXPECT_TRUE(outcome.err.ends_with("\n"));
    // The first line break must also be the last character, which makes the message exactly one
    // line. With an empty err both sides would be the largest size_t and agree; the check of the
    // message's start rules that out.
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1);
  }
}

// Checks only the choice of what to do, before a command looks at its own options. Nothing is run
// here, so a case may carry options that the command itself would go on to refuse.
TEST(CommandLine, TheArgumentsChooseTheScreensTheHelpOrACommand) {
  using Action = CommandLine::Action;
  // kind is empty unless a command was named, and it is compared as an optional, so a stray kind
  // on Screens or Version fails too. refusal is the start of the expected text.
  struct Case {
    std::vector<std::string> arguments;
    Action action;
    std::optional<CommandKind> kind;
    std::string refusal;
  };
  // The order of arguments decides. Before a command's name, --help wins even after an unknown -x,
  // and --version wins over a later "loan". After the name, options belong to the command, so
  // "loan --version" is still the loan command. A "--" ends the program's own options, so the -h
  // behind it is read as a command's name and refused. /M and /B are taken in either case, and
  // also inside a longer argument such as "x/bY".
  const Case cases[] = {
      {{}, Action::Screens, std::nullopt, ""},
      {{"/M"}, Action::Screens, std::nullopt, ""},
      {{"x/bY", "/m"}, Action::Screens, std::nullopt, ""},
      {{"-h"}, Action::Help, std::nullopt, ""},
      {{"/M", "--help"}, Action::Help, std::nullopt, ""},
      {{"-x", "--help"}, Action::Help, std::nullopt, ""},
      {{"-V"}, Action::Version, std::nullopt, ""},
      {{"--version", "loan"}, Action::Version, std::nullopt, ""},
      {{"help"}, Action::Help, std::nullopt, ""},
      {{"help", "compare"}, Action::Help, CommandKind::Compare, ""},
      {{"loan", "--amount", "5"}, Action::Command, CommandKind::Loan, ""},
      {{"/M", "depreciation"}, Action::Command, CommandKind::Depreciation, ""},
      {{"--", "compare", "--help"}, Action::Command, CommandKind::Compare, ""},
      {{"loan", "--version"}, Action::Command, CommandKind::Loan, ""},
      {{"lona", "--amount", "5"},
       Action::Refuse,
       std::nullopt,
       "lona: no such command (did you mean loan?): the commands are loan, depreciation, compare, "
       "apr "
       "and help"},
      {{"comapre"},
       Action::Refuse,
       std::nullopt,
       "comapre: no such command (did you mean compare?)"},
      {{"xyzzy"}, Action::Refuse, std::nullopt, "xyzzy: no such command: the commands are"},
      {{"--verison"},
       Action::Refuse,
       std::nullopt,
       "--verison: unknown option (did you mean --version?): the options are /M, /B"},
      {{"-x"}, Action::Refuse, std::nullopt, "-x: unknown option: the options are"},
      {{"--", "-h"}, Action::Refuse, std::nullopt, "-h: no such command"},
      {{"help", "lona"},
       Action::Refuse,
       std::nullopt,
       "lona: no such command (did you mean loan?)"},
      {{"help", "loan", "x"}, Action::Refuse, CommandKind::Loan, "x: unexpected argument"},
      {{"\x1b]0;x\x07"}, Action::Refuse, std::nullopt, "\\x1b]0;x\\x07: no such command"},
  };
  for (const Case& c : cases) {
    std::string trace;
    // The brackets keep the boundaries between arguments visible, so one argument holding a blank
    // looks different from two arguments.
    for (const std::string& a : c.arguments) trace += "[" + a + "]";
    SCOPED_TRACE(trace);
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.kind, c.kind);
    EXPECT_TRUE(line.refusal.starts_with(c.refusal)) << line.refusal;
  }
  // The switch and the command's name are used up here. What is left is exactly the option list
  // that RunCommand expects, in the order it was typed.
  const CommandLine command = ParseCommandLine({"/B", "loan", "--rate", "5"});
  EXPECT_EQ(command.options, (std::vector<std::string>{"--rate", "5"}));
}

// Compares the text form with the report's layout down to the blanks, so a changed column width or
// label fails here.
TEST(CommandLine, TextIsTheReportsSummaryAndSchedule) {
  // The figures check one another: 59 payments of 222.44 are 13123.96, the final 222.80 brings
  // that to 13346.76, and taking off the 10000.00 borrowed leaves finance charges of 3346.76.
  const CommandOutcome summary = Loan({"--amount", "10000", "--rate", "12", "--years", "5"});
  EXPECT_EQ(summary.status, 0);
  EXPECT_EQ(summary.err, "");
  // The disclosure box, then the report's summary as printed.
  EXPECT_TRUE(summary.out.starts_with("+------------------+")) << summary.out;
  // No first payment was given, so the dates count from kToday: payment 60 falls 59 months after
  // 03-07-1991, on 02-07-1996.
  EXPECT_NE(summary.out.find("\n59 monthly payments of $222.44 from 03-07-1991, then $222.80 on "
                             "02-07-1996\n\n     Net to Borrower"),
            std::string::npos)
      << summary.out;
  // The first blank line divides the disclosure from the summary, so a blank line added inside the
  // disclosure would break this cut. Comparing the whole rest also proves that no schedule follows
  // when --schedule is not given.
  EXPECT_EQ(summary.out.substr(summary.out.find("\n\n") + 2),
            "     Net to Borrower                 $        10,000.00\n"
            "     Sum of loan fees                $             0.00\n"
            "     Total amount financed           $        10,000.00\n"
            "     Interest rate                   %            12.00\n"
            "     Finance charges                 $         3,346.76\n"
            "     Total of payments               $        13,346.76\n"
            "     Annual percentage rate (APR)    %            12.00\n"
            "     Number of payments                              60\n"
            "     59 payments of                  $           222.44  MONTHLY\n"
            "     Final payment of                $           222.80\n");
  // Row 2 can be followed by hand. The payment is 88.85; after row 1, with 10.00 of interest,
  // 921.15 is owed. One percent of that is 9.21, which leaves 79.64 for principal and a balance of
  // 841.51.
  const CommandOutcome scheduled = Loan({"--amount", "1000", "--rate", "12", "--years", "1",
                                         "--schedule", "--first-payment", "11-30-1991"});
  EXPECT_NE(scheduled.out.find("\n\nAMORTIZATION SCHEDULE"), std::string::npos);
  EXPECT_NE(scheduled.out.find(
                "     2      Dec 30, 1991             79.64             9.21           841.51\n"),
            std::string::npos)
      << scheduled.out;
  EXPECT_NE(scheduled.out.find("Interest paid during calendar year 1991"), std::string::npos);
  // Twelve monthly payments starting on Nov 30, 1991 end eleven months later, in the next calendar
  // year, so this loan also crosses the point where a year's interest is totalled.
  EXPECT_NE(scheduled.out.find("    12      Oct 30, 1992 "), std::string::npos);
  // The schedule goes to standard output without form feeds, as running text rather than separate
  // pages.
  EXPECT_EQ(scheduled.out.find('\f'), std::string::npos);
  // An ISO date is the same first payment.
  EXPECT_EQ(Loan({"--amount", "1000", "--rate", "12", "--years", "1", "--schedule",
                  "--first-payment", "1991-11-30"})
                .out,
            scheduled.out);
}

// Pins the machine-readable forms byte for byte: column names, their order, empty cells and nulls.
// Programs that read them rely on these, so a renamed or moved column has to be changed here on
// purpose.
TEST(CommandLine, CsvAndJsonOfALoan) {
  // CRLF line ends; each row carries its payment, and the last one is the final payment, which
  // leaves nothing owing.
  const CommandOutcome csv =
      Loan({"--amount", "1000", "--rate", "12", "--years", "0.25", "--schedule", "--format", "csv",
            "--first-payment", "01-31-1992"});
  // 0.25 years are 3 monthly payments at 1 % a period. Interest is 10.00, then 6.70 on 669.98,
  // then 3.37 on 336.66, and the last payment is 336.66 + 3.37 = 340.03, one cent above the
  // others. The due dates keep the first payment's day: the 31st becomes Feb 29 in a leap year and
  // is the 31st again in March, so each date must come from the first one, not from the one
  // before.
  EXPECT_EQ(csv.out,
            "number,due_date,payment,principal,interest,balance\r\n"
            "1,1992-01-31,340.02,330.02,10.00,669.98\r\n"
            "2,1992-02-29,340.02,333.32,6.70,336.66\r\n"
            "3,1992-03-31,340.03,336.66,3.37,0.00\r\n");
  const CommandOutcome weekly = Loan({"--frequency", "weekly", "--amount", "100", "--rate", "5",
                                      "--years", "0.04", "--schedule", "--format", "csv"});
  // The two commas in a row are an empty due_date: this weekly schedule has no first payment given
  // and does not fall back on today's date, as the monthly summary below does.
  EXPECT_TRUE(weekly.out.find("\r\n1,,") != std::string::npos) << weekly.out;

  const CommandOutcome summary =
      Loan({"--amount", "10000", "--rate", "12", "--years", "5", "--format", "csv"});
  // periodic_rate is the single-precision number nearest to 0.01, written out with all its digits,
  // so that a reader can repeat the schedule's arithmetic exactly. The empty cell before the date
  // is the balloon that this loan does not have.
  EXPECT_EQ(summary.out,
            "frequency,solved,net_amount,loan_fees,amount_financed,rate,periodic_rate,"
            "finance_charges,total_of_payments,apr,apr_over,payment_count,payment,"
            "actual_payment_differs,equal_payments,final_payment,balloon_payment,first_payment\r\n"
            "monthly,payment,10000.00,0.00,10000.00,12.00,0.009999999776482582,3346.76,13346.76,"
            "12.00,false,60,222.44,false,59,222.80,,1991-03-07\r\n");

  // The JSON carries the figures as typed and the rate the schedule runs at in full; its keys
  // are the CSV's names.
  const CommandOutcome differs = Loan({"--amount", "010000", "--rate", "12.", "--years", "5",
                                       "--payment", "250", "--format", "json"});
  // Amount, rate, years and payment are all given, one more than needed. The payment is solved
  // from the other three and the typed 250 is merely compared with it. The difference is a note,
  // not a failure: the status stays 0, and the note goes to standard error so that the JSON on
  // standard output stays whole.
  EXPECT_EQ(differs.status, 0);
  EXPECT_EQ(differs.err,
            "quillmaster: --payment 250: the actual MONTHLY payments will be $222.44\n");
  // Typed figures are made into valid JSON numbers: 010000 loses its leading zero and "12." its
  // point, since JSON allows neither. Options left out are null rather than 0, which would read as
  // a figure that was given.
  EXPECT_EQ(
      differs.out,
      "{\"frequency\":\"monthly\",\"inputs\":{\"amount\":10000,\"points\":null,\"fees\":null,"
      "\"rate\":12,\"years\":5,\"balloon\":null,\"payment\":250},\"solved\":\"payment\","
      "\"net_amount\":10000.00,\"loan_fees\":0.00,\"amount_financed\":10000.00,"
      "\"rate\":12.00,\"periodic_rate\":0.009999999776482582,\"finance_charges\":3346.76,"
      "\"total_of_payments\":13346.76,\"apr\":12.00,\"apr_over\":false,\"payment_count\":60,"
      "\"payment\":222.44,\"actual_payment_differs\":true,\"equal_payments\":59,"
      "\"final_payment\":222.80,\"balloon_payment\":null,\"first_payment\":\"1991-03-07\"}\n");
  // 222.44 is a payment already rounded to the cent, so the rate solved from it lies slightly
  // below 12 %. Twelve periods of 0.00999926 give about 11.9991, and the display cuts this to
  // 11.99 where rounding would show 12.00.
  const CommandOutcome solvedRate =
      Loan({"--amount", "10000", "--years", "5", "--payment", "222.44", "--format", "json"});
  EXPECT_NE(solvedRate.out.find("\"rate\":11.99,\"periodic_rate\":0.00999926"), std::string::npos)
      << solvedRate.out;
  const CommandOutcome jsonSchedule =
      Loan({"--amount", "1000", "--rate", "12", "--years", "0.25", "--schedule", "--format", "json",
            "--first-payment", "01-31-1992"});
  // The rows sit in the same object as the summary, under one more key, so the output remains a
  // single JSON value.
  EXPECT_NE(jsonSchedule.out.find(
                ",\"schedule\":[{\"number\":1,\"due_date\":\"1992-01-31\",\"payment\":340.02,"
                "\"principal\":330.02,\"interest\":10.00,\"balance\":669.98},"),
            std::string::npos)
      << jsonSchedule.out;
  EXPECT_TRUE(jsonSchedule.out.ends_with(
      "{\"number\":3,\"due_date\":\"1992-03-31\",\"payment\":340.03,\"principal\":336.66,"
      "\"interest\":3.37,\"balance\":0.00}]}\n"));
}

// At a rate of 0 the usual payment formula divides by zero, so this covers each figure that can be
// solved with a zero rate: the payment, the amount and the term.
TEST(CommandLine, AZeroRateIsAnInterestFreeLoan) {
  const CommandOutcome even = Loan({"--amount", "1200", "--rate", "0", "--years", "1", "--schedule",
                                    "--format", "csv", "--first-payment", "01-31-1992"});
  ASSERT_EQ(even.status, 0) << even.err;
  EXPECT_TRUE(
      even.out.starts_with("number,due_date,payment,principal,interest,balance\r\n"
                           "1,1992-01-31,100.00,100.00,0.00,1100.00\r\n"));
  EXPECT_TRUE(even.out.ends_with("12,1992-12-31,100.00,100.00,0.00,0.00\r\n"));
  // summary leaves out the row's first cell, the frequency, which is added where the cases are
  // checked.
  struct Case {
    std::vector<std::string> options;
    std::string summary;  // from the solved figure to the payment
  };
  // The payment is the amount financed shared out evenly, and the last one takes up the rounding.
  // 1000 over 12 is 83.33; eleven of those make 916.63, so the final payment is 83.37. With 50 of
  // fees, 1250 over 12 gives 104.17, and although the rate is 0 the APR is 7.60, because the
  // borrower receives just 1200. A term is solved by division: 1000 at 250 a payment is 4
  // payments.
  const Case cases[] = {
      {{"--amount", "1200", "--rate", "0", "--years", "1"},
       "payment,1200.00,0.00,1200.00,0.00,0,0.00,1200.00,0.00,false,12,100.00"},
      {{"--amount", "1000", "--rate", "0", "--years", "1"},
       "payment,1000.00,0.00,1000.00,0.00,0,0.00,1000.00,0.00,false,12,83.33,false,11,83.37"},
      // Fees make the APR the actuarial rate of the payments on the net amount.
      {{"--amount", "1200", "--fees", "50", "--rate", "0", "--years", "1"},
       "payment,1200.00,50.00,1250.00,0.00,0,0.00,1250.00,7.60,false,12,104.17"},
      {{"--rate", "0", "--years", "1", "--payment", "100"},
       "amount,1200.00,0.00,1200.00,0.00,0,0.00,1200.00,0.00,false,12,100.00"},
      {{"--amount", "1000", "--rate", "0", "--payment", "250"},
       "term,1000.00,0.00,1000.00,0.00,0,0.00,1000.00,0.00,false,4,250.00"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> options = c.options;
    options.insert(options.end(), {"--format", "csv"});
    const CommandOutcome outcome = Loan(options);
    SCOPED_TRACE(c.summary);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // The line break and "monthly," tie the match to the start of the data row, and the closing
    // comma to the end of a cell, so 100.00 cannot match a longer figure.
    EXPECT_NE(outcome.out.find("\r\nmonthly," + c.summary + ","), std::string::npos) << outcome.out;
  }
  // Left out, the rate is still the one to solve.
  EXPECT_NE(Loan({"--amount", "10000", "--years", "5", "--payment", "222.44", "--format", "csv"})
                .out.find("\r\nmonthly,rate,"),
            std::string::npos);
}

TEST(CommandLine, PayoffDepreciationAndComparison) {
  // Day 1 is the balance itself, without interest. Day 2 adds one day's interest, which is 0.33 on
  // 1000 at 12 % a year.
  const CommandOutcome payoff = Loan(
      {"--amount", "1000", "--rate", "12", "--years", "1", "--payoff", "1", "--format", "csv"});
  EXPECT_TRUE(payoff.out.starts_with("day,payoff_amount\r\n1,1000.00\r\n2,1000.33\r\n"))
      << payoff.out;
  // One header line and one row for each of 31 days.
  EXPECT_EQ(std::count(payoff.out.begin(), payoff.out.end(), '\n'), 1 + 31);

  // The text names the balance each frequency's days start from.
  struct PayoffCase {
    std::vector<std::string> options;
    std::string heading;
    std::string firstDay;
  };
  // The same number means different balances. For monthly payments --payoff 3 covers the period
  // before payment 3 and starts from the balance after payment 2: 100.00, then 92.12, then 84.16
  // with payments of 8.88. For weekly payments it starts after payment 3 itself: 98.19, 96.38,
  // 94.56 with payments of 2.04. For period 1 no payment has been made yet, so the amount financed
  // is the start.
  const PayoffCase payoffs[] = {
      {{"--amount", "100", "--rate", "12", "--years", "1", "--payoff", "3"},
       "     PAYOFF AMOUNTS OF PERIOD 3, FROM THE BALANCE AFTER PAYMENT 2\n",
       "       1              84.16\n"},
      {{"--amount", "100", "--rate", "12", "--years", "1", "--payoff", "1"},
       "     PAYOFF AMOUNTS OF PERIOD 1, FROM THE AMOUNT FINANCED\n",
       "       1             100.00\n"},
      {{"--frequency", "weekly", "--amount", "100", "--rate", "12", "--years", "1", "--payoff",
        "3"},
       "     PAYOFF AMOUNTS AFTER PAYMENT 3, FROM THE BALANCE AFTER PAYMENT 3\n",
       "       1              94.56\n"},
  };
  for (const PayoffCase& c : payoffs) {
    SCOPED_TRACE(c.heading);
    const CommandOutcome text = Loan(c.options);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find(c.heading), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("     Day       Payoff amount\n" + c.firstDay), std::string::npos)
        << text.out;
    // The loan's summary stands in front and does contain percent signs, so the search begins at
    // the payoff heading.
    EXPECT_EQ(text.out.find('%', text.out.find("PAYOFF")), std::string::npos);
  }
  const CommandOutcome payoffJson = Loan(
      {"--amount", "100", "--rate", "12", "--years", "1", "--payoff", "3", "--format", "json"});
  // start repeats the number that was asked for, while balance_after_payment tells which balance
  // was used. For monthly loans the two differ by one.
  EXPECT_NE(payoffJson.out.find("\"payoff\":{\"start\":3,\"balance_after_payment\":2,"
                                "\"starting_balance\":84.16,\"days\":[{\"day\":1,"
                                "\"payoff_amount\":84.16},"),
            std::string::npos)
      << payoffJson.out;

  const CommandOutcome depreciation = RunCommand(
      CommandKind::Depreciation,
      {"--price", "1000", "--life", "4", "--scrap", "200", "--format", "csv"}, "", kToday);
  // 1000 less 200 of scrap leaves 800 to write off. Straight line is 800 / 4 = 200 a period. The
  // digits 4 + 3 + 2 + 1 add up to 10, so the other method gives 4/10, 3/10, 2/10 and 1/10 of 800.
  // Both columns add up to 800.
  EXPECT_EQ(depreciation.out,
            "period,straight_line,sum_of_digits\r\n1,200.00,320.00\r\n2,200.00,240.00\r\n"
            "3,200.00,160.00\r\n4,200.00,80.00\r\n");

  const CommandOutcome compare = RunCommand(
      CommandKind::Compare,
      {"--amount", "10000", "--rate", "12", "--years", "5", "--format", "csv"}, "", kToday);
  // A header line, then one line for each cell: 16 rates by 7 amounts.
  EXPECT_EQ(std::count(compare.out.begin(), compare.out.end(), '\n'), 1 + 16 * 7);
  // Row 7, the middle column: the entered loan.
  EXPECT_NE(compare.out.find("\r\n12.00,10000.00,222.44\r\n"), std::string::npos) << compare.out;
  // The grid is built around the entered loan. Its amounts run from 85 % to 115 % of 10000 in
  // steps of 500, so the middle one is the entered amount; its rates start 1.75 below the entered
  // 12.00.
  EXPECT_TRUE(compare.out.starts_with("rate,amount,payment\r\n10.25,8500.00,"));

  // The headings stand over their columns of payments, as on the screen.
  const CommandOutcome grid = RunCommand(
      CommandKind::Compare, {"--amount", "10000", "--rate", "12", "--years", "5"}, "", kToday);
  EXPECT_NE(grid.out.find("\n\n RATES       8500     9000     9500    10000    10500    11000"
                          "    11500\n 10.25     181.65   192.33   203.02   213.70   224.39"
                          "   235.07   245.76\n"),
            std::string::npos)
      << grid.out;
}

// An item's life is counted in years unless --frequency says otherwise; the equipment and its
// serial number head the text and the JSON and lead every CSV row when either is given.
TEST(CommandLine, DepreciationIsYearlyAndNamesItsEquipment) {
  // Adds one fixed item behind the options under test. It takes the list by value, so the caller's
  // list is unchanged and can be used again. The item loses 13500 over 5 periods.
  const auto Depreciation = [](std::vector<std::string> options) {
    for (const char* option : {"--price", "15000", "--life", "5", "--scrap", "1500"}) {
      options.emplace_back(option);
    }
    return RunCommand(CommandKind::Depreciation, options, "", kToday);
  };
  struct FrequencyCase {
    std::vector<std::string> options;
    std::string period;
  };
  // With no option the life of 5 means years, unlike the loan command, which counts in months. The
  // name of a frequency is accepted in mixed case.
  const FrequencyCase frequencies[] = {
      {{}, "5 YEARS"},
      {{"--frequency", "monthly"}, "5 MONTHS"},
      {{"--frequency", "Bi-Weekly"}, "5 BI-WEEKS"},
  };
  for (const FrequencyCase& c : frequencies) {
    SCOPED_TRACE(c.period);
    const CommandOutcome text = Depreciation(c.options);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("     Depreciation period:             " + c.period + "\n"),
              std::string::npos)
        << text.out;
  }
  EXPECT_NE(Depreciation({"--format", "json"}).out.find("\"frequency\":\"yearly\""),
            std::string::npos);

  // 35 characters of two bytes each fit; the blanks around a text are not kept.
  std::string umlauts;
  // That makes 70 bytes, so a limit counted in bytes would refuse this name.
  for (int i = 0; i < 35; ++i) umlauts += "\xC3\xBC";
  const std::vector<std::string> named = {"--equipment", " " + umlauts + " ", "--serial",
                                          "FT-2231"};
  const CommandOutcome text = Depreciation(named);
  ASSERT_EQ(text.status, 0) << text.err;
  // Checking from the first character shows that the two lines come before everything else and
  // that the name has lost its outer blanks.
  EXPECT_TRUE(text.out.starts_with("     Equipment to be depreciated:     " + umlauts +
                                   "\n     Identification / Serial Number:  FT-2231\n"))
      << text.out;
  // No control byte of a text reaches the terminal raw.
  EXPECT_NE(Depreciation({"--serial", "A\x1b[2J"}).out.find("Number:  A\\x1b[2J\n"),
            std::string::npos);

  std::vector<std::string> json = named;
  json.insert(json.end(), {"--format", "json"});
  EXPECT_TRUE(Depreciation(json).out.starts_with("{\"equipment\":\"" + umlauts +
                                                 "\",\"serial_number\":\"FT-2231\",\"frequency\":"))
      << Depreciation(json).out;
  // Both keys are present even when neither text was given, so a reader finds the same keys in
  // each answer. The CSV differs: there the two columns are left out altogether.
  EXPECT_TRUE(Depreciation({"--format", "json"})
                  .out.starts_with("{\"equipment\":null,\"serial_number\":null,"));

  // One of the two texts is enough to bring in both columns, so the equipment's cell is empty. The
  // serial number holds a comma and must be quoted, or each row would have a cell too many. 13500
  // / 5 is 2700.00, and the digits of 5 add up to 15, so the second method starts with 5/15,
  // 4500.00.
  const CommandOutcome csv = Depreciation({"--serial", "A,1", "--format", "csv"});
  EXPECT_TRUE(
      csv.out.starts_with("equipment,serial_number,period,straight_line,sum_of_digits\r\n"
                          ",\"A,1\",1,2700.00,4500.00\r\n,\"A,1\",2,2700.00,3600.00\r\n"))
      << csv.out;
  EXPECT_TRUE(Depreciation({"--format", "csv"}).out.starts_with("period,"));
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Extras from the command line and in a batch: what they do beside the loan's own summary, and
// the schedule's rows with their extra part; the APR stays the loan's.
TEST(CommandLine, ExtraPaymentsBesideTheLoansOwnFigures) {
  const CalendarDate today{1991, 3, 7};
  // One long loan with a steady extra from the first payment. The summary keeps the loan's own
  // columns and adds others at the end for the course with the extras.
  const CommandOutcome single =
      RunCommand(CommandKind::Loan,
                 {"--amount", "200000", "--rate", "6.5", "--years", "30", "--first-payment",
                  "01-01-2027", "--extra", "200", "--format", "csv"},
                 "", today);
  ASSERT_EQ(single.status, 0) << single.err;
  // The regular payment and the count of 360 are those of the loan without extras; the extra must
  // not feed back into them.
  EXPECT_NE(single.out.find(",6.50,false,360,1264.14,"), std::string::npos) << single.out;
  // With 200 more each month the loan ends after 250 payments. The last is 249 months after
  // 2027-01-01, on 2047-10-01. 165011.16 is the interest then paid and 90074.66 the interest
  // saved.
  EXPECT_NE(single.out.find(",2027-01-01,250,165011.16,90074.66,2047-10-01\r\n"), std::string::npos)
      << single.out;
  // In a batch the extra is a column of the input under the option's name without the dashes, and
  // the options hold only what applies to every row.
  const CommandOutcome batch =
      RunCommand(CommandKind::Loan, {"--batch", "--schedule"},
                 "amount,rate,years,extra,first_payment\n10000,12,1,100,01-15-1992\n", today);
  ASSERT_EQ(batch.status, 0) << batch.err;
  EXPECT_EQ(batch.out.substr(0, batch.out.find("\r\n")),
            "number,due_date,payment,extra,principal,interest,balance,error");
  // Interest is 1 % of 10000, 100.00. The regular payment of 888.49 and the extra of 100.00 make
  // 988.49, and the principal column includes the extra: 788.49 + 100.00 = 888.49. The comma at
  // the end is the empty error cell of a row that was answered.
  EXPECT_NE(batch.out.find("\r\n1,1992-01-15,988.49,100.00,888.49,100.00,9111.51,\r\n"),
            std::string::npos)
      << batch.out;
}

// Figures of the largest loans keep every digit: in full in CSV, JSON and HTML, with the report's
// overflow mark in the text; an extra larger than what is owed repays the loan with its payment.
TEST(CommandLine, MoneyAtTheTopOfItsRange) {
  // Runs the same loan in a chosen format. The options come by value, so the lists below can be
  // used for several formats.
  const auto as = [&](std::vector<std::string> options, std::string_view format) {
    options.insert(options.end(), {"--format", std::string(format)});
    return Loan(options);
  };
  struct Case {
    std::string_view format;
    std::string_view shown;
  };
  // The figures must agree in all four formats: 105002391127.73 less the 6000000000 lent is the
  // 99002391127.73 of finance charges. In the text the amount takes up the blanks that normally
  // follow the dollar sign.
  for (const Case& c : {Case{"text", "Total of payments               $105,002,391,127.73\n"},
                        Case{"csv", ",99002391127.73,105002391127.73,35.00,"},
                        Case{"json", "\"total_of_payments\":105002391127.73,"},
                        Case{"html", ">$105,002,391,127.73</td>"}}) {
    SCOPED_TRACE(c.format);
    const CommandOutcome outcome =
        as({"--amount", "6000000000", "--rate", "35", "--years", "50"}, c.format);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find(c.shown), std::string::npos) << outcome.out;
  }

  // The largest amount that is accepted, at the highest rate and the longest term. The last four
  // entries are the extra and the date, and the schedule below is made by cutting off exactly
  // those, so new options must not be added at the end.
  const std::vector<std::string> largest = {
      "--amount", "99999999999.99",  "--rate",    "35", "--years", "50", "--extra",
      "1",        "--first-payment", "01-15-1992"};
  const CommandOutcome csv = as(largest, "csv");
  ASSERT_EQ(csv.status, 0) << csv.err;
  // At this size the cents show whether precision was lost. 1649995418175.69 of interest less the
  // 1648932564250.79 paid with the extras is the 1062853924.90 saved. An extra of 1 is too small
  // to drop a payment, so the count stays at 600 and the loan ends 599 months after 1992-01-15.
  EXPECT_NE(csv.out.find(",1649995418175.69,1749995418175.68,35.00,false,600,2916666695.55,"
                         "false,599,2912067541.23,,1992-01-15,600,1648932564250.79,"
                         "1062853924.90,2041-12-15\r\n"),
            std::string::npos)
      << csv.out;
  // A year's interest is the rows' sum to the cent, in full, the label's words kept.
  std::vector<std::string> scheduled(largest.begin(), largest.end() - 4);
  // The date is put back but the extra is not, so this schedule is that of the plain loan.
  scheduled.insert(scheduled.end(), {"--first-payment", "01-15-1992", "--schedule"});
  const CommandOutcome yearText = as(scheduled, "text");
  EXPECT_NE(yearText.out.find("Interest paid during calendar year 1992   =34,999,999,017.77\n"),
            std::string::npos);
  // The text shows an equals sign in front of this figure, while HTML has the usual dollar sign.
  const CommandOutcome yearHtml = as(scheduled, "html");
  EXPECT_NE(yearHtml.out.find("calendar year 1992</td><td class=\"figure\">$34,999,999,017.77<"),
            std::string::npos);
  const CommandOutcome text = as(largest, "text");
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("     Payments with the extras                      600\n"
                          "     Interest with the extras        $1,648,932,564,250.79\n"
                          "     Interest saved                  $ 1,062,853,924.90\n"),
            std::string::npos)
      << text.out;

  // The largest extra allowed on a small loan. What is paid has to be cut down to what is owed, or
  // the balance would fall below zero.
  const std::vector<std::string> owed = {
      "--amount", "10000",          "--rate",          "12",        "--years", "5",
      "--extra",  "99999999999.99", "--first-payment", "01-15-1992"};
  const CommandOutcome summary = as(owed, "csv");
  ASSERT_EQ(summary.status, 0) << summary.err;
  // The loan ends with its first payment. It costs one month's interest, 100.00, and saves the
  // rest of 3346.76, which is 3246.76.
  EXPECT_NE(summary.out.find(",1992-01-15,1,100.00,3246.76,1992-01-15\r\n"), std::string::npos)
      << summary.out;
  std::vector<std::string> schedule = owed;
  schedule.push_back("--schedule");
  const CommandOutcome rows = as(schedule, "csv");
  ASSERT_EQ(rows.status, 0) << rows.err;
  // The 10000.00 owed and 100.00 of interest make 10100.00. The regular payment covers 222.44 of
  // that, so the extra shown is the 9877.56 used, not the figure that was entered.
  EXPECT_EQ(rows.out,
            "number,due_date,payment,extra,principal,interest,balance\r\n"
            "1,1992-01-15,10100.00,9877.56,10000.00,100.00,0.00\r\n");
}

// A batch's extra columns as the options: the largest extra repays the loan at once, a larger
// one is refused naming its column, and the other rows go on.
TEST(CommandLine, ExtraColumnsAtTheTopOfTheirRange) {
  // Two of the six rows are good, the first and the last, so the refused rows between them also
  // show that a refusal does not stop the batch. The last row gives an extra of 0 with a start at
  // payment 12, which is accepted: a zero counts as given, an empty cell does not.
  const CommandOutcome batch = RunCommand(CommandKind::Loan, {"--batch", "--schedule"},
                                          "amount,rate,years,extra,extra_from,first_payment\n"
                                          "10000,12,5,99999999999.99,,01-15-1992\n"
                                          "10000,12,5,100000000000,,01-15-1992\n"
                                          "10000,12,5,100000000000,3,01-15-1992\n"
                                          "10000,12,5,5,99,01-15-1992\n"
                                          "10000,12,5,,7,01-15-1992\n"
                                          "10000,12,1,0,12,01-15-1992\n",
                                          kToday);
  // Status 3 means that some rows were refused, although the answers for the others are complete.
  EXPECT_EQ(batch.status, 3);
  // A refused row takes one line in its place in the order of the input, with seven empty cells
  // and the reason in the error column. The reason names the column as the header does, without
  // dashes. The third input row shows that the size of the extra is reported even when a valid
  // start is given beside it.
  EXPECT_TRUE(batch.out.starts_with(
      "number,due_date,payment,extra,principal,interest,balance,error\r\n"
      "1,1992-01-15,10100.00,9877.56,10000.00,100.00,0.00,\r\n"
      ",,,,,,,extra 100000000000: an extra payment must be at most 99999999999.99\r\n"
      ",,,,,,,extra 100000000000: an extra payment must be at most 99999999999.99\r\n"
      ",,,,,,,extra_from 99: the loan has no payment 99: its payments are numbered 1 to 60\r\n"
      // As the command line refuses --extra-from without --extra.
      ",,,,,,,extra_from 7: give the extra it starts\r\n"
      "1,1992-01-15,888.49,0.00,788.49,100.00,9211.51,\r\n"))
      << batch.out;
  // The final payment settles what is left: 879.67 of principal and 8.80 of interest make 888.47,
  // two cents less than the regular payment.
  EXPECT_TRUE(batch.out.ends_with("\r\n12,1992-12-15,888.47,0.00,879.67,8.80,0.00,\r\n"))
      << batch.out;
  // The count goes to standard error, so it does not mix with the CSV rows.
  EXPECT_NE(batch.err.find("2 rows answered, 4 refused"), std::string::npos) << batch.err;
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Scripts act on these numbers, so each kind of failure is held to a fixed status. The help must
// change together with them.
TEST(CommandLine, EachKindOfFailureHasItsStatusAndTheHelpListsThem) {
  const std::pair<FailureKind, int> cases[] = {
      {FailureKind::Usage, 2},       {FailureKind::BadFigures, 2},
      {FailureKind::InputFailed, 1}, {FailureKind::OutputFailed, 1},
      {FailureKind::RefusedRows, 3}, {FailureKind::InaccurateApr, 4},
  };
  for (const auto& [kind, status] : cases) EXPECT_EQ(ExitStatus(kind), status);
  // An interrupted run follows the shell's custom of 128 plus the signal's number: SIGINT is 2,
  // giving 130, and SIGTERM is 15, giving 143. The signal is passed for this kind alone.
  EXPECT_EQ(ExitStatus(FailureKind::Interrupted, SIGINT), 130);
  EXPECT_EQ(ExitStatus(FailureKind::Interrupted, SIGTERM), 143);
  const std::string help = ProgramHelp();
  // The paragraph must be the very end of the help, so text added after it fails here as well.
  EXPECT_TRUE(help.ends_with(
      "Exit status: 0 done; 1 the output failed or the input failed (a file missing\n"
      "or unreadable); 2 a usage error or bad figures (or a file torn, foreign or too\n"
      "new); 3 a batch refused some rows; 4 a disclosed APR is not accurate; 130 and\n"
      "143 ended by SIGINT or SIGTERM.\n"))
      << help;
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// The table of options is what each command takes, what its help lists (within 80 columns) and
// what a batch's header may name.
TEST(CommandLine, EachOptionOfTheTableIsTakenHelpedAndABatchColumn) {
  // Each command is checked against the whole table, including options it does not take, so an
  // option wrongly listed or accepted is found as well as one that is missing.
  for (const CommandKind kind :
       {CommandKind::Loan, CommandKind::Depreciation, CommandKind::Compare, CommandKind::Apr}) {
    const std::string help = CommandHelp(kind);
    // Measures each line without its line break. The walk relies on the help ending with a line
    // break, since each step goes on from the one it found.
    for (size_t start = 0; start < help.size();) {
      const size_t end = help.find('\n', start);
      EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
      start = end + 1;
    }
    for (const CommandOption& o : kCommandOptions) {
      SCOPED_TRACE(std::string(CommandName(kind)) + " " + std::string(o.name));
      // Rebuilds the start of the option's line in the help: two blanks, the short name if there
      // is one, then the long name. The blanks at the end matter: without them --extra would also
      // be found in the line of --extra-from.
      const std::string listed = "\n  " +
                                 (o.shortName.empty() ? "" : std::string(o.shortName) + ", ") +
                                 std::string(o.name) + (o.placeholder.empty() ? "  " : " ");
      EXPECT_EQ(help.find(listed) != std::string::npos, o.Accepted(kind));
      if (o.value == OptionValue::Help) continue;
      // The value 1 does not suit every option, so parsing may fail for other reasons. Only the
      // reason "unknown option of" counts, as it alone tells that the command does not know the
      // name.
      const Result<CommandOptions> parsed = ParseCommandOptions(kind, {std::string(o.name), "1"});
      const bool unknown =
          !parsed && parsed.error().reason.find("unknown option of") != std::string::npos;
      EXPECT_EQ(unknown, !o.Accepted(kind)) << (parsed ? "" : parsed.error().reason);
    }
  }
  // A header of every batch column, in upper case, is read: its rows are loans.
  std::string header;
  std::string row;
  // Builds a header and a matching row side by side. Every column but amount, rate and years gets
  // an empty cell, which must be read as an option left out.
  for (const std::string& name : BatchColumnNames()) {
    if (!header.empty()) {
      header += ',';
      row += ',';
    }
    header += name;
    row += name == "amount" ? "10000" : name == "rate" ? "12" : name == "years" ? "5" : "";
  }
  // Pins names and order, so an option that becomes a batch column must be added here too.
  EXPECT_EQ(header,
            "frequency,amount,points,fees,rate,years,balloon,payment,interest_only,rate_from,"
            "first_payment,in_advance,compounding,loan_date,odd_days,extra,extra_from");
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold.
  for (char& c : header) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const CommandOutcome outcome =
      RunCommand(CommandKind::Loan, {"--batch"}, header + "\n" + row + "\n", kToday);
  // Status 0 and not 3: the row was answered, so no upper-case name was refused and no empty cell
  // was taken for a bad figure.
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("10000.00"), std::string::npos) << outcome.out;
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// The help's option lines state the ranges the engine checks, so that a limit changed in one
// place cannot leave the help saying the old one.
TEST(CommandLine, TheHelpStatesTheEnginesRanges) {
  const std::string loan = CommandHelp(CommandKind::Loan);
  const std::string compare = CommandHelp(CommandKind::Compare);
  const std::string depreciation = CommandHelp(CommandKind::Depreciation);
  // Used for both the loan and the comparison, whose help must state the same limits for the term.
  const std::string term =
      "the term, " + TermYearsRange() + " years and " + PaymentCountRange() + " payments";
  const std::string client = "at most " + std::to_string(kClientTextWidth) + " characters";
  // help is a reference to one of the texts above, which live until the test ends, so the cases do
  // not copy them.
  const struct {
    const std::string& help;
    std::string range;
  } cases[] = {
      {loan, "points financed, " + PointsRange()},
      {loan, "the annual rate in percent, " + AnnualRateRange()},
      {loan, "the annual rate from payment K on, " + AnnualRateRange()},
      {loan, term},
      {compare, "points financed, " + PointsRange()},
      {compare, "the annual rate in percent, " + ComparisonRateRange()},
      {compare, term},
      {depreciation, "the life in periods, " + ItemLifeRange()},
      {depreciation, "the equipment depreciated, " + client},
      {depreciation, "its ID or serial number, " + client},
  };
  // The words in front of a range tie it to its own option, so a range printed beside another
  // option does not count. The phrase must stand on one line of the help: a line break inside it
  // would make the search fail.
  for (const auto& c : cases) {
    EXPECT_NE(c.help.find(c.range), std::string::npos) << c.range;
  }
}

}  // namespace
}  // namespace qm

// The loan command's interest-only payments and rate steps: their refusals, the summary of each
// run of payments, and the batch, the saved quote and the exported schedule that carry them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "support/app_fixture.h"

namespace qm {
namespace {

// These tests run the loan command in-process and compare its exit status, error text and output
// with literal figures, for loans whose payments begin interest-only or whose rate changes
// partway. Option lists are built from a base loan plus extra options and handed to the command
// with a fixed date, so defaulted dates come out the same on each run. The same terms are then
// followed through the text, JSON, HTML and CSV forms, a batch, and a quote saved and reopened.
// Expected payments are rounded to the cent, so the last payment differs slightly and is reported
// apart from its run.
const CalendarDate kToday{1991, 3, 7};

// The input text stands in for what the command would read; only the batch test fills it, with its
// CSV rows.
CommandOutcome Loan(const std::vector<std::string>& options, std::string_view input = "") {
  return RunCommand(CommandKind::Loan, options, input, kToday);
}

// The base list is taken by value, so appending leaves the caller's list as it was and shared
// constants can be extended again and again.
std::vector<std::string> With(std::vector<std::string> options,
                              const std::vector<std::string>& more) {
  options.insert(options.end(), more.begin(), more.end());
  return options;
}

// Sixty monthly payments at 1 % a month, so a month's interest on the full amount is 100.00. The
// limits of 59 and 60 in the refusals come from this term.
const std::vector<std::string> kFiveYears = {"--amount", "10000", "--rate", "12", "--years", "5"};

TEST(ChangingTermsCommand, RefusalsExit2NamingTheOptionAndItsLimit) {
  struct Case {
    std::vector<std::string> options;
    std::string err;
  };
  // The first and third cases sit just past a limit: 60 interest-only payments would leave none to
  // repay the loan, and a step at 61 starts after the last payment. Where several steps are given,
  // in one option or in two, the message quotes only the step that failed.
  const Case cases[] = {
      {With(kFiveYears, {"--interest-only", "60"}),
       "--interest-only 60: the interest-only payments must be from 0 to 59: the loan has 60 "
       "payments, and the last must repay it"},
      {With(kFiveYears, {"--interest-only", "-1"}), "--interest-only -1: not a count of payments"},
      {With(kFiveYears, {"--rate-from", "61=7"}),
       "--rate-from 61=7: the loan has no payment 61: its payments are numbered 1 to 60"},
      {With(kFiveYears, {"--rate-from", "13=7;25=35.5"}),
       "--rate-from 25=35.5: the rate must be 35 or less"},
      {With(kFiveYears, {"--rate-from", "13=7", "--rate-from", "25"}),
       "--rate-from 25: give a payment number and a rate, as 61=7"},
      {{"--amount", "10000", "--years", "5", "--payment", "250", "--rate-from", "13=7"},
       "--rate-from 13=7: the payment is worked out again at each rate step, so no one payment "
       "solves the rate: give the amount, the rate and the term"},
      // Terms that change are walked in arrears, compounded with the payments.
      {With(kFiveYears, {"--interest-only", "12", "--in-advance"}),
       "--in-advance: not with --interest-only or --rate-from"},
      {With(kFiveYears, {"--rate-from", "13=7", "--compounding", "semi-annual"}),
       "--compounding semi-annual: not with --rate-from"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const CommandOutcome outcome = Loan(c.options);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    // Only the first line of the error is pinned, its line end included; whatever follows it is
    // left open.
    EXPECT_TRUE(outcome.err.starts_with("quillmaster: " + c.err + "\n")) << outcome.err;
  }
}

// A named function lets EXPECT_PRED2 print both strings when the match fails.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.ends_with(end);
}

TEST(ChangingTermsCommand, TheSummaryGivesEachRunOfPayments) {
  // 200,000 at 6.5 % a year bears 1,083.33 a month. The other 300 payments repay the loan as 299
  // equal ones and a final one: 60 x 1,083.33 + 299 x 1,350.41 + 1,353.70 = 470,126.09, the total
  // of payments.
  const CommandOutcome interestOnly =
      Loan({"--amount", "200000", "--rate", "6.5", "--years", "30", "--interest-only", "60"});
  EXPECT_EQ(interestOnly.status, 0);
  // The summary follows the disclosure box.
  EXPECT_PRED2(EndsWith, interestOnly.out,
               "     Net to Borrower                 $       200,000.00\n"
               "     Sum of loan fees                $             0.00\n"
               "     Total amount financed           $       200,000.00\n"
               "     Interest rate                   %             6.50\n"
               "     Finance charges                 $       270,126.09\n"
               "     Total of payments               $       470,126.09\n"
               "     Annual percentage rate (APR)    %             6.50\n"
               "     Number of payments                             360\n"
               "     60 interest-only payments of    $         1,083.33  MONTHLY\n"
               "     From 61: 299 payments of        $         1,350.41  MONTHLY\n"
               "     Final payment of                $         1,353.70\n");
  // At payment 61 the balance still owing is spread over the 300 payments left at 7 %, so the
  // payment rises from 1,073.64 to 1,298.05 while the term stays at 360.
  const CommandOutcome stepped =
      Loan({"--amount", "200000", "--rate", "5", "--years", "30", "--rate-from", "61=7"});
  EXPECT_NE(stepped.out.find("     Annual percentage rate (APR)    %             6.22\n"
                             "     Number of payments                             360\n"
                             "     60 payments of                  $         1,073.64  MONTHLY "
                             "AT 5.00%\n"
                             "     From 61: 299 payments of        $         1,298.05  MONTHLY "
                             "AT 7.00%\n"
                             "     Final payment of                $         1,301.90\n"),
            std::string::npos)
      << stepped.out;
  // With steps, the single payment fields describe the first run, but the final payment belongs to
  // the last one.
  const CommandOutcome json = Loan({"--amount", "200000", "--rate", "5", "--years", "30",
                                    "--rate-from", "61=7", "--format", "json"});
  EXPECT_NE(json.out.find("\"payment\":1073.64,\"actual_payment_differs\":false,"
                          "\"equal_payments\":60,\"final_payment\":1301.90"),
            std::string::npos)
      << json.out;
  // The counts add up to 359, not 360, because the final payment is in no run.
  EXPECT_NE(json.out.find(",\"steps\":[{\"from_payment\":1,\"count\":60,\"rate\":5.00,"
                          "\"payment\":1073.64,\"interest_only\":false},{\"from_payment\":61,"
                          "\"count\":299,\"rate\":7.00,\"payment\":1298.05,\"interest_only\":"
                          "false}]}\n"),
            std::string::npos)
      << json.out;
  // Made on a loan date, the first payment is apart, and not counted again in its run.
  const std::vector<std::string> dated =
      With(kFiveYears,
           {"--interest-only", "3", "--loan-date", "2027-01-01", "--first-payment", "2027-02-15"});
  // The 60 payments divide as 1 + 2 + 56 + 1, so the repaying run starts at payment 4. The figure
  // of 147.13 agrees with 14 odd days and then a whole month at 1 %: 10,000 x 1.004667 x 1.01 =
  // 10,147.13.
  EXPECT_NE(Loan(dated).out.find("     First payment of                $           147.13\n"
                                 "     2 interest-only payments of     $           100.00  "
                                 "MONTHLY\n"
                                 "     From 4: 56 payments of          $           231.02  "
                                 "MONTHLY\n"),
            std::string::npos)
      << Loan(dated).out;
  // The angle brackets make the label the whole text of its element, so a count that still
  // included the first payment would not match.
  const std::string html = Loan(With(dated, {"--format", "html"})).out;
  EXPECT_NE(html.find(">2 INTEREST-ONLY PAYMENTS OF<"), std::string::npos) << html;
  // A payoff in a step's period charges the step's rate: 7 % a year on 183,657.70 a day.
  const CommandOutcome payoff = Loan({"--amount", "200000", "--rate", "5", "--years", "30",
                                      "--rate-from", "61=7", "--payoff", "61"});
  // One day adds 35.30 here; at the loan's opening 5 % it would add only about 25.
  EXPECT_NE(payoff.out.find("       1          183657.70\n       2          183693.00\n"),
            std::string::npos)
      << payoff.out;
}

// The exported rows reconcile: the interest-only rows repay nothing, and the columns add up to
// the amount financed, the finance charges and the total of payments; extras are paid beside.
TEST(ChangingTermsCommand, TheExportedScheduleReconciles) {
  const std::vector<std::string> loan = {
      "--amount", "20000",           "--rate", "6",        "--years", "5",           "--points",
      "1.5",      "--interest-only", "12",     "--format", "csv",     "--rate-from", "25=8;49=4.5"};
  const CommandOutcome summary = Loan(loan);
  const CommandOutcome rows = Loan(With(loan, {"--schedule"}));
  ASSERT_EQ(rows.status, 0) << rows.err;
  // Rounding matters because a decimal times 100 can fall just short: 1.15 * 100 gives 114.999...,
  // which truncation would turn into 114. Whole cents then add up exactly.
  const auto cents = [](std::string_view text) {
    return static_cast<int64_t>(std::llround(std::stod(std::string(text)) * 100));
  };
  // The index counts from 0, and the last field runs to the end of the text. Fields are split at
  // every comma, so this suits only columns with no quoted commas before them.
  const auto field = [](std::string_view line, int index) {
    for (int i = 0; i < index; ++i) line.remove_prefix(line.find(',') + 1);
    return line.substr(0, line.find(','));
  };
  int64_t paid = 0, principal = 0, interest = 0;
  int count = 0;
  std::string_view text = rows.out;
  // Drops the header row. The loop below relies on each row ending in CRLF, as it removes the line
  // and two more characters.
  text.remove_prefix(text.find("\r\n") + 2);
  while (!text.empty()) {
    const std::string_view line = text.substr(0, text.find("\r\n"));
    text.remove_prefix(line.size() + 2);
    ++count;
    if (count <= 12) {
      EXPECT_EQ(field(line, 3), "0.00") << line;
    }
    paid += cents(field(line, 2));
    principal += cents(field(line, 3));
    interest += cents(field(line, 4));
  }
  EXPECT_EQ(count, 60);
  // The summary's one row of figures, past its header.
  const std::string_view figures =
      std::string_view(summary.out).substr(summary.out.find("\r\n") + 2);
  EXPECT_EQ(principal, cents(field(figures, 4)));  // amount_financed
  EXPECT_EQ(interest, cents(field(figures, 7)));   // finance_charges
  EXPECT_EQ(paid, cents(field(figures, 8)));       // total_of_payments
  EXPECT_NE(summary.out.find(",steps\r\n"), std::string::npos);
  // The points are financed too: 20,000 plus 1.5 % is 20,300, and half a percent of that is
  // 101.50.
  EXPECT_NE(summary.out.find(",1-12 at 6.00%: 101.50 interest only; 13-24 at 6.00%: "),
            std::string::npos)
      << summary.out;

  // Extra payments add their own columns before the steps column and leave the scheduled runs
  // unchanged.
  const CommandOutcome extras = Loan(With(loan, {"--extra", "500"}));
  EXPECT_EQ(extras.status, 0) << extras.err;
  EXPECT_NE(extras.out.find(",payments_with_extras,interest_with_extras,interest_saved,"
                            "last_payment_date,steps\r\n"),
            std::string::npos)
      << extras.out;
  EXPECT_NE(extras.out.find(",1-12 at 6.00%: 101.50 interest only;"), std::string::npos);
}

TEST(ChangingTermsCommand, ABatchHasColumnsForThem) {
  // Row a has only interest-only payments, b two rate steps, c neither, and d a step past its 60
  // payments. One refused row gives status 3, yet the others are still answered.
  const CommandOutcome batch = Loan({"--batch"},
                                    "id,amount,rate,years,interest_only,rate_from\n"
                                    "a,200000,6.5,30,60,\n"
                                    "b,200000,5,30,,61=7;121=8\n"
                                    "c,10000,12,5,,\n"
                                    "d,10000,12,5,,61=7\n");
  EXPECT_EQ(batch.status, 3);
  EXPECT_EQ(batch.err, "quillmaster: --batch: 3 rows answered, 1 refused\n");
  const std::string header = batch.out.substr(0, batch.out.find("\r\n"));
  EXPECT_TRUE(header.ends_with(",first_payment,steps,error")) << header;
  // The second run stops at 359, since payment 360 is the final one. The trailing comma is the
  // empty error column.
  EXPECT_NE(batch.out.find(",1991-03-07,1-60 at 6.50%: 1083.33 interest only; 61-359 at 6.50%: "
                           "1350.41,\r\n"),
            std::string::npos)
      << batch.out;
  EXPECT_NE(batch.out.find(",1991-03-07,1-60 at 5.00%: 1073.64; 61-120 at 7.00%: 1298.05; "
                           "121-359 at 8.00%: 1400.42,\r\n"),
            std::string::npos)
      << batch.out;
  EXPECT_NE(batch.out.find("\r\nc,monthly,payment,10000.00,"), std::string::npos);
  // A loan with unchanging terms leaves its steps column empty, as well as its error.
  EXPECT_NE(batch.out.find(",222.80,,1991-03-07,,\r\n"), std::string::npos) << batch.out;
  // A refused row keeps its id, leaves the figures blank and names the batch column, rate_from,
  // instead of the option.
  EXPECT_NE(batch.out.find(
                "\r\nd,,,,,,,,,,,,,,,,,,,,"
                "rate_from 61=7: the loan has no payment 61: its payments are numbered 1 to 60"),
            std::string::npos)
      << batch.out;
}

TEST(ChangingTermsCommand, ASavedQuoteKeepsThemAndReadsThemBack) {
  test::TempDirectory directory;
  const std::vector<std::string> loan = {
      "--amount", "200000",      "--rate", "5",           "--years", "30",       "--interest-only",
      "12",       "--rate-from", "61=7",   "--rate-from", "121=6.5", "--format", "json"};
  const CommandOutcome given = Loan(With(loan, {"--save", "q.json"}));
  ASSERT_EQ(given.status, 0) << given.err;
  const std::string saved = test::FileBytes("q.json");
  // Terms are stored as they were typed, in name and value pairs without the dashes, and a
  // repeated option keeps one pair for each use.
  for (const char* term :
       {"[\"interest-only\",\"12\"]", "[\"rate-from\",\"61=7\"]", "[\"rate-from\",\"121=6.5\"]"}) {
    EXPECT_NE(saved.find(term), std::string::npos) << saved;
  }
  const CommandOutcome reopened = Loan({"--from", "q.json", "--format", "json"});
  EXPECT_EQ(reopened.status, 0) << reopened.err;
  // Equality of the whole output also shows that saving adds nothing to what the first run
  // printed.
  EXPECT_EQ(reopened.out, given.out);
  // An option given beside the file overrides its terms.
  const CommandOutcome overridden =
      Loan({"--from", "q.json", "--interest-only", "0", "--format", "json"});
  // Zero removes the 12 interest-only payments, so the first run is again 60 repaying payments. It
  // still ends at 60 because the step at 61 comes from the file.
  EXPECT_NE(overridden.out.find("{\"from_payment\":1,\"count\":60,\"rate\":5.00,"
                                "\"payment\":1073.64,\"interest_only\":false}"),
            std::string::npos)
      << overridden.out;
}

}  // namespace
}  // namespace qm

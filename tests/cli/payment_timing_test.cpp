// Loans paid in advance, compounded apart from their payments, and paid quarterly or
// semi-annually, from the command line: the options, their refusals, a batch, a saved quote and
// the HTML quote.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "support/app_fixture.h"

namespace qm {
namespace {

// Without dates in the options, a schedule is dated from this day: the first payment in advance
// falls on 1991-03-07 itself.
const CalendarDate kToday{1991, 3, 7};

CommandOutcome Command(CommandKind kind, const std::vector<std::string>& options,
                       std::string_view input = "") {
  return RunCommand(kind, options, input, kToday);
}
CommandOutcome Loan(const std::vector<std::string>& options, std::string_view input = "") {
  return Command(CommandKind::Loan, options, input);
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(PaymentTiming, TheTextSaysHowTheLoanIsPaid) {
  // Paid a month sooner, each payment is smaller by a month's interest: 222.44 / 1.01 = 220.24.
  // The final payment takes up the rounding of the other 59.
  const CommandOutcome advance =
      Loan({"--amount", "10000", "--rate", "12", "--years", "5", "--in-advance"});
  EXPECT_EQ(advance.status, 0) << advance.err;
  EXPECT_TRUE(Has(advance.out,
                  "     59 payments of                  $           220.24  MONTHLY\n"
                  "     Final payment of                $           220.48\n"
                  "     Payments                           IN ADVANCE\n"))
      << advance.out;
  // Six percent compounded twice a year is 3% a half-year, or 1.03^(1/6) - 1 = 0.4939% a month.
  // Twelve of those make the 5.93 shown as the APR. The name is accepted with capitals.
  const CommandOutcome canadian =
      Loan({"--amount", "100000", "--rate", "6", "--years", "25", "--compounding", "Semi-Annual"});
  EXPECT_TRUE(Has(canadian.out, "(APR)    %             5.93\n")) << canadian.out;
  EXPECT_TRUE(Has(canadian.out, "$           639.81  MONTHLY\n"));
  EXPECT_TRUE(Has(canadian.out, "     Interest compounded               SEMI-ANNUAL\n"));
  // The rate is divided by the payments in a year: 20 payments at 2%, or 10 at 4%. The name
  // "semiannual" is read without its hyphen too.
  for (const auto& [frequency, payment] : {std::pair{"quarterly", "611.57  QUARTERLY"},
                                           std::pair{"semiannual", "1,232.91  SEMI-ANNUAL"}}) {
    const CommandOutcome loan =
        Loan({"--frequency", frequency, "--amount", "10000", "--rate", "8", "--years", "5"});
    EXPECT_TRUE(Has(loan.out, payment)) << loan.out;
  }
  // The schedule's last row carries the balloon a period after the last payment, with its
  // interest, so that the rows add up to the summary.
  const CommandOutcome balloon =
      Loan({"--amount", "10000", "--rate", "12", "--years", "5", "--balloon", "3000",
            "--in-advance", "--schedule", "--format", "csv"});
  EXPECT_TRUE(Has(balloon.out, "\r\n1,1991-03-07,183.87,183.87,0.00,9816.13\r\n")) << balloon.out;
  // The last payment of 184.02 and the balloon of 3000 make 3184.02. The interest is 31.23 on the
  // balance of 3123.09 for the month before the payment, then 29.70 on the 2970.30 left for the
  // month before the balloon, together 60.93.
  EXPECT_TRUE(Has(balloon.out, "\r\n60,1996-02-07,3184.02,3123.09,60.93,0.00\r\n")) << balloon.out;
}

TEST(PaymentTiming, RefusalsNameTheOptionAndTheLimit) {
  struct Case {
    CommandKind kind;
    std::vector<std::string> options;
    std::string err;
  };
  const auto L = CommandKind::Loan;
  const std::vector<std::string> loan = {"--amount", "1000", "--rate", "5", "--years", "1"};
  // Puts the plain loan's terms ahead of a case's own options. The list is taken by value, so the
  // insertion changes a copy.
  const auto with = [&](std::vector<std::string> more) {
    more.insert(more.begin(), loan.begin(), loan.end());
    return more;
  };
  // Quarterly and semi-annual are frequencies for the loan command, so the depreciation and
  // compare refusals list five names where the loan's list seven. A term of 0.0833 years is 0.9996
  // of a month, which rounds to one payment. Made in advance, it falls on the day of the loan, and
  // no rate can be solved from it.
  const Case cases[] = {
      {L, with({"--compounding", "daily"}),
       "--compounding daily: the compounding is monthly, weekly, bi-weekly, semi-monthly, "
       "yearly, quarterly or semi-annual\n"},
      {L,
       {"--frequency", "daily"},
       "--frequency daily: the frequency is monthly, weekly, bi-weekly, semi-monthly, yearly, "
       "quarterly or semi-annual\n"},
      {CommandKind::Depreciation,
       {"--price", "100", "--life", "5", "--frequency", "quarterly"},
       "--frequency quarterly: the frequency is monthly, weekly, bi-weekly, semi-monthly or "
       "yearly\n"},
      {CommandKind::Compare,
       {"--frequency", "semi-annual"},
       "--frequency semi-annual: the frequency is monthly, weekly, bi-weekly, semi-monthly or "
       "yearly\n"},
      {L, with({"--in-advance=maybe"}),
       "--in-advance maybe: give yes or no, true or false, 1 or 0\n"},
      {L, with({"--in-advance", "--payoff", "2"}), "--payoff 2: not with --in-advance\n"},
      {L, with({"--frequency", "quarterly", "--first-payment", "1991-04-01"}),
       "--first-payment 1991-04-01: only monthly payments have due dates\n"},
      {L, with({"--frequency", "semi-annual", "--payoff", "1"}),
       "--payoff 1: semi-annual payments have no payoff table\n"},
      {L,
       {"--amount", "1000", "--years", "0.0833", "--payment", "1000", "--in-advance"},
       "--years 0.0833: a single payment in advance carries no interest: no rate to solve\n"},
      {L, {"--batch", "--in-advance"}, "--in-advance: not with --batch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const CommandOutcome outcome = Command(c.kind, c.options);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    // The error has to begin with the expected text. Where that ends in a line break, the whole
    // first line is fixed; the --batch case has none and leaves the rest open.
    EXPECT_TRUE(outcome.err.starts_with("quillmaster: " + c.err)) << outcome.err;
  }
}

// A batch's columns say yes or no in any case (blank for no) and name the compounding and the
// frequency; each row is the loan its options give, or refused naming its column.
TEST(PaymentTiming, ABatchGivesEachAsAColumn) {
  // Four rows are answered: in advance by "YES", in arrears by "0", compounded semi-annually, and
  // paid quarterly. The last two carry a word their column doesn't know.
  const CommandOutcome batch =
      Loan({"--batch"},
           "amount,rate,years,frequency,in_advance,compounding\n"
           "10000,12,5,,YES,\n10000,12,5,,0,\n100000,6,25,,,semi-annual\n"
           "10000,8,5,Quarterly,,\n10000,12,5,,sometimes,\n10000,12,5,,,hourly\n");
  EXPECT_EQ(batch.status, 3);
  // The totals come from the rounded payments: 59 x 220.24 + 220.48 = 13214.64. In arrears, the
  // next row comes to 59 x 222.44 + 222.80 = 13346.76.
  EXPECT_TRUE(Has(batch.out, ",3214.64,13214.64,12.00,false,60,220.24,false,59,220.48,"));
  EXPECT_TRUE(Has(batch.out, ",3346.76,13346.76,12.00,false,60,222.44,false,59,222.80,"));
  EXPECT_TRUE(Has(batch.out, ",5.93,false,300,639.81,"));
  EXPECT_TRUE(Has(batch.out, "\r\nquarterly,payment,10000.00,"));
  // The refusal contains commas, so it is quoted to stay a single CSV field.
  EXPECT_TRUE(Has(batch.out, "\"in_advance sometimes: give yes or no, true or false, 1 or 0\""));
  EXPECT_TRUE(Has(batch.out, "\"compounding hourly: the compounding is monthly,"));
  EXPECT_EQ(batch.err, "quillmaster: --batch: 4 rows answered, 2 refused\n");
}

// A quote keeps both and reopens the same loan; an option given beside --from overrides it.
TEST(PaymentTiming, ASavedQuoteKeepsThem) {
  test::TempDirectory directory;
  const std::vector<std::string> terms = {"--amount",     "10000",         "--rate",
                                          "12",           "--years",       "5",
                                          "--in-advance", "--compounding", "quarterly"};
  std::vector<std::string> saving = terms;
  saving.insert(saving.end(), {"--save", "quote.json"});
  const CommandOutcome saved = Loan(saving);
  ASSERT_EQ(saved.status, 0) << saved.err;
  const std::string file = test::FileBytes("quote.json");
  // Options are saved by name without their dashes, and the bare --in-advance is written out as
  // "yes".
  EXPECT_TRUE(Has(file, "[\"in-advance\",\"yes\"]")) << file;
  EXPECT_TRUE(Has(file, "[\"compounding\",\"quarterly\"]")) << file;
  const CommandOutcome reopened = Loan({"--from", "quote.json"});
  EXPECT_EQ(reopened.out, Loan(terms).out);
  // Three percent a quarter is 1.03^(1/3) - 1 = 0.9902% a month, which gives 221.85 in arrears and
  // 221.85 / 1.009902 = 219.67 in advance.
  EXPECT_TRUE(Has(reopened.out, "219.67  MONTHLY")) << reopened.out;
  // The =no form is what turns a saved yes off. The compounding isn't mentioned, so it must still
  // come from the file.
  const CommandOutcome arrears = Loan({"--from", "quote.json", "--in-advance=no"});
  EXPECT_FALSE(Has(arrears.out, "IN ADVANCE")) << arrears.out;
  EXPECT_TRUE(Has(arrears.out, "QUARTERLY")) << arrears.out;
}

TEST(PaymentTiming, TheHtmlQuoteShowsThem) {
  const CommandOutcome quote =
      Loan({"--amount", "10000", "--rate", "12", "--years", "5", "--in-advance", "--compounding",
            "yearly", "--format", "html"});
  ASSERT_EQ(quote.status, 0) << quote.err;
  EXPECT_TRUE(Has(quote.out, "<tr><td>COMPOUNDED</td><td class=\"figure\">YEARLY</td>"));
  EXPECT_TRUE(Has(quote.out, "<tr><td>PAYMENTS</td><td class=\"figure\">IN ADVANCE</td>"));
  // The first row of the schedule is principal alone.
  EXPECT_TRUE(Has(quote.out,
                  "<tr><td class=\"figure\">1</td><td class=\"figure\">03-07-1991</td>"
                  "<td class=\"figure\">"))
      << quote.out.substr(0, 3000);
  EXPECT_TRUE(Has(quote.out, "</td><td class=\"figure\">$0.00</td><td class=\"figure\">"));
}

// Paid in advance on a loan date, the first payment falls on it: given or not, the periods are
// regular, the APR the note rate, and a weekly loan's payments are dated from it; a batch row
// whose first payment falls elsewhere is refused by its column.
TEST(PaymentTiming, InAdvanceTheFirstPaymentFallsOnTheLoanDate) {
  // The order matters: the summary run below drops the last three entries, --schedule, --format
  // and csv, so new options belong before them.
  const std::vector<std::string> base = {"--amount",   "10000",      "--rate",       "12",
                                         "--years",    "5",          "--in-advance", "--loan-date",
                                         "2027-01-01", "--schedule", "--format",     "csv"};
  // Leaving out the first payment's date and giving the loan date itself must lead to the same
  // rows.
  for (const std::vector<std::string>& more :
       {std::vector<std::string>{}, std::vector<std::string>{"--first-payment", "2027-01-01"}}) {
    std::vector<std::string> options = base;
    options.insert(options.end(), more.begin(), more.end());
    const CommandOutcome dated = Loan(options);
    ASSERT_EQ(dated.status, 0) << dated.err;
    // The first row carries no interest, since no time has passed. The second has 1% of 9779.76 =
    // 97.80, and 220.24 - 97.80 = 122.44 goes to principal.
    EXPECT_TRUE(Has(dated.out,
                    "\n1,2027-01-01,220.24,220.24,0.00,9779.76\r\n"
                    "2,2027-02-01,220.24,122.44,97.80,9657.32\r\n"))
        << dated.out;
    EXPECT_TRUE(Has(dated.out, "\n60,2031-12-01,220.48,")) << dated.out;
  }
  std::vector<std::string> text(base.begin(), base.end() - 3);
  const CommandOutcome summary = Loan(text);
  EXPECT_TRUE(Has(summary.out, "(APR)    %            12.00\n")) << summary.out;
  std::vector<std::string> weekly = base;
  weekly.insert(weekly.end(), {"--frequency", "weekly"});
  const CommandOutcome week = Loan(weekly);
  ASSERT_EQ(week.status, 0) << week.err;
  // The second payment is the one that shows the weekly step, 7 days after January 1; the first
  // falls on the loan date at any frequency.
  EXPECT_TRUE(Has(week.out, "2,2027-01-08,")) << week.out;

  std::vector<std::string> late = base;
  late.insert(late.end(), {"--first-payment", "2027-01-15"});
  const CommandOutcome refused = Loan(late);
  EXPECT_EQ(refused.status, 2);
  // The whole error is compared, so the refusal must be the one thing written there.
  EXPECT_EQ(refused.err,
            "quillmaster: --first-payment 2027-01-15: paid in advance, the first payment falls on "
            "the loan date\n");
  const CommandOutcome batch = Loan({"--batch", "-"},
                                    "amount,rate,years,in_advance,loan_date,first_payment\n"
                                    "10000,12,5,yes,2027-01-01,2027-01-15\n");
  // Both streams are joined, so the check holds whichever of them carries the row's refusal.
  EXPECT_TRUE(Has(batch.out + batch.err, "first_payment")) << batch.out << batch.err;
  EXPECT_TRUE(
      Has(batch.out + batch.err, "paid in advance, the first payment falls on the loan date"))
      << batch.out << batch.err;
}

}  // namespace
}  // namespace qm

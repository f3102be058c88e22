/*
 * Renders quotes to HTML and searches the resulting string for the fragments that must, or must
 * not, be there. Each test solves a loan, points a QuoteDescription at it, adds a calendar and,
 * where needed, a company, a client or extra payments, and calls HtmlQuote. Since the searches
 * include tags, classes and ids, a change of markup can fail a test even when the figures are
 * right. Rows and marker lines are counted with Occurrences.
 */
#include "report/html_quote.h"

#include <gtest/gtest.h>

#include <string>

#include "finance/extra_payments.h"
#include "finance/loan_solution.h"
#include "report/disclosure_text.h"

namespace qm {
namespace {

// Terms not set here keep their defaults. The result is taken with value(), so the arguments have
// to describe a loan that can be solved.
SolvedLoan Loan(double amount, double rate, double years) {
  LoanTerms terms;
  terms.amount = amount;
  terms.rate = rate;
  terms.years = years;
  return SolveLoan(terms).value();
}

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(HtmlQuote, ShowsTheSummaryTheChartAndTheScheduleWithItsYearLines) {
  const SolvedLoan loan = Loan(10000, 12, 5);
  QuoteDescription quote;
  // The description holds a pointer, so the loan must outlive the HtmlQuote call.
  quote.loan = &loan;
  quote.calendar = LoanCalendar{12, {1992, 1, 15}, {1991, 3, 7}};
  // Byte 0x81 is a u with umlaut in code page 437, expected below as C3 BC. The 0xFF in the
  // client's name cannot occur in UTF-8 and is expected as the replacement character, EF BF BD.
  quote.company = ReportCompany{"QUILL & SONS \x81", "12 HIGH ST", "SPRINGFIELD", "555-0100"};
  quote.clientName = "Mary <Jones> \xFF";
  quote.todayText = "03-07-1991";
  const std::string page = HtmlQuote(quote);
  // The summary screen's figures and words.
  for (const char* shown : {"10,000.00", "3,346.76", "13,346.76", "12.00", "222.44", "222.80",
                            "59 PAYMENTS OF", "FINAL PAYMENT OF", "MONTHLY"}) {
    EXPECT_NE(page.find(shown), std::string::npos) << shown;
  }
  // Markup in the texts is escaped; code page 437 and stray bytes become UTF-8.
  EXPECT_NE(page.find("QUILL &amp; SONS \xC3\xBC"), std::string::npos);
  EXPECT_NE(page.find("Mary &lt;Jones&gt; \xEF\xBF\xBD"), std::string::npos);
  EXPECT_EQ(page.find("<Jones>"), std::string::npos);
  // Self-contained: no script, nothing fetched.
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("src="), std::string::npos);
  EXPECT_EQ(page.find("href="), std::string::npos);
  // The chart's two curves, and 60 rows with a line for each of the five calendar years.
  EXPECT_NE(page.find("id=\"balance\" d=\"M70.0,20.0 "), std::string::npos);
  // SVG's y axis points down: the balance curve starts at the top, y 20, and the interest curve at
  // the bottom, y 220.
  EXPECT_NE(page.find("id=\"interest\" d=\"M70.0,220.0 "), std::string::npos);
  EXPECT_EQ(page.find("balance-with-extras"), std::string::npos);
  // Schedule rows are recognised by opening with a figure cell, which keeps the calendar-year
  // lines out of the count.
  EXPECT_EQ(Occurrences(page, "<tr><td class=\"figure\">"), 60);
  // Sixty months from January 1992 end in December 1996, touching five calendar years.
  EXPECT_EQ(Occurrences(page, "Interest paid during calendar year"), 5);
  EXPECT_NE(page.find("<td class=\"figure\">12-15-1992</td>"), std::string::npos);
}

// The page opens with the borrower's four figures, which are not the worksheet's: those stay in
// the summary under their own names.
TEST(HtmlQuote, OpensWithTheDisclosureBox) {
  LoanTerms terms;
  terms.amount = 10000;
  terms.rate = 12;
  terms.years = 5;
  // The fees separate the two sets of figures. Payments total 59 * 226.89 + 227.17 = 13,613.68;
  // less 10,000 that is the box's charge of 3,613.68, less 10,200 the summary's 3,413.68. The
  // 124.89 is the first payment's principal: 226.89 less 1 % of 10,200.
  terms.fees = 200;
  const SolvedLoan loan = SolveLoan(terms).value();
  QuoteDescription quote;
  quote.loan = &loan;
  quote.calendar = LoanCalendar{12, {2027, 2, 1}, {2027, 1, 1}};
  const std::string page = HtmlQuote(quote);
  const size_t box = page.find("<table class=\"disclosure\">");
  ASSERT_NE(box, std::string::npos);
  EXPECT_LT(box, page.find("<h2>Summary</h2>"));
  for (const char* shown :
       {"<td><span class=\"title\">ANNUAL PERCENTAGE RATE</span><div>the cost of your credit as "
        "a yearly rate</div></td>",
        "<td class=\"figure\" id=\"apr\">12.88 %</td>", "id=\"finance-charge\">$3,613.68<",
        "id=\"amount-financed\">$10,000.00<", "id=\"total-of-payments\">$13,613.68<",
        "<span id=\"payment-schedule\">59 monthly payments of $226.89 from 02-01-2027, then "
        "$227.17 on 01-01-2032</span>",
        "First payment due: <span id=\"first-payment\">02-01-2027</span>",
        "TOTAL AMOUNT FINANCED</td><td class=\"figure\">$10,200.00<",
        "FINANCE CHARGES</td><td class=\"figure\">$3,413.68<", "<th>No.</th><th>Due</th>",
        "<td class=\"figure\">$124.89</td>"}) {
    EXPECT_NE(page.find(shown), std::string::npos) << shown;
  }
  EXPECT_EQ(page.find("Loan date"), std::string::npos) << "the loan has no date of its own";
  EXPECT_EQ(page.find(std::string(kExtrasNotScheduled)), std::string::npos);

  // Giving the loan a date is what brings in the "Loan date" text, so the page is rendered a
  // second time.
  quote.loanDate = CalendarDate{2026, 12, 15};
  EXPECT_NE(HtmlQuote(quote).find("Loan date: <span id=\"loan-date\">12-15-2026</span> &middot; "
                                  "First payment due:"),
            std::string::npos);
}

TEST(HtmlQuote, WithExtrasShowsWhatTheyDo) {
  const SolvedLoan loan = Loan(200000, 6.5, 30);
  const LoanCalendar calendar{12, {2027, 1, 1}, {}};
  const LoanWithExtras paid = PayWithExtras(loan, {200, 1, {}}, calendar).value();
  QuoteDescription quote;
  quote.loan = &loan;
  quote.calendar = calendar;
  // As with the loan, only a pointer is kept, so paid must stay alive while the page is made.
  quote.withExtras = &paid;
  const std::string page = HtmlQuote(quote);
  EXPECT_EQ(page.find("<header>"), std::string::npos) << "no company, no heading";
  EXPECT_NE(page.find("PAYMENTS WITH THE EXTRAS"), std::string::npos);
  EXPECT_NE(page.find("10-01-2047"), std::string::npos);
  EXPECT_NE(page.find("id=\"balance-with-extras\""), std::string::npos);
  // The box discloses the scheduled payments alone, and says so.
  EXPECT_NE(page.find("id=\"total-of-payments\">$455,085.82<"), std::string::npos);
  EXPECT_NE(page.find(std::string(kExtrasNotScheduled)), std::string::npos);
  // The extras end the loan at payment 250 instead of 360; 249 months after 01-01-2027 is the
  // 10-01-2047 looked for above.
  EXPECT_EQ(Occurrences(page, "<tr><td class=\"figure\">"), 250);
}

TEST(HtmlQuote, ALoanWhoseTermsChangeShowsEachRunInTheSummaryChartAndSchedule) {
  LoanTerms terms;
  terms.amount = 10000;
  terms.rate = 6;
  terms.years = 2;
  // These terms split 24 payments into three runs: 1 to 6 pay interest only, 10000 * 6 % / 12 =
  // 50.00; 7 to 12 repay at 6 %; 13 to 24 repay at 9 %, the last of them being the final payment,
  // hence "11 PAYMENTS".
  terms.interestOnlyCount = 6;
  terms.rateSteps = {{13, 9}};
  const SolvedLoan loan = SolveLoan(terms).value();
  QuoteDescription quote;
  quote.loan = &loan;
  quote.calendar = LoanCalendar{12, {2027, 1, 1}, {}};
  const std::string page = HtmlQuote(quote);
  EXPECT_NE(page.find("<td>6 INTEREST-ONLY PAYMENTS OF</td><td class=\"figure\">$50.00</td>"
                      "<td>MONTHLY AT 6.00 %</td>"),
            std::string::npos);
  EXPECT_NE(page.find("<td>FROM PAYMENT 13: 11 PAYMENTS OF</td>"), std::string::npos);
  // A line in the chart where each run after the first starts: payments 7 and 13 of 24.
  EXPECT_EQ(Occurrences(page, "<g class=\"step\">"), 2);
  // The payments before a run set its x: 70 + 540 * 6 / 24 = 205, and 70 + 540 * 12 / 24 = 340.
  EXPECT_NE(page.find("<line x1=\"205.0\""), std::string::npos);
  EXPECT_NE(page.find("<line x1=\"340.0\""), std::string::npos);
  // The schedule's rows with what each pays, and a line where each run starts.
  EXPECT_EQ(Occurrences(page, "<tr><td class=\"figure\">"), 24);
  // Three here against two in the chart, because the schedule also announces the run that starts
  // at payment 1.
  EXPECT_EQ(Occurrences(page, "<tr class=\"step\">"), 3);
  EXPECT_NE(page.find("<tr class=\"step\"><td colspan=\"6\">From payment 1: interest only of "
                      "$50.00 at 6.00 %</td></tr>"),
            std::string::npos);
  EXPECT_NE(page.find("<th>Paid</th>"), std::string::npos);
  // Payment 6 is the last interest-only one: 50.00 paid, no principal, 50.00 interest, and the
  // balance still at the full 10,000.00.
  EXPECT_NE(page.find("<td class=\"figure\">6</td><td class=\"figure\">06-01-2027</td>"
                      "<td class=\"figure\">$50.00</td><td class=\"figure\">$0.00</td>"
                      "<td class=\"figure\">$50.00</td><td class=\"figure\">$10,000.00</td>"),
            std::string::npos);
}

}  // namespace
}  // namespace qm

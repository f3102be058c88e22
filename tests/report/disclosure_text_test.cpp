/*
 * Pins the exact wording and layout that a loan's disclosure is turned into. Disclosure() supplies
 * a LoanDisclosure with fixed figures and the schedule a test hands it, and the tests pass that to
 * PaymentScheduleText, DisclosureFigures or DisclosureBoxLines with a payment frequency. Results
 * are compared as whole strings, so a changed blank, comma or word fails. The last two tests cover
 * the assembled box, where figures, headings and schedule words meet.
 */
#include "report/disclosure_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

// The four figures stay the same whatever schedule is given, so they need not agree with it: the
// single payment of 11200 below still travels with a total of 13613.68. Tests that care about a
// figure overwrite it afterwards.
LoanDisclosure Disclosure(std::vector<DisclosedPayments> schedule) {
  LoanDisclosure d;
  d.aprPercent = 12.88f;
  d.financeCharge = 3613.68;
  d.amountFinanced = 10000;
  d.totalOfPayments = 13613.68;
  d.schedule = std::move(schedule);
  return d;
}

TEST(DisclosureText, ThePaymentScheduleInWords) {
  const CalendarDate feb1{2027, 2, 1}, jan1{2032, 1, 1};
  struct Case {
    // Each entry reads: number of the first payment, how many, amount, whether it is a balloon,
    // and due date. {1, 59, ...} covers payments 1 to 59, so the next entry starts at 60; {}
    // stands for no due date.
    std::vector<DisclosedPayments> schedule;
    Frequency frequency;
    std::string words;
  };
  // A lone dated payment is "on" its date and a run is "from" it. A balloon numbered 60 after
  // payments 1 to 59 or 60 gets its date, while an undated one sharing number 25 with the last
  // payment is "with the last". In the semi-monthly case payments 1 to 23 are followed by number
  // 30, so the text names that payment instead of counting one period on.
  const Case cases[] = {
      {{{1, 59, 222.44, false, feb1}, {60, 1, 222.80, false, jan1}},
       Frequency::Monthly,
       "59 monthly payments of $222.44 from 02-01-2027, then $222.80 on 01-01-2032"},
      {{{1, 1, 11200, false, feb1}},
       Frequency::Monthly,
       "1 monthly payment of $11,200.00 on 02-01-2027"},
      {{{1, 60, 185.71, false, feb1}, {60, 1, 3000.08, true, jan1}},
       Frequency::Monthly,
       "60 monthly payments of $185.71 from 02-01-2027, and a balloon payment of $3,000.08 on "
       "01-01-2032"},
      // Payments with no due dates fall a period apart from the day the loan is made.
      {{{1, 259, 51.19, false, {}}, {260, 1, 51.24, false, {}}},
       Frequency::Weekly,
       "259 weekly payments of $51.19, the first a week after the loan is made, then $51.24 a "
       "week after the last"},
      {{{1, 25, 400, false, {}}, {25, 1, 1000, true, {}}},
       Frequency::BiWeekly,
       "25 bi-weekly payments of $400.00, the first two weeks after the loan is made, and a "
       "balloon payment of $1,000.00 with the last"},
      {{{1, 1, 1120, false, {}}},
       Frequency::Yearly,
       "1 yearly payment of $1,120.00, a year after the loan is made"},
      // Runs of other amounts in between, and a payment after a period without one.
      {{{1, 12, 50, false, {}}, {13, 11, 450.50, false, {}}, {30, 1, 90, false, {}}},
       Frequency::SemiMonthly,
       "12 semi-monthly payments of $50.00, the first half a month after the loan is made, then "
       "11 payments of $450.50, the first half a month after the last, then $90.00 with payment "
       "30"},
      {{{1, 12, 50, false, feb1}, {13, 48, 250, false, CalendarDate{2028, 2, 1}}},
       Frequency::Monthly,
       "12 monthly payments of $50.00 from 02-01-2027, then 48 payments of $250.00 from "
       "02-01-2028"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    EXPECT_EQ(PaymentScheduleText(Disclosure(c.schedule), c.frequency), c.words);
  }
  // Paid in advance, the first payment falls on the day the loan is made and a balloon a period
  // after the last.
  LoanDisclosure inAdvance = Disclosure({{1, 260, 42.66, false, {}}, {261, 1, 2999.19, true, {}}});
  // Balloon number 261 is one past the 260 regular payments, which is why it is worded as a week
  // after the last and not with it.
  inAdvance.inAdvance = true;
  EXPECT_EQ(PaymentScheduleText(inAdvance, Frequency::Weekly),
            "260 weekly payments of $42.66, the first on the day the loan is made, and a balloon "
            "payment of $2,999.19 a week after the last");
}

// The figures come back in a fixed order: rate, finance charge, amount financed, total of
// payments. An empty schedule is enough, as none of them is worked out from it here.
TEST(DisclosureText, FiguresCarryTheirSigns) {
  LoanDisclosure d = Disclosure({});
  EXPECT_EQ(DisclosureFigures(d),
            (std::array<std::string, 4>{"12.88 %", "$3,613.68", "$10,000.00", "$13,613.68"}));
  // A rebate past the interest: a negative charge and rate; an APR past what is shown.
  d.aprPercent = -1.5f;
  // The minus sign goes before the dollar sign, giving "-$25.00".
  d.financeCharge = -25;
  EXPECT_EQ(DisclosureFigures(d)[0], "-1.50 %");
  EXPECT_EQ(DisclosureFigures(d)[1], "-$25.00");
  d.aprOver = true;
  // Percentages get no thousands separator, so 1000 shows as "1000.00", unlike the dollar amounts.
  d.aprPercent = 1000;
  EXPECT_EQ(DisclosureFigures(d)[0], "over 1000.00 %");
  EXPECT_EQ(DollarText(0), "$0.00");
  EXPECT_EQ(DollarText(105002391127.73), "$105,002,391,127.73");
}

TEST(DisclosureText, TheBoxInPlainText) {
  const LoanDisclosure d = Disclosure({{1, 59, 226.89, false, CalendarDate{2027, 2, 1}},
                                       {60, 1, 227.17, false, CalendarDate{2032, 1, 1}}});
  // Each box holds 16 columns of text with a blank on either side, so a line is 4 * 19 + 1 = 77
  // long. "credit will cost" just fits; the longest description sets the height, and shorter ones
  // are filled with blank lines.
  const std::vector<std::string> expected = {
      "+------------------+------------------+------------------+------------------+",
      "| ANNUAL           | FINANCE CHARGE   | Amount Financed  | Total of         |",
      "| PERCENTAGE RATE  |                  |                  | Payments         |",
      "|                  |                  |                  |                  |",
      "| the cost of your | the dollar       | the amount of    | the amount you   |",
      "| credit as a      | amount the       | credit provided  | will have paid   |",
      "| yearly rate      | credit will cost | to you or on     | after you have   |",
      "|                  | you              | your behalf      | made all         |",
      "|                  |                  |                  | payments as      |",
      "|                  |                  |                  | scheduled        |",
      "|                  |                  |                  |                  |",
      "|          12.88 % |        $3,613.68 |       $10,000.00 |       $13,613.68 |",
      "+------------------+------------------+------------------+------------------+",
      "Your payment schedule:",
      "59 monthly payments of $226.89 from 02-01-2027, then $227.17 on 01-01-2032",
  };
  EXPECT_EQ(DisclosureBoxLines(d, Frequency::Monthly), expected);
}

// A figure wider than a box widens all four alike; the schedule's words wrap at 79 columns.
TEST(DisclosureText, WideFiguresAndLongSchedules) {
  LoanDisclosure d = Disclosure({{1, 259, 51.19, false, {}}, {260, 1, 51.24, false, {}}});
  d.totalOfPayments = 105002391127.73;
  const std::vector<std::string> lines = DisclosureBoxLines(d, Frequency::Weekly);
  const std::string border = lines.front();
  // "$105,002,391,127.73" takes 19 columns; two blanks and one border make 22 a box, plus the
  // closing border: 89 in all.
  EXPECT_EQ(border.size(), 4 * 22 + 1u);
  // Ends as the index of the schedule heading, so boxLines - 1 is the bottom border and boxLines -
  // 2 the row of figures.
  size_t boxLines = 0;
  while (lines[boxLines] != "Your payment schedule:") ++boxLines;
  for (size_t k = 0; k < boxLines; ++k) EXPECT_EQ(lines[k].size(), border.size()) << lines[k];
  EXPECT_EQ(lines[boxLines - 2],
            "|             12.88 % |           $3,613.68 |          $10,000.00 | "
            "$105,002,391,127.73 |");
  // This line is 76 columns long; adding " $51.24" would make 83, past the limit, so the amount
  // moves down whole.
  EXPECT_EQ(lines[boxLines + 1],
            "259 weekly payments of $51.19, the first a week after the loan is made, then");
  EXPECT_EQ(lines[boxLines + 2], "$51.24 a week after the last");
}

}  // namespace
}  // namespace qm

/*
 * Checks the printed loan and depreciation reports line by line. ReportFixture settles a loan or
 * depreciation in the app's state, DescribeReport turns that state into a ReportDescription, and
 * ReportLines turns the description into text. Tests adjust the app between settling and
 * reporting, since the description is taken when Report() is called. RowNumber, ScheduleRows and
 * YearLines then read the text back into numbers, pages and year totals by fixed column positions,
 * so those helpers and the report's columns must change together.
 */
#include "report/report_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "finance/formulas.h"
#include "format/picture.h"
#include "loan/schedule_fixture.h"
#include "printing/calculation_report.h"
#include "report/report_description.h"

namespace qm {
namespace {

using Lines = std::vector<std::string>;
using test::ScheduleFixture;

// Rules span the full 79 columns of a report line, the same width the heading fields are centred
// in.
const std::string kRule(79, '=');
// The scripted terminal's date, which heads every schedule.
const std::string kTitleDate = "03-07-1991";

// A company and a client filled in, and a loan or a depreciation settled on top.
struct ReportFixture : ScheduleFixture {
  // These are the texts kHeading expects; a change to one needs the same change there.
  ReportFixture() {
    app.companyName = "QUILL & SONS FINANCE";
    app.companyAddress = "12 HIGH STREET";
    app.companyCity = "SPRINGFIELD, IL 62701";
    app.companyPhone = "(217) 555-0100";
    app.client.clientName = "MARY JONES";
    app.client.clientStreet = "45 OAK AVENUE";
    app.client.clientCityLine = "DECATUR, IL 62521";
  }

  // A monthly loan of 10000 at 12 % whose first payment is due on month-day-year.
  void MonthlyLoan(int16_t count, int16_t month, int16_t year, int16_t day) {
    // The date goes in as month, year, day: MonthlyLoan(60, 1, 1992, 15) is first due on January
    // 15, 1992.
    SettleLoan(10000, 12, count, Monthly(), month, year, day);
  }

  // The worksheet texts are set after settling. They supply the "5 MONTHS" and the purchase date
  // in the report, where the eight digits 03071991 come out as 03-07-1991.
  void Depreciation(double price, int16_t life, double scrap) {
    SettleDepreciation(price, life, scrap);
    app.worksheet.periodPlural = "MONTHS";
    app.worksheet.dueDateText = "03071991";
  }

  // The report as the printing run describes it, dated by the scripted terminal's clock.
  ReportDescription Description() {
    // Built afresh from the app at each call, so a test has to finish its changes to the app
    // before asking for it.
    return DescribeReport(app, app, app.console.LocalNow(), app.console.TodayText());
  }
  Lines Report() { return ReportLines(Description()); }
};

// Eleven lines, shared by the loan and the depreciation reports: four for the company, three
// blank, three for the client and one blank. Line indexes used in the tests below count from here.
const Lines kHeading = {
    "                             QUILL & SONS FINANCE",
    "                                12 HIGH STREET",
    "                             SPRINGFIELD, IL 62701",
    "                                (217) 555-0100",
    "",
    "",
    "",
    "     PREPARED FOR:  MARY JONES",
    "                    45 OAK AVENUE",
    "                    DECATUR, IL 62521",
    "",
};
// Lines before the first schedule row.
constexpr size_t kLoanScheduleStart = 27;

// Takes the first list by value, so the shared kHeading is copied and stays as it is.
Lines Joined(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A schedule row of the report and the page it is printed on.
struct Row {
  int payment;
  int page;
  // Index into the report's lines, letting a test go back to the row's full text or to the lines
  // after it.
  size_t line;
};

// The number in the first cells of a schedule row; 0 for any other line.
int RowNumber(const std::string& line, size_t numberCells) {
  // The width depends on the layout: 6 cells for monthly rows, 14 for other loans, 11 for
  // depreciation. A line shorter than that yields what it has, and an empty or blank one counts as
  // no row.
  const std::string head = line.substr(0, numberCells);
  if (head.find_first_not_of(' ') == std::string::npos ||
      head.find_first_not_of(" 0123456789") != std::string::npos) {
    // Zero can serve as "not a row" because payments and periods are numbered from 1. Rules, form
    // feeds and, at 14 cells, the "I" of "Interest" end up here.
    return 0;
  }
  // Only blanks and at least one digit remain, so stoi finds a number after skipping the leading
  // blanks.
  return std::stoi(head);
}

// The schedule rows: the lines after the column heading whose first cells hold a number.
std::vector<Row> ScheduleRows(const Lines& lines, size_t start, size_t numberCells) {
  // The first page carries no page number in the text, so counting starts at 1 and changes when a
  // "Page n" line is met.
  std::vector<Row> rows;
  int page = 1;
  for (size_t i = start; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // The length test comes first because compare throws when its start lies past the end of the
    // line. A match proves that 73 characters exist, so substr(73) is in range.
    if (line.size() > 69 && line.compare(69, 4, "Page") == 0) page = std::stoi(line.substr(73));
    if (const int number = RowNumber(line, numberCells)) rows.push_back({number, page, i});
  }
  return rows;
}

// The calendar-year lines: the payment before each, its year and its amount.
struct YearLine {
  int afterPayment;
  std::string year;
  std::string amount;
};

std::vector<YearLine> YearLines(const Lines& lines, size_t numberCells) {
  // The 13 leading blanks are part of the label, so a match also fixes the column in which the
  // text starts.
  static const std::string kLabel = "             Interest paid during calendar year";
  std::vector<YearLine> found;
  // Remembers the last row seen, which is how a year line learns the payment it follows; it would
  // be 0 if no row came before.
  int payment = 0;
  for (size_t i = kLoanScheduleStart; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.compare(0, kLabel.size(), kLabel) == 0) {
      // Finds the two blanks directly before the equals sign. In " 1992   =" that leaves " 1992 "
      // as the year, with its own blank on each side.
      const size_t equals = line.find("  =");
      // The amount fills exactly 13 cells after the equals sign and ends the line.
      EXPECT_EQ(line.size(), equals + 3 + 13) << line;
      found.push_back(
          {payment, line.substr(kLabel.size(), equals - kLabel.size()), line.substr(equals + 3)});
    } else if (const int number = RowNumber(line, numberCells)) {
      payment = number;
    }
  }
  return found;
}

// Two decimals without thousands separators, as the amounts on the calendar-year lines are
// printed.
std::string Cents(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// Payment r is at index r in the schedule's rows, so both ends are payment numbers and both are
// included. The last one must not exceed the payment count.
double InterestOf(const ReportFixture& f, int first, int last) {
  double sum = 0;
  for (int r = first; r <= last; ++r) sum += f.app.loan.schedule.rows[size_t(r)].interest;
  return sum;
}

TEST(ReportText, SummaryOnlyLoanReport) {
  ReportFixture f;
  f.MonthlyLoan(60, 1, 1992, 15);
  SolvedLoan& loan = f.app.loan;
  // Net amount, fees and APR are written over the settled loan, chosen so that 9,750 + 250 gives
  // the 10,000 financed. The remaining figures are the solved ones: 59 * 222.44 + 222.80 =
  // 13,346.76.
  loan.netAmount = 9750;
  loan.loanFees = 250;
  loan.summary.aprPercent = 12.68f;
  // A report kind of -1 asks for the summary alone: the lines stop after the schedule's title and
  // rule, with no column heading or rows.
  f.app.client.reportKind = -1;

  const Lines expected =
      Joined(kHeading,
             {
                 "     Net to Borrower                 $         9,750.00",
                 "     Sum of loan fees                $           250.00",
                 "     Total amount financed           $        10,000.00",
                 "     Interest rate                   %            12.00",
                 "     Finance charges                 $         3,346.76",
                 "     Total of payments               $        13,346.76",
                 "     Annual percentage rate (APR)    %            12.68",
                 "     Number of payments                              60",
                 "     59 payments of                  $           222.44  MONTHLY",
                 "     Final payment of                $           222.80",
                 "",
                 "",
                 "AMORTIZATION SCHEDULE                                                03-07-1991",
                 kRule,
             });
  EXPECT_EQ(f.Report(), expected);
}

// The description reads the one first payment date and the solved loan's figures as the engine
// wrote them.
TEST(ReportText, DescriptionReadsTheFirstPaymentDateAndTheSolvedFigures) {
  ReportFixture f;
  f.MonthlyLoan(14, 11, 1991, 30);
  f.app.client.reportKind = -1;

  const ReportDescription report = f.Description();
  EXPECT_EQ(report.kind, ReportKind::SummaryOnly);
  EXPECT_EQ(report.subject, ReportSubject::Loan);
  EXPECT_EQ(report.firstPayment, (CalendarDate{1991, 11, 30}));
  EXPECT_EQ(report.loan, f.app.loan);
  EXPECT_DOUBLE_EQ(report.loan.summary.totalOfPayments, 10000 + f.app.loan.schedule.financeCharges);
  EXPECT_EQ(report.todayText, kTitleDate);

  // Kind 0 brings the schedule rows back; the loan itself is unchanged.
  f.app.client.reportKind = 0;
  const Lines lines = f.Report();
  const auto rows = ScheduleRows(lines, kLoanScheduleStart, 6);
  ASSERT_EQ(rows.size(), 14u);
  EXPECT_EQ(lines[rows[0].line].substr(12, 13), "Nov 30, 1991 ");
  // Payment 4 falls in February of a leap year and is cut to the 29th, while payment 14 is on the
  // 30th again: the day comes from the first payment, not from the previous one.
  EXPECT_EQ(lines[rows[3].line].substr(12, 13), "Feb 29, 1992 ");
  EXPECT_EQ(lines[rows[13].line].substr(12, 13), "Dec 30, 1992 ");
}

// Building the lines changes nothing it is given, so a second copy is the same.
TEST(ReportText, LinesLeaveTheirDescriptionAsItWas) {
  struct Case {
    const char* name;
    // Each case settles its own fresh fixture, so nothing carries over from one case to the next.
    std::function<void(ReportFixture&)> settle;
  };
  const Case cases[] = {
      {"monthly table", [](ReportFixture& f) { f.MonthlyLoan(40, 11, 1991, 31); }},
      {"monthly summary",
       [](ReportFixture& f) {
         f.MonthlyLoan(40, 11, 1991, 31);
         f.app.client.reportKind = -1;
       }},
      {"weekly table",
       [](ReportFixture& f) { f.SettleLoan(5000, 9, 104, ScheduleFixture::Weekly()); }},
      {"depreciation table", [](ReportFixture& f) { f.Depreciation(10000, 40, 1000); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportFixture f;
    c.settle(f);
    const ReportDescription report = f.Description();
    // Kept from before the first run, and compared after each one, so a change made by either call
    // to ReportLines shows up.
    const ReportDescription copy = report;
    const Lines first = ReportLines(report);
    EXPECT_EQ(report, copy);
    EXPECT_EQ(ReportLines(report), first);
    EXPECT_EQ(report, copy);
  }
}

TEST(ReportText, PaymentLinesWithAndWithoutBalloon) {
  struct Case {
    int16_t count;
    double balloon;
    std::string paymentLine;
    std::string lastLabel;
  };
  // Without a balloon the last payment is listed apart, so a count of 12 reads "11 payments" and a
  // count of 1 reads "0 payments". With a balloon all 12 are regular payments and the balloon
  // comes on top. The labels are padded to keep the dollar sign in one column.
  const Case cases[] = {
      {1, 0, "     0 payments of                   $", "     Final payment of                $"},
      {12, 0, "     11 payments of                  $", "     Final payment of                $"},
      {12, 2000, "     12 payments of                  $",
       "     Balloon payment due             $"},
      {360, 0, "     359 payments of                 $", "     Final payment of                $"},
      {2600, 500, "     2600 payments of                $",
       "     Balloon payment due             $"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    ReportFixture f;
    f.MonthlyLoan(c.count, 1, 1992, 15);
    SolvedLoan& w = f.app.loan;
    // The fixture settled the loan without a balloon, so the payment and schedule are worked out
    // again below for the amount set here.
    w.balloonPayment = c.balloon;
    LoanSchedule built = BuildLoanSchedule(
        w.amountFinanced, w.periodicRateFraction,
        SolvePayment(w.amountFinanced, w.periodicRateFraction, c.count, c.balloon), c.count,
        c.balloon, false);
    // The built payment and count replace the settled ones together with the schedule, so the
    // three agree with each other.
    w.payment = built.payment;
    w.paymentCount = built.paymentCount;
    w.schedule = std::move(built.schedule);
    // Has to follow the assignments above, because the summary is drawn from the loan as it then
    // stands.
    w.summary = SummarizeLoan(w);
    f.app.client.reportKind = -1;
    // The last payment absorbs what the rounded rows leave owing; a balloon is that balance.
    const AmortizationRow& last = f.app.loan.schedule.rows.back();
    // With a balloon the last row's balance is what remains to be paid. Without one, the final
    // payment is that row's principal and interest plus any balance left by rounding.
    const double lastPayment =
        c.balloon > 0 ? last.balance : last.principal + last.interest + last.balance;
    const std::string payment = FormatReportPicture(w.payment, "   ###,###,###.##");
    const std::string final = FormatReportPicture(lastPayment, "   ###,###,###.##");

    const Lines lines = f.Report();
    // Eleven heading lines, ten summary lines, two blanks, the title and its rule. The payment
    // line is the ninth of the summary, index 11 + 8 = 19.
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[19], c.paymentLine + payment + "  MONTHLY");
    EXPECT_EQ(lines[20], c.lastLabel + final);
  }
}

TEST(ReportText, HeadingFieldsAreCentredOnTheLine) {
  struct Case {
    std::string name;
    size_t blanks;
  };
  // The blanks are (79 - length) / 2 rounded down: 39 for one character, 38 for two and also for
  // three. A text of 79 or more starts in the first column and is not cut.
  const Case cases[] = {
      {"", 0},
      {"A", 39},
      {"AB", 38},
      {"ABC", 38},
      {std::string(79, 'X'), 0},
      {std::string(80, 'X'), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportFixture f;
    f.MonthlyLoan(12, 1, 1992, 15);
    f.app.companyName = c.name;
    f.app.client.clientStreet = "";
    const Lines lines = f.Report();
    EXPECT_EQ(lines[0], c.name.empty() ? "" : std::string(c.blanks, ' ') + c.name);
    // An empty client field leaves an empty line, without the indent, so the lines after it keep
    // their places.
    EXPECT_EQ(lines[8], "");
  }
}

TEST(ReportText, MonthlyDueDatesClampTheFirstPaymentDay) {
  struct Case {
    int16_t year;
    std::string february, nextFebruary;
  };
  // Leap years go by the last two digits of the year, 1900 included.
  const Case cases[] = {{1991, "Feb 28, 1991 ", "Feb 29, 1992 "},
                        {1992, "Feb 29, 1992 ", "Feb 28, 1993 "},
                        {1900, "Feb 29, 1900 ", "Feb 28, 1901 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    ReportFixture f;
    // Fourteen payments from January 31 pass through two Februaries, one in a leap year and one
    // not.
    f.MonthlyLoan(14, 1, c.year, 31);
    const Lines lines = f.Report();
    EXPECT_EQ(lines[kLoanScheduleStart - 2],
              "  Payment#    Due Date           Principal         Interest          Balance");
    const auto rows = ScheduleRows(lines, kLoanScheduleStart, 6);
    ASSERT_EQ(rows.size(), 14u);
    const std::string y = std::to_string(c.year) + " ";
    const std::string next = std::to_string(c.year + 1) + " ";
    // The day is the 31st or the month's last day, whichever comes first, and it recovers: March
    // is back on the 31st after a February cut to 28 or 29.
    const std::string dates[] = {"Jan 31, " + y,    c.february,     "Mar 31, " + y, "Apr 30, " + y,
                                 "May 31, " + y,    "Jun 30, " + y, "Jul 31, " + y, "Aug 31, " + y,
                                 "Sep 30, " + y,    "Oct 31, " + y, "Nov 30, " + y, "Dec 31, " + y,
                                 "Jan 31, " + next, c.nextFebruary};
    for (size_t k = 0; k < rows.size(); ++k) {
      const std::string& line = lines[rows[k].line];
      // The number takes 6 cells and 6 blanks follow, so the 13 cells of the date begin at column
      // 12.
      EXPECT_EQ(line.substr(0, 12), FormatReportPicture(double(k + 1), "  ####") + "      ");
      EXPECT_EQ(line.substr(12, 13), dates[k]);
    }
  }
}

TEST(ReportText, MonthlyRowColumns) {
  ReportFixture f;
  f.MonthlyLoan(12, 7, 1992, 5);
  const Lines lines = f.Report();
  const auto& table = f.app.loan.schedule.rows;
  // A one-digit day gets one more blank, so the figures stay in their columns.
  char expected[128];
  // Principal is expected as the payment less the interest, and index 1 of the table is payment 1.
  // The date's 13 cells include the extra blank for the one-digit day.
  std::snprintf(expected, sizeof expected, "     1      Jul 5, 1992  %17.2f%17.2f%17.2f",
                f.app.loan.payment - table[1].interest, table[1].interest, table[1].balance);
  EXPECT_EQ(lines[kLoanScheduleStart], expected);
  // 12 cells for the number, 13 for the date and three figures of 17 make 76.
  EXPECT_EQ(lines[kLoanScheduleStart].size(), 76u);
  // Every row keeps the length of the two-digit days.
  for (const Row& r : ScheduleRows(lines, kLoanScheduleStart, 6)) {
    EXPECT_EQ(lines[r.line].size(), 76u) << lines[r.line];
  }
}

// The printed due dates are the screen's, and a year of fewer digits keeps the figures in their
// columns like a one-digit day.
TEST(ReportText, MonthlyDueDatesAgreeWithTheScreenAndKeepTheirColumns) {
  ReportFixture f;
  // Year 999 has three digits, and 24 payments carry the loan into year 1000, so both widths occur
  // in one report.
  f.MonthlyLoan(24, 1, 999, 5);
  const Lines lines = f.Report();
  const auto rows = ScheduleRows(lines, kLoanScheduleStart, 6);
  ASSERT_EQ(rows.size(), 24u);
  for (const Row& r : rows) {
    const std::string& line = lines[r.line];
    EXPECT_EQ(line.size(), 76u) << line;
    std::string date = DueDateText(f.app.monthNames, f.app.firstPayment, r.payment) + " ";
    // "Jan 5, 999 " has 11 characters and is padded to 13; the longest form, such as "Nov 30, 1991
    // ", already has 13.
    date.resize(13, ' ');
    EXPECT_EQ(line.substr(12, 13), date) << line;
  }
  EXPECT_EQ(lines[rows[0].line].substr(12, 13), "Jan 5, 999   ");
  EXPECT_EQ(lines[rows[23].line].substr(12, 13), "Dec 5, 1000  ");
}

TEST(ReportText, CalendarYearLinesOfMonthlyLoans) {
  struct Case {
    int16_t count;
    int16_t startMonth;
    std::vector<int> after;          // the payments followed by a calendar-year line
    std::vector<std::string> years;  // as plain number items
  };
  // A line follows each December payment and the last payment, but only once when they coincide.
  // Thirty payments from February 1992 reach December at 11 and 23 and end at 30; twelve from
  // January end in December and get a single line.
  const Case cases[] = {
      {12, 1, {12}, {" 1992 "}},
      {12, 7, {6, 12}, {" 1992 ", " 1993 "}},
      {1, 12, {1}, {" 1992 "}},
      {30, 2, {11, 23, 30}, {" 1992 ", " 1993 ", " 1994 "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " from " << c.startMonth);
    ReportFixture f;
    f.MonthlyLoan(c.count, c.startMonth, 1992, 15);
    const auto found = YearLines(f.Report(), 6);
    ASSERT_EQ(found.size(), c.after.size());
    int first = 1;
    for (size_t k = 0; k < found.size(); ++k) {
      EXPECT_EQ(found[k].afterPayment, c.after[k]);
      EXPECT_EQ(found[k].year, c.years[k]);
      // Each year's amount adds the interest from the payment after the previous year line up to
      // the one before this line, so no payment is counted twice.
      const std::string sum = Cents(InterestOf(f, first, c.after[k]));
      EXPECT_EQ(found[k].amount, std::string(13 - sum.size(), ' ') + sum);
      first = c.after[k] + 1;
    }
  }
}

TEST(ReportText, PagesHold32PaymentsThen52) {
  struct Case {
    int16_t count;
    int pages;
  };
  // The counts sit on either side of the breaks: 32 fills the first page and 32 + 52 = 84 the
  // second, so 33 and 85 each open another. For 360, the 328 payments left after page one need
  // seven more pages.
  const Case cases[] = {{32, 1}, {33, 2}, {84, 2}, {85, 3}, {360, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    ReportFixture f;
    f.MonthlyLoan(c.count, 3, 1992, 15);
    const Lines lines = f.Report();
    const auto rows = ScheduleRows(lines, kLoanScheduleStart, 6);
    ASSERT_EQ(rows.size(), size_t(c.count));
    for (const Row& r : rows) {
      // Calendar-year lines make pages longer without moving the breaks.
      EXPECT_EQ(r.page, r.payment <= 32 ? 1 : 2 + (r.payment - 33) / 52) << r.payment;
    }
    int formFeeds = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].find('\f') == std::string::npos) continue;
      ++formFeeds;
      // Checked with ASSERT because the next line copies six lines from here, which must exist.
      ASSERT_LT(i + 6, lines.size());
      const Lines pageHead(lines.begin() + long(i), lines.begin() + long(i) + 6);
      const Lines expected = {
          "\f", "", "", std::string(69, ' ') + "Page " + std::to_string(formFeeds + 1) + " ",
          "",   ""};
      EXPECT_EQ(pageHead, expected);
    }
    // The run prints the final form feed itself.
    EXPECT_EQ(formFeeds, c.pages - 1);
    // The last payment's calendar-year line closes the report, its text starting after 13 blanks.
    EXPECT_EQ(lines.back().find("Interest paid during calendar year"), 13u);
  }
}

TEST(ReportText, WeeklyLoanHasNumbersAndOneYearLine) {
  ReportFixture f;
  // A weekly loan has no due dates in its rows: the number takes 14 cells and the three figures
  // follow directly.
  f.SettleLoan(5000, 9, 104, ScheduleFixture::Weekly());
  const Lines lines = f.Report();
  EXPECT_EQ(lines[kLoanScheduleStart - 2],
            "      Payment          Principal          Interest           Balance");
  const auto& table = f.app.loan.schedule.rows;
  char expected[128];
  std::snprintf(expected, sizeof expected, "          1   %17.2f%17.2f%17.2f",
                f.app.loan.payment - table[1].interest, table[1].interest, table[1].balance);
  EXPECT_EQ(lines[kLoanScheduleStart], expected);
  EXPECT_EQ(ScheduleRows(lines, kLoanScheduleStart, 14).size(), 104u);

  // 104 weeks after 03-07-1991 is 03-04-1993.
  const auto found = YearLines(lines, 14);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].afterPayment, 104);
  EXPECT_EQ(found[0].year, " 1993 ");
  // With a single year line for the whole loan, its amount is all the interest paid, not one
  // year's share.
  const std::string all = Cents(f.app.loan.schedule.financeCharges);
  EXPECT_EQ(found[0].amount, std::string(13 - all.size(), ' ') + all);
}

TEST(ReportText, YearOfANonMonthlyPayment) {
  struct Case {
    CalendarDate today;
    int periodsPerYear;
    int payment;
    int year;
  };
  // Neighbouring dates mark the turn of the year. Weekly, December 25 + 7 days is January 1, 1992,
  // while December 24 + 7 is still December 31, 1991. Every two weeks, December 17 and 18 + 14
  // days part in the same way. Monthly from January 7, payment 11 falls in December and payment 12
  // in the next January.
  const Case cases[] = {
      {{1991, 3, 7}, 52, 104, 1993}, {{1991, 3, 7}, 52, 2600, 2041}, {{1991, 12, 25}, 52, 1, 1992},
      {{1991, 12, 24}, 52, 1, 1991}, {{1991, 12, 17}, 26, 1, 1991},  {{1991, 12, 18}, 26, 1, 1992},
      {{1991, 12, 15}, 24, 1, 1991}, {{1991, 12, 16}, 24, 1, 1992},  {{1991, 3, 7}, 24, 24, 1992},
      {{1991, 3, 7}, 24, 43, 1992},  {{1991, 3, 7}, 24, 44, 1993},   {{1991, 3, 7}, 1, 5, 1996},
      {{1991, 1, 7}, 12, 11, 1991},  {{1991, 1, 7}, 12, 12, 1992},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.today.year << "-" << c.today.month << "-" << c.today.day
                                    << " " << c.periodsPerYear << " x " << c.payment);
    EXPECT_EQ(CalendarYearOfPayment(c.today, c.periodsPerYear, c.payment), c.year);
  }
}

TEST(ReportText, DepreciationReportWithAScrapValue) {
  ReportFixture f;
  f.Depreciation(10000, 5, 1000);
  f.app.client.equipmentName = "DRILL PRESS";
  f.app.client.serialNumber = "DP-5521";
  const std::string kTitle =
      "DEPRECIATION SCHEDULE                                                " + kTitleDate;
  // The amount to write off is 10,000 - 1,000 = 9,000. Straight line takes 9,000 / 5 = 1,800 a
  // period. Sum of digits divides by 1 + 2 + 3 + 4 + 5 = 15, so the first period takes 5/15, or
  // 3,000, and the last 1/15, or 600. Both columns total 9,000.
  const Lines expected = Joined(
      kHeading, {
                    "",
                    "",
                    "     Equipment to be depreciated:     DRILL PRESS",
                    "     Identification / Serial Number:  DP-5521",
                    "     Purchase price of equipment:     $10,000.00",
                    "     Date of purchase:                03-07-1991",
                    "     Depreciation period:             5 MONTHS",
                    "     Scrap Value after depreciation:  $1,000.00",
                    "     Straight line depreciation:      $1,800.00 per period",
                    "",
                    "",
                    kTitle,
                    kRule,
                    "      Period                    Straight Line                  Sum of Digits",
                    kRule,
                    "          1                          1,800.00                       3,000.00",
                    "          2                          1,800.00                       2,400.00",
                    "          3                          1,800.00                       1,800.00",
                    "          4                          1,800.00                       1,200.00",
                    "          5                          1,800.00                         600.00",
                    kRule,
                    "                                     9,000.00                       9,000.00",
                });
  EXPECT_EQ(f.Report(), expected);

  f.app.client.reportKind = -1;
  const Lines summary = f.Report();
  // The first 24 lines run up to the rule under the schedule's title, so the summary drops the
  // column heading, the rows and the totals.
  EXPECT_EQ(summary, Lines(expected.begin(), expected.begin() + 24));
}

TEST(ReportText, DepreciationPagesAndTotals) {
  struct Case {
    double price;
    int16_t life;
    int pages;
    std::string totals;  // from column 32
  };
  const Case cases[] = {
      // The totals add the periods' whole cents: 333.33 + 333.34 + 333.33, and 500.00 +
      // 333.33 + 166.67, each the depreciable amount.
      {1000, 3, 1, "      1,000.00                       1,000.00"},
      {3000, 30, 1, "      3,000.00                       3,000.00"},
      {3100, 31, 2, "      3,100.00                       3,100.00"},
      {8300, 83, 3, "      8,300.00                       8,300.00"},
      // Figures past the report picture still add up to the figures printed.
      {2e9, 1, 1, "2,000,000,000.00" + std::string(15, ' ') + "2,000,000,000.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.life);
    ReportFixture f;
    f.Depreciation(c.price, c.life, 0);
    const Lines lines = f.Report();
    // The depreciation summary is one line shorter than the loan's, so its rows start one line
    // earlier, at 26.
    constexpr size_t kStart = kLoanScheduleStart - 1;
    const auto rows = ScheduleRows(lines, kStart, 11);
    ASSERT_EQ(rows.size(), size_t(c.life));
    int formFeeds = 0;
    for (const std::string& line : lines) formFeeds += line == "\f" ? 1 : 0;
    EXPECT_EQ(formFeeds, c.pages - 1);
    for (const Row& r : rows) {
      // The first page holds 31 periods, one fewer than a loan's, and later pages 52: period 32
      // opens page 2 and period 84 would open page 4 - 1 + 1 after 31 + 52 = 83 fill the first
      // two.
      EXPECT_EQ(r.page, r.payment <= 31 ? 1 : 2 + (r.payment - 32) / 52) << r.payment;
    }
    // A page break follows a full page even after the last period, before the totals.
    const size_t afterLast = rows.back().line + 1;
    // These lives fill their last page exactly, 31 and 31 + 52, so the totals go to a page of
    // their own: six lines of page head, then the rule.
    if (c.life == 31 || c.life == 83) {
      EXPECT_EQ(lines[afterLast], "\f");
      EXPECT_EQ(lines[afterLast + 3].substr(69), "Page " + std::to_string(c.pages) + " ");
      EXPECT_EQ(lines[afterLast + 6], kRule);
    } else {
      EXPECT_EQ(lines[afterLast], kRule);
    }
    EXPECT_EQ(lines.back(), std::string(31, ' ') + c.totals);
  }
}

}  // namespace
}  // namespace qm

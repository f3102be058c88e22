/*
 * Builds the printed report from the application's live worksheet, schedules, client and company
 * data. ReportLines first stores the first payment's date and the total of payments in that state,
 * then a builder appends heading, summary and schedule to one list of lines. In a monthly schedule
 * the worksheet's payment month and year are the running date: the column heading sets the month
 * back by one and each row moves it forward, so both can end up changed. For other frequencies the
 * year of the last payment comes from calendar arithmetic starting at today.
 */
#include "reports/report_text.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string_view>

#include "app/app.h"
#include "format/cents.h"
#include "format/number_text.h"
#include "format/picture.h"
#include "loan/schedule_tables.h"

namespace qm {

namespace {

constexpr std::string_view kFormFeed = "\f";
constexpr size_t kRuleLength = 79;
constexpr int kPageNumberColumn = 70;
constexpr int kDateColumn = 70;
// Where the amounts of a monthly payment line start, after "Mmm dd, yyyy ".
constexpr int kPrincipalColumn = 26;
// Lines on the first page up to the first schedule row, as counted for a loan report.
constexpr int16_t kLinesBeforeSchedule = 27;
// Equals the lines PageBreak adds: form feed, two blanks, page number, two blanks.
constexpr int16_t kLinesAfterPageBreak = 6;
constexpr int16_t kLinesPerPage = 58;

// A picture wide enough for any amount the entry fields let through, so that the cent-rounded
// figures summed for the depreciation totals never overflow to '%'.
constexpr std::string_view kCentsPicture = "####################.##";

// Blanks so that the next character lands in `column` (from 1); nothing when it is already
// there or beyond.
void PadTo(std::string& line, int column) {
  // Long centred texts can ask for a column below 1; without the clamp the conversion to size_t
  // would request an enormous padding.
  const size_t wanted = static_cast<size_t>(std::max(0, column - 1));
  if (line.size() < wanted) line.append(wanted - line.size(), ' ');
}

// A number printed without a picture: its sign position, its digits and one trailing blank.
std::string PlainNumber(int value) {
  return NumberText(value) + " ";
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  // Text of nothing but blanks becomes empty; "  359 " runs from index 2 to 4 and gives "359".
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// The value of a date text's part, rounded to the nearest whole number; 0 when the text is
// too short to hold it.
int16_t DatePart(std::string_view text, size_t position, size_t length) {
  // substr throws when the position lies beyond the end, so short text is caught here. A part that
  // is merely cut off is read as far as it goes.
  if (position >= text.size()) return 0;
  const double value = std::nearbyint(NumberValue(text.substr(position, length)));
  // Converting a double outside the range of int16_t is undefined, so the value is limited first.
  return static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0));
}

// Reads and also changes the App it is given. A second build needs a new builder and the first
// payment date set again, which ReportLines takes care of.
class ReportBuilder {
 public:
  explicit ReportBuilder(App& app) : app_(app), ws_(app.worksheet), s_(app.schedules) {}

  std::vector<std::string> Build() {
    // Kind 3 selects the depreciation report; every other value is treated as a loan.
    const bool depreciation = ws_.calculationKind == 3;
    Heading();
    if (depreciation) {
      DepreciationSummary();
    } else {
      LoanSummary();
    }
    const bool summaryOnly = app_.client.reportKind != 0;
    ScheduleTitle(depreciation ? "DEPRECIATION" : "AMORTIZATION");
    // A summary ends under the title's rule, before ColumnHeading, so the worksheet's payment
    // month keeps its value.
    if (summaryOnly) return std::move(lines_);
    ColumnHeading(depreciation);
    if (depreciation) {
      DepreciationSchedule();
    } else {
      AmortizationSchedule();
    }
    return std::move(lines_);
  }

 private:
  void Line(std::string text) { lines_.push_back(std::move(text)); }
  void Blank(int count) {
    for (int i = 0; i < count; ++i) lines_.emplace_back();
  }
  void Rule() { Line(std::string(kRuleLength, '=')); }

  // A heading field centred on an 80-column line; an empty field is an empty line.
  void Centred(const std::string& text) {
    if (text.empty()) return Line({});
    std::string line;
    // Half the length is taken off column 40: 11 characters start in column 35, and 78 or more
    // start in column 1.
    PadTo(line, 40 - static_cast<int>(text.size() / 2));
    Line(line + text);
  }

  // The client's street and city under the name; an empty field is an empty line.
  void ClientLine(const std::string& text) {
    Line(text.empty() ? std::string() : std::string(20, ' ') + text);
  }

  void Heading() {
    Centred(app_.companyName);
    Centred(app_.companyAddress);
    Centred(app_.companyCity);
    Centred(app_.companyPhone);
    Blank(3);
    Line("     PREPARED FOR:  " + app_.client.clientName);
    ClientLine(app_.client.clientStreet);
    ClientLine(app_.client.clientCityLine);
    Blank(1);
  }

  // The balance after the last payment; a table shorter than the payment count (which a
  // settled loan never has) gives its last row.
  double LastBalance() const {
    // Besides giving a zero balance, this keeps size() - 1 from wrapping around on an empty table.
    if (s_.amortizationTable.empty()) return 0;
    // A negative payment count is raised to 0 before the cast, so the index stays within the
    // table.
    const size_t last = std::min(s_.amortizationTable.size() - 1,
                                 static_cast<size_t>(std::max<int>(0, ws_.paymentCount)));
    return s_.amortizationTable[last].balance;
  }

  // Pictures are 17 characters wide throughout and the labels 38, which lines the figures up on
  // the right.
  void LoanSummary() {
    constexpr std::string_view kAmount = "   ###,###,###.##";
    constexpr std::string_view kLargeAmount = "##,###,###,###.##";
    auto figure = [&](std::string_view label, double value, std::string_view picture,
                      Precision precision = Precision::Double) {
      Line(std::string(label) + FormatReportPicture(value, picture, precision));
    };
    figure("     Net to Borrower                 $", ws_.netAmount, kAmount);
    figure("     Sum of loan fees                $", ws_.loanFees, kAmount);
    figure("     Total amount financed           $", ws_.amountFinanced, kAmount);
    figure("     Interest rate                   %", static_cast<double>(ws_.annualRate),
           "            ##.##", Precision::Single);
    figure("     Finance charges                 $", s_.financeCharges, kLargeAmount);
    figure("     Total of payments               $", s_.totalOfPayments, kLargeAmount);
    figure("     Annual percentage rate (APR)    %", static_cast<double>(ws_.aprPercent),
           "           ###.##", Precision::Single);
    figure("     Number of payments               ", ws_.paymentCount, "            #,###",
           Precision::Integer);

    const bool balloon = ws_.balloonPayment > 0;
    // With a balloon all payments are equal and the remaining balance is due besides them.
    // Otherwise the last payment differs and is listed on its own line, so 360 payments read "359
    // payments of".
    const std::string count =
        Trimmed(NumberText(balloon ? ws_.paymentCount : ws_.paymentCount - 1));
    std::string label = "     " + count + " payments of";
    // Count and padding together fill ten characters, so the "$" does not move with the number of
    // digits.
    label.append(static_cast<size_t>(std::max(0, 10 - static_cast<int>(count.size()))), ' ');
    label += "          $";
    Line(label + FormatReportPicture(ws_.payment, kAmount) + "  " + ws_.frequencyName);
    if (balloon) {
      figure("     Balloon payment due             $", LastBalance(), kAmount);
    } else {
      // What the table leaves over is settled with the last regular payment: a payment of 500.00
      // and a remainder of -0.37 give 499.63.
      figure("     Final payment of                $", LastBalance() + ws_.payment, kAmount);
    }
  }

  void DepreciationSummary() {
    const DepreciationFigures& d = app_.depreciation;
    constexpr std::string_view kMoney = "$$#########,.##";
    // Separates the equipment block from the heading; a loan summary follows the heading's single
    // blank line directly.
    Blank(2);
    Line("     Equipment to be depreciated:     " + app_.client.equipmentName);
    Line("     Identification / Serial Number:  " + app_.client.serialNumber);
    Line("     Purchase price of equipment:     " +
         Trimmed(FormatPicture(NumberText(d.purchasePrice), kMoney)));
    // displayDate is the purchase date here, while for a loan ReportLines reads the first
    // payment's date from the same field.
    Line("     Date of purchase:                " + ws_.displayDate);
    Line("     Depreciation period:             " +
         Trimmed(FormatPicture(NumberText(static_cast<int>(d.itemLife)), "####")) + " " +
         ws_.periodPlural);
    Line("     Scrap Value after depreciation:  " +
         Trimmed(FormatPicture(NumberText(d.scrapValue), kMoney)));
    Line("     Straight line depreciation:      " +
         Trimmed(FormatPicture(NumberText(s_.straightLinePerPeriod), kMoney)) + " per period");
  }

  void ScheduleTitle(const std::string& reportTitle) {
    Blank(2);
    std::string line = reportTitle + " SCHEDULE";
    PadTo(line, kDateColumn);
    Line(line + app_.console.TodayText());
    Rule();
  }

  void ColumnHeading(bool depreciation) {
    if (depreciation) {
      Line("      Period                    Straight Line                  Sum of Digits");
    } else if (ws_.periodsPerYear == 12) {
      Line("  Payment#    Due Date           Principal         Interest          Balance");
    } else {
      Line("      Payment          Principal          Interest           Balance");
    }
    Rule();
    linesOnPage_ = kLinesBeforeSchedule;
    // Page one has no number line, so numbering begins at the first break with 2.
    pageNumber_ = 2;
    // AmortizationSchedule advances the month before it prints a row, so it has to start one month
    // early. A first payment in January goes to 0 here and back to 1 for the first row, leaving
    // the year alone.
    --ws_.firstPaymentMonth;
  }

  void PageBreak() {
    Line(std::string(kFormFeed));
    Blank(2);
    std::string line;
    PadTo(line, kPageNumberColumn);
    Line(line + "Page" + PlainNumber(pageNumber_));
    // A line added to or removed from this block has to be matched in kLinesAfterPageBreak.
    Blank(2);
    linesOnPage_ = kLinesAfterPageBreak;
    ++pageNumber_;
  }

  void DepreciationSchedule() {
    constexpr std::string_view kFigure = "###,###,###.##";
    const DepreciationFigures& d = app_.depreciation;
    // Entry 0 is not a period. An empty table gives -1, which leaves the rule and zero totals
    // without rows.
    const int life = std::min<int>(d.itemLife, static_cast<int>(s_.sumOfDigitsTable.size()) - 1);
    // The straight line amount is the same in each period, so it is formatted once before the
    // loop.
    const std::string straightLine = FormatReportPicture(
        static_cast<double>(s_.straightLinePerPeriod), kFigure, Precision::Single);
    // Formatting to cents and reading the text back rounds the amount as a printed figure is
    // rounded. The total is then the sum of cents: three periods of 33.333 add up to 99.99 and not
    // 100.00.
    const double straightLineCents =
        NumberValue(FormatPicture(NumberText(s_.straightLinePerPeriod), kCentsPicture));
    double straightLineTotal = 0;
    double sumOfDigitsTotal = 0;
    for (int i = 1; i <= life; ++i) {
      const double sumOfDigits = s_.sumOfDigitsTable[static_cast<size_t>(i)];
      std::string line;
      PadTo(line, 8);
      line += FormatReportPicture(i, "####", Precision::Integer);
      PadTo(line, 32);
      line += straightLine;
      PadTo(line, 63);
      line += FormatReportPicture(sumOfDigits, kFigure);
      Line(std::move(line));

      straightLineTotal += straightLineCents;
      sumOfDigitsTotal += NumberValue(FormatPicture(NumberText(sumOfDigits), kCentsPicture));
      // Counting first puts 31 rows on the first page and 52 on later ones. The break also happens
      // after a last row that fills the page, which moves the totals over.
      if (++linesOnPage_ == kLinesPerPage) PageBreak();
    }
    Rule();
    std::string line;
    PadTo(line, 32);
    line += FormatReportPicture(straightLineTotal, kFigure);
    PadTo(line, 63);
    line += FormatReportPicture(sumOfDigitsTotal, kFigure);
    Line(std::move(line));
  }

  void AmortizationSchedule() {
    constexpr std::string_view kFigure = "     #########.##";
    const bool monthly = ws_.periodsPerYear == 12;
    // Rows 1 to count are printed and row i also reads row i - 1, so the table needs count + 1
    // entries; a shorter one lowers the count.
    const int count =
        std::min<int>(ws_.paymentCount, static_cast<int>(s_.amortizationTable.size()) - 1);
    // Without monthly due dates there is one interest line, after the last payment, so a single
    // year is enough.
    const int otherYear =
        monthly ? 0 : CalendarYearOfPayment(app_.console.LocalNow(), ws_.periodsPerYear, count);
    float yearInterest = 0;
    for (int i = 1; i <= count; ++i) {
      std::string line;
      if (monthly) {
        // December steps to 13, which becomes January of the next year. The change is made in the
        // worksheet itself, not in a copy.
        if (++ws_.firstPaymentMonth >= 13) {
          ws_.firstPaymentMonth = 1;
          ++ws_.firstPaymentYear;
        }
        // The printed day is the one MonthOfRow returns, while the year is the worksheet's,
        // already moved on.
        const MonthAndDay date = MonthOfRow(app_.monthNames, ws_.firstPaymentMonth,
                                            ws_.firstPaymentYear, ws_.firstPaymentDay);
        line = FormatReportPicture(i, "  ####", Precision::Integer) + "      " + date.name +
               NumberText(date.day) + "," + PlainNumber(ws_.firstPaymentYear);
        // The principal's column whatever the digits of the day and the year.
        PadTo(line, kPrincipalColumn);
      } else {
        line = FormatReportPicture(i, "       ####   ", Precision::Integer);
      }
      const double previous = s_.amortizationTable[static_cast<size_t>(i - 1)].balance;
      // Interest is charged on the balance before this payment and rounded to cents before it is
      // subtracted. A balance of 10000.00 at a periodic rate of 0.01 gives 100.00, and a payment
      // of 888.49 then repays 788.49.
      const double interest = RoundToCents(previous * ws_.periodicRate);
      line += FormatReportPicture(ws_.payment - interest, kFigure);
      line += FormatReportPicture(interest, kFigure);
      line += FormatReportPicture(s_.amortizationTable[static_cast<size_t>(i)].balance, kFigure);
      Line(std::move(line));
      // Kept as a float that is rounded again after each row; widening it could change the printed
      // cents of large sums.
      yearInterest = static_cast<float>(static_cast<double>(yearInterest) + interest);

      const bool last = i == count;
      // Monthly schedules close a year after the December row, and the last row closes the
      // remainder. One condition covers both, so a final December payment does not print the line
      // twice.
      if (last || (monthly && ws_.firstPaymentMonth == 12)) {
        Line("             Interest paid during calendar year" +
             PlainNumber(monthly ? ws_.firstPaymentYear : otherYear) + "  =" +
             FormatReportPicture(static_cast<double>(yearInterest), " #,###,###.##",
                                 Precision::Single));
        yearInterest = 0;
      }
      // Ends the loop ahead of the page test, so no empty page follows the last payment.
      if (last) break;
      // Testing before counting gives 32 payments on the first page and 52 on each later one; the
      // interest lines do not count.
      if (linesOnPage_ == kLinesPerPage) PageBreak();
      ++linesOnPage_;
    }
  }

  App& app_;
  // Not const, because ColumnHeading and AmortizationSchedule move the payment month and year.
  LoanWorksheet& ws_;
  Schedules& s_;
  std::vector<std::string> lines_;
  int16_t linesOnPage_ = 0;
  int16_t pageNumber_ = 0;
};

}  // namespace

std::vector<std::string> ReportLines(App& app) {
  LoanWorksheet& ws = app.worksheet;
  // displayDate is mm-dd-yyyy.
  ws.firstPaymentDay = DatePart(ws.displayDate, 3, 2);
  ws.firstPaymentMonth = DatePart(ws.displayDate, 0, 2);
  ws.firstPaymentYear = DatePart(ws.displayDate, 6, 4);
  // Has to be stored before the builder runs, because LoanSummary prints it from the schedules.
  app.schedules.totalOfPayments = ws.amountFinanced + app.schedules.financeCharges;
  return ReportBuilder(app).Build();
}

// Counts from today, so payment 1 falls one period after it.
int CalendarYearOfPayment(const LocalTime& today, int periodsPerYear, int payment) {
  namespace chr = std::chrono;
  const auto stepDays = [&](long days) {
    // Going through sys_days lets the calendar library handle month lengths and leap years.
    const chr::sys_days date =
        chr::sys_days(chr::year{today.year} / chr::month{static_cast<unsigned>(today.month)} /
                      chr::day{static_cast<unsigned>(today.day)}) +
        chr::days{days};
    return static_cast<int>(chr::year_month_day(date).year());
  };
  // Integer division in C++ rounds toward zero; this rounds down, so -1 by 12 gives -1, the year
  // before, and not 0.
  const auto floorDivide = [](int a, int b) { return a / b - (a % b != 0 && a < 0 ? 1 : 0); };
  switch (periodsPerYear) {
    case 1:
      return today.year + payment;
    case 12:
      // Months are counted from 0 so that a full year divides evenly: November is 10, and two
      // payments later 12 gives January of the next year.
      return today.year + floorDivide(today.month - 1 + payment, 12);
    case 24: {
      // Numbers the half months of a year from 0 to 23, the second half starting on the 16th.
      // December 20 is 23, so the next payment falls in the new year.
      const int half = (today.month - 1) * 2 + (today.day > 15 ? 1 : 0);
      return today.year + floorDivide(half + payment, 24);
    }
    case 26:
      return stepDays(14L * payment);
    case 52:
      return stepDays(7L * payment);
    default:
      // Tested before the division below, which a period count of zero would break.
      if (periodsPerYear <= 0) return today.year;
      // Other frequencies are spread over an average year of 365.25 days: the second of 4 payments
      // a year comes after 182.625 days, rounded to 183.
      return stepDays(std::lround(365.25 * payment / periodsPerYear));
  }
}

}  // namespace qm

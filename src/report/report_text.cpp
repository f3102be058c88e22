#include "report/report_text.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "finance/calendar.h"
#include "finance/loan_solution.h"
#include "format/cents.h"
#include "format/cp437.h"
#include "format/number_text.h"
#include "format/picture.h"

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
// The lines PageBreak writes itself: the form feed line, two blank lines, the page number line and
// two more blank lines make 6.
constexpr int16_t kLinesAfterPageBreak = 6;
constexpr int16_t kLinesPerPage = 58;

// A picture wide enough for any amount the entry fields let through, so that the cent-rounded
// figures summed for the depreciation totals never overflow to '%'.

// Blanks so that the next character lands in `column` (from 1); nothing when it is already
// there or beyond.
void PadTo(std::string& line, int column) {
  // The clamp keeps a column of 0 or less from becoming a huge size_t; Centred passes such a
  // column for long text. Column 70 fills a shorter line up to 69 characters.
  const size_t wanted = static_cast<size_t>(std::max(0, column - 1));
  if (line.size() < wanted) line.append(wanted - line.size(), ' ');
}

// A number printed without a picture: its sign position, its digits and one trailing blank.
std::string PlainNumber(int value) {
  return NumberText(value) + " ";
}

class ReportBuilder {
 public:
  ReportBuilder(const ReportDescription& report, bool pageBreaks)
      : report_(report), loan_(report.loan), d_(report.depreciation), pageBreaks_(pageBreaks) {}

  std::vector<std::string> Build() {
    Heading();
    // These blank lines are written here and not in DepreciationSummary, so that BuildSummary
    // starts directly with the first figure.
    if (Depreciation()) Blank(2);
    Summary();
    ScheduleTitle();
    // lines_ is a member, so a plain return would copy it; the move leaves the builder without its
    // lines.
    if (report_.kind == ReportKind::SummaryOnly) return std::move(lines_);
    Schedule();
    return std::move(lines_);
  }

  std::vector<std::string> BuildSummary() {
    Summary();
    return std::move(lines_);
  }

  std::vector<std::string> BuildSchedule() {
    ScheduleTitle();
    Schedule();
    return std::move(lines_);
  }

 private:
  bool Depreciation() const { return report_.subject == ReportSubject::Depreciation; }

  void Summary() {
    if (Depreciation()) {
      DepreciationSummary();
    } else {
      LoanSummary();
    }
  }

  void ScheduleTitle() { ScheduleTitle(Depreciation() ? "DEPRECIATION" : "AMORTIZATION"); }

  void Schedule() {
    ColumnHeading(Depreciation());
    if (Depreciation()) {
      DepreciationSchedule();
    } else {
      AmortizationSchedule();
    }
  }

  void Line(std::string text) { lines_.push_back(std::move(text)); }
  void Blank(int count) {
    for (int i = 0; i < count; ++i) lines_.emplace_back();
  }
  void Rule() { Line(std::string(kRuleLength, '=')); }

  // A heading field centred on an 80-column line; an empty field is an empty line.
  void Centred(const std::string& text) {
    if (text.empty()) return Line({});
    std::string line;
    // A text of 20 characters starts in column 30, after 29 blanks; from 78 characters on it
    // starts in column 1 and runs as long as it is.
    PadTo(line, 40 - static_cast<int>(text.size() / 2));
    Line(line + text);
  }

  // The client's street and city under the name; an empty field is an empty line.
  void ClientLine(const std::string& text) {
    Line(text.empty() ? std::string() : std::string(20, ' ') + text);
  }

  void Heading() {
    Centred(report_.company.name);
    Centred(report_.company.address);
    Centred(report_.company.city);
    Centred(report_.company.phone);
    Blank(3);
    Line("     PREPARED FOR:  " + report_.client.name);
    ClientLine(report_.client.street);
    ClientLine(report_.client.cityLine);
    Blank(1);
  }

  void LoanSummary() {
    constexpr std::string_view kAmount = "   ###,###,###.##";
    constexpr std::string_view kLargeAmount = "##,###,###,###.##";
    // A figure too wide for its field runs on over the blanks of its label.
    auto figure = [&](std::string_view label, double value, std::string_view picture) {
      Line(FormatReportPicture(value, std::string(label) + std::string(picture)));
    };
    figure("     Net to Borrower                 $", loan_.netAmount, kAmount);
    figure("     Sum of loan fees                $", loan_.loanFees, kAmount);
    figure("     Total amount financed           $", loan_.amountFinanced, kAmount);
    figure("     Interest rate                   %", static_cast<double>(loan_.annualRatePercent),
           "            ##.##");
    figure("     Finance charges                 $", loan_.summary.financeCharges, kLargeAmount);
    figure("     Total of payments               $", loan_.summary.totalOfPayments, kLargeAmount);
    figure("     Annual percentage rate (APR)    %", static_cast<double>(loan_.summary.aprPercent),
           "           ###.##");
    figure("     Number of payments               ", loan_.paymentCount, "            #,###");

    const LoanSummaryFigures& closing = loan_.summary;
    if (closing.firstPayment) {
      figure("     First payment of                $", *closing.firstPayment, kAmount);
    }
    if (!loan_.segments.empty()) {
      ChangingPaymentLines(kAmount);
    } else if (closing.equalPayments > 0 || !closing.firstPayment) {
      // A dated loan of two payments has none between its first and its final.
      const std::string count = std::string(TrimBlanks(NumberText(closing.equalPayments)));
      std::string label = "     " + count + " payments of";
      label.append(static_cast<size_t>(std::max(0, 10 - static_cast<int>(count.size()))), ' ');
      label += "          $";
      Line(FormatReportPicture(loan_.payment, label + std::string(kAmount)) + "  " +
           std::string(FrequencyInfo(loan_.frequency).name));
    }
    if (closing.balloon) {
      figure("     Balloon payment due             $", closing.lastPayment, kAmount);
    } else {
      figure("     Final payment of                $", closing.lastPayment, kAmount);
    }
  }

  // A loan whose terms change: a line for each run of payments, from the payment it starts at,
  // with its rate when the loan has rate steps.
  void ChangingPaymentLines(std::string_view amountPicture) {
    // More runs than the interest-only ones make, or a rate that changes: there are steps.
    const size_t runs = loan_.interestOnlyCount > 0 ? 2 : 1;
    const bool steps =
        loan_.segments.size() > runs ||
        std::any_of(loan_.segments.begin(), loan_.segments.end(), [&](const TermsSegment& segment) {
          return segment.annualRatePercent != loan_.annualRatePercent;
        });
    for (const TermsSegment& segment : loan_.segments) {
      const int counted = RunPaymentsCounted(loan_, segment);
      if (counted == 0) continue;
      const std::string count = std::string(TrimBlanks(NumberText(counted)));
      std::string label = "     ";
      if (segment.firstPayment > 1) {
        label += "From " + std::string(TrimBlanks(NumberText(segment.firstPayment))) + ": ";
      }
      label += count + (segment.interestOnly ? " interest-only payments of" : " payments of");
      PadTo(label, 38);
      label += "$";
      std::string line = FormatReportPicture(segment.payment, label + std::string(amountPicture)) +
                         "  " + std::string(FrequencyInfo(loan_.frequency).name);
      if (steps) {
        line += " AT " +
                std::string(TrimBlanks(FormatPicture(
                    NumberText(static_cast<double>(segment.annualRatePercent)), "##.##"))) +
                "%";
      }
      Line(std::move(line));
    }
  }

  void DepreciationSummary() {
    constexpr std::string_view kMoney = "$$#########,.##";
    // Every digit, however wide: the labels end in blanks for a wide figure to run over.
    auto money = [&](double value) {
      bool valid = true;
      return std::string(TrimBlanks(RenderPictureUncut(NumberText(value), kMoney, valid)));
    };
    Line("     Equipment to be depreciated:     " + report_.client.equipmentName);
    Line("     Identification / Serial Number:  " + report_.client.serialNumber);
    Line("     Purchase price of equipment:     " + money(d_.purchasePrice));
    Line("     Date of purchase:                " + d_.purchaseDate);
    Line("     Depreciation period:             " +
         std::string(TrimBlanks(FormatPicture(NumberText(d_.itemLife), "####"))) + " " +
         d_.periodPlural);
    Line("     Scrap Value after depreciation:  " + money(d_.scrapValue));
    Line("     Straight line depreciation:      " + money(d_.straightLinePerPeriod) +
         " per period");
  }

  void ScheduleTitle(const std::string& reportTitle) {
    Blank(2);
    std::string line = reportTitle + " SCHEDULE";
    PadTo(line, kDateColumn);
    Line(line + report_.todayText);
    Rule();
  }

  void ColumnHeading(bool depreciation) {
    if (depreciation) {
      Line("      Period                    Straight Line                  Sum of Digits");
    } else if (FrequencyOfPeriods(loan_.periodsPerYear).hasDueDates || loan_.oddFirstPeriod) {
      Line("  Payment#    Due Date           Principal         Interest          Balance");
    } else {
      Line("      Payment          Principal          Interest           Balance");
    }
    Rule();
    linesOnPage_ = kLinesBeforeSchedule;
    pageNumber_ = 2;
  }

  void PageBreak() {
    // Without page breaks the counters are left alone, and linesOnPage_ simply counts on beyond
    // kLinesPerPage.
    if (!pageBreaks_) return;
    Line(std::string(kFormFeed));
    Blank(2);
    std::string line;
    PadTo(line, kPageNumberColumn);
    // The sign position of a positive number serves as the blank after the word, as in "Page 2 ".
    Line(line + "Page" + PlainNumber(pageNumber_));
    Blank(2);
    linesOnPage_ = kLinesAfterPageBreak;
    ++pageNumber_;
  }

  void DepreciationSchedule() {
    constexpr std::string_view kFigure = "###,###,###.##";
    const int life = std::min({d_.itemLife, static_cast<int>(d_.sumOfDigitsTable.size()) - 1,
                               static_cast<int>(d_.straightLineTable.size()) - 1});
    // Each period is whole cents: the totals are their sums, to the cent.
    int64_t straightLineTotal = 0;
    int64_t sumOfDigitsTotal = 0;
    for (int i = 1; i <= life; ++i) {
      const double straightLine = d_.straightLineTable[static_cast<size_t>(i)];
      const double sumOfDigits = d_.sumOfDigitsTable[static_cast<size_t>(i)];
      std::string line;
      PadTo(line, 8);
      line += FormatReportPicture(i, "####");
      PadTo(line, 32);
      line += FormatReportPicture(straightLine, kFigure);
      PadTo(line, 63);
      line += FormatReportPicture(sumOfDigits, kFigure);
      Line(std::move(line));

      straightLineTotal += std::llround(straightLine * 100);
      sumOfDigitsTotal += std::llround(sumOfDigits * 100);
      if (++linesOnPage_ == kLinesPerPage) PageBreak();
    }
    Rule();
    std::string line;
    PadTo(line, 32);
    line += FormatReportPicture(static_cast<double>(straightLineTotal) / 100, kFigure);
    PadTo(line, 63);
    line += FormatReportPicture(static_cast<double>(sumOfDigitsTotal) / 100, kFigure);
    Line(std::move(line));
  }

  void AmortizationSchedule() {
    constexpr std::string_view kFigure = "     #########.##";
    const std::vector<AmortizationRow>& table = loan_.schedule.rows;
    const int count = std::min<int>(loan_.paymentCount, static_cast<int>(table.size()) - 1);
    const LoanCalendar calendar = CalendarOfLoan(loan_, report_.firstPayment, report_.today);
    // The rows are whole cents: a year's interest is their sum, to the cent.
    int64_t yearInterestCents = 0;
    for (int i = 1; i <= count; ++i) {
      std::string line;
      const PaymentDate date = DateOfPayment(calendar, i);
      if (date.due) {
        line = FormatReportPicture(i, "  ####") + "      " +
               report_.monthNames[static_cast<size_t>(date.due->month)] +
               NumberText(date.due->day) + "," + PlainNumber(date.due->year);
        // The principal's column whatever the digits of the day and the year.
        PadTo(line, kPrincipalColumn);
      } else {
        line = FormatReportPicture(i, "       ####   ");
      }
      const double interest = table[static_cast<size_t>(i)].interest;
      line += FormatReportPicture(table[static_cast<size_t>(i)].principal, kFigure);
      line += FormatReportPicture(interest, kFigure);
      line += FormatReportPicture(table[static_cast<size_t>(i)].balance, kFigure);
      Line(std::move(line));
      yearInterestCents += std::llround(interest * 100);

      const bool last = i == count;
      if (last || (date.due && DateOfPayment(calendar, i + 1).due->year != date.due->year)) {
        Line(FormatReportPicture(static_cast<double>(yearInterestCents) / 100,
                                 "             Interest paid during calendar year" +
                                     PlainNumber(date.calendarYear) + "  = #,###,###.##"));
        yearInterestCents = 0;
      }
      if (last) break;
      if (linesOnPage_ == kLinesPerPage) PageBreak();
      ++linesOnPage_;
    }
  }

  const ReportDescription& report_;
  const SolvedLoan& loan_;
  const ReportDepreciation& d_;
  const bool pageBreaks_;
  std::vector<std::string> lines_;
  // Zero until ColumnHeading sets the starting values.
  int16_t linesOnPage_ = 0;
  int16_t pageNumber_ = 0;
};

}  // namespace

std::vector<std::string> ReportLines(const ReportDescription& report) {
  return ReportBuilder(report, true).Build();
}

std::vector<std::string> ReportSummaryLines(const ReportDescription& report) {
  return ReportBuilder(report, false).BuildSummary();
}

std::vector<std::string> ReportScheduleLines(const ReportDescription& report) {
  return ReportBuilder(report, false).BuildSchedule();
}

}  // namespace qm

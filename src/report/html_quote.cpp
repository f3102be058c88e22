/*
 * Builds a loan quote as one HTML page with its style sheet and its SVG chart inline. HtmlQuote
 * writes the head and the letterhead, then has the disclosure, the summary, the chart and the
 * schedule append themselves in page order to the same string. Each section reads the quote afresh
 * and shares nothing with the others but that string and the formatting helpers. The quote's loan
 * must be set, while its company and its extra payments may be absent; with extras, the schedule
 * lists their rows instead of the loan's own, and the chart draws both.
 */
#include "report/html_quote.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "finance/disclosure.h"
#include "format/cents.h"
#include "format/cp437.h"
#include "format/number_text.h"
#include "format/picture.h"
#include "report/disclosure_text.h"

namespace qm {

namespace {

// Lengths are in millimetres and points because the page is meant for paper. The header group rule
// lets a long schedule repeat its column headings on each printed page, and break-inside keeps a
// row from being split between two pages. The class names here must match those the sections
// write.
constexpr std::string_view kStyle =
    "@page{size:auto;margin:15mm}"
    "body{font-family:sans-serif;color:#111;margin:0 auto;max-width:180mm;font-size:10pt}"
    "header{text-align:center;margin-bottom:6mm}"
    "header .name{font-size:14pt;font-weight:bold}"
    "h1{font-size:13pt;margin:4mm 0}"
    "h2{font-size:11pt;margin:6mm 0 2mm}"
    "table{border-collapse:collapse}"
    "table.summary td{padding:1mm 3mm}"
    "table.summary td.figure,table.schedule td.figure{text-align:right;"
    "font-variant-numeric:tabular-nums}"
    "table.schedule{width:100%}"
    "table.schedule th{text-align:right;border-bottom:1px solid #444;padding:1mm 2mm}"
    "table.schedule td{padding:0.3mm 2mm}"
    "table.schedule tr.year td{font-style:italic;border-bottom:1px solid #ccc}"
    "table.disclosure{width:100%;table-layout:fixed;margin:2mm 0}"
    "table.disclosure td{border:2px solid #111;padding:2mm;vertical-align:top}"
    "table.disclosure tr.words td{border-bottom:none}"
    "table.disclosure td.figure{border-top:none;font-size:13pt;font-weight:bold;"
    "text-align:right}"
    "table.disclosure .title{font-weight:bold}"
    "table.disclosure .words div{font-size:9pt}"
    "svg{width:100%;height:auto}"
    "thead{display:table-header-group}"
    "tr{break-inside:avoid}";

// The lines where a changing loan's runs start.
constexpr std::string_view kStepStyle =
    "table.schedule tr.step td{font-weight:bold;padding-top:2mm;border-bottom:1px solid #888}";

// Text for the page: markup characters escaped, control characters dropped.
void AppendEscaped(std::string& out, std::string_view utf8) {
  for (const char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // The cast matters: where char is signed, the bytes of a multi-byte UTF-8 character are
        // negative and would be dropped as control characters. Line breaks and tabs are dropped
        // too.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
    }
  }
}

std::string Utf8OfCp437(std::string_view text) {
  std::string out;
  // Each byte is one character in code page 437 but may take several bytes in UTF-8, which is the
  // charset the page declares.
  for (const char c : text) AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(c)));
  return out;
}

std::string Money(double value) {
  return DollarText(value);
}
std::string Rate(float value) {
  return std::string(TrimBlanks(FormatPicture(NumberText(value), "#####.##")));
}
std::string Count(int value) {
  return std::string(TrimBlanks(FormatPicture(NumberText(value), "######,")));
}

// One row of three cells: the label, the figure aligned right, and a unit or note, which stays an
// empty cell when there is none so that the columns still match. All three are escaped here, so
// callers pass plain text and no markup.
void SummaryRow(std::string& out, std::string_view label, const std::string& figure,
                std::string_view after = {}) {
  out += "<tr><td>";
  AppendEscaped(out, label);
  out += "</td><td class=\"figure\">";
  AppendEscaped(out, figure);
  out += "</td><td>";
  AppendEscaped(out, after);
  out += "</td></tr>\n";
}

// The four figures a borrower is shown first, each in its box with its words, then the payment
// schedule and the dates the loan is made and first paid.
void Disclosure(std::string& out, const QuoteDescription& quote) {
  const SolvedLoan& loan = *quote.loan;
  const LoanDisclosure disclosure = DiscloseLoan(loan, quote.calendar);
  const std::array<std::string, 4> figures = DisclosureFigures(disclosure);
  // In the order of DisclosureFigures and kDisclosureHeadings, since the three are matched by
  // position alone; a change of order in one must be made in all.
  constexpr std::array<std::string_view, 4> ids = {"apr", "finance-charge", "amount-financed",
                                                   "total-of-payments"};
  // Each box is a cell of words over a cell of its figure, so that the figures line up.
  out += "<table class=\"disclosure\">\n<tr class=\"words\">";
  for (const DisclosureHeading& heading : kDisclosureHeadings) {
    out += "<td><span class=\"title\">";
    AppendEscaped(out, heading.title);
    out += "</span><div>";
    AppendEscaped(out, heading.words);
    out += "</div></td>";
  }
  out += "</tr>\n<tr>";
  for (size_t i = 0; i < 4; ++i) {
    out += "<td class=\"figure\" id=\"";
    out += ids[i];
    out += "\">";
    AppendEscaped(out, figures[i]);
    out += "</td>";
  }
  out += "</tr>\n</table>\n<p>Your payment schedule:<br><span id=\"payment-schedule\">";
  AppendEscaped(out, PaymentScheduleText(disclosure, loan.frequency));
  out += "</span></p>\n";
  // The disclosed figures come from the loan without its extras, so the reader is told so when the
  // rest of the page shows extras.
  if (quote.withExtras != nullptr) {
    out += "<p>";
    AppendEscaped(out, kExtrasNotScheduled);
    out += "</p>\n";
  }
  const std::optional<CalendarDate> firstDue = DateOfPayment(quote.calendar, 1).due;
  // The date held with an odd first period goes before the quote's own, so the page shows the date
  // that period starts from.
  const std::optional<CalendarDate> loanDate =
      loan.oddFirstPeriod ? std::optional(loan.oddFirstPeriod->loanDate) : quote.loanDate;
  if (loanDate || firstDue) {
    out += "<p class=\"dates\">";
    if (loanDate) out += "Loan date: <span id=\"loan-date\">" + DateText(*loanDate) + "</span>";
    // The separating dot is written only between two dates; with one date it would hang at an end
    // of the line.
    if (loanDate && firstDue) out += " &middot; ";
    if (firstDue)
      out += "First payment due: <span id=\"first-payment\">" + DateText(*firstDue) + "</span>";
    out += "</p>\n";
  }
}

// A dated loan's: the loan date beside the first payment's, the first payment when it differs
// and the odd days' interest prepaid.
void LoanDateRows(std::string& out, const OddFirstPeriod& period, const LoanSummaryFigures& s) {
  SummaryRow(out, "LOAN DATE", DateText(period.loanDate));
  SummaryRow(out, "FIRST PAYMENT DUE", DateText(period.firstDue));
  if (s.firstPayment) SummaryRow(out, "FIRST PAYMENT OF", Money(*s.firstPayment));
  if (period.oddDays == OddDays::Prepaid) {
    SummaryRow(out, "ODD DAYS' INTEREST PREPAID", Money(period.prepaidInterest));
  }
}

void Summary(std::string& out, const QuoteDescription& quote) {
  const SolvedLoan& loan = *quote.loan;
  const LoanSummaryFigures& s = loan.summary;
  const std::string frequency(FrequencyInfo(loan.frequency).name);
  out += "<h2>Summary</h2>\n<table class=\"summary\">\n";
  SummaryRow(out, "NET TO BORROWER", Money(loan.netAmount));
  SummaryRow(out, "SUM OF LOAN FEES", Money(loan.loanFees));
  SummaryRow(out, "TOTAL AMOUNT FINANCED", Money(loan.amountFinanced));
  SummaryRow(out, "INTEREST RATE", Rate(loan.annualRatePercent), "%");
  // Compounding gets a row only when it differs from the payment frequency, as with 12 payments
  // and 2 compoundings a year. The number is turned back into a frequency to find its name.
  if (loan.compoundingPerYear != loan.periodsPerYear) {
    SummaryRow(
        out, "COMPOUNDED",
        std::string(FrequencyInfo(FrequencyOfPeriods(loan.compoundingPerYear).frequency).name));
  }
  if (loan.inAdvance) SummaryRow(out, "PAYMENTS", "IN ADVANCE", "each at the start of its period");
  SummaryRow(out, "FINANCE CHARGES", Money(s.financeCharges));
  SummaryRow(out, "TOTAL OF PAYMENTS", Money(s.totalOfPayments));
  SummaryRow(out, "ANNUAL PERCENTAGE RATE (APR)", (s.aprOver ? "over " : "") + Rate(s.aprPercent),
             "%");
  SummaryRow(out, "NUMBER OF PAYMENTS", Count(loan.paymentCount));
  // A loan on constant terms has one row for its equal payments; a changing one has no single
  // payment to show, so the loop below gives a row to each run instead.
  if (loan.segments.empty()) {
    SummaryRow(out, Count(s.equalPayments) + " PAYMENTS OF", Money(loan.payment), frequency);
  }
  // A loan whose terms change: each run of payments, from its first, at its rate.
  for (const TermsSegment& segment : loan.segments) {
    const int count = RunPaymentsCounted(loan, segment);
    // A run with no payments to count gets no row, rather than one reading "0 PAYMENTS OF".
    if (count == 0) continue;
    // A run of 48 payments starting at the 13th reads "FROM PAYMENT 13: 48 PAYMENTS OF"; one
    // starting at the first payment needs no such opening and reads "12 PAYMENTS OF".
    std::string label = segment.firstPayment > 1
                            ? "FROM PAYMENT " + Count(segment.firstPayment) + ": "
                            : std::string();
    label += Count(count) + (segment.interestOnly ? " INTEREST-ONLY PAYMENTS OF" : " PAYMENTS OF");
    SummaryRow(out, label, Money(segment.payment),
               frequency + " AT " + Rate(segment.annualRatePercent) + " %");
  }
  // The same figure under either label: the last payment is called a balloon when the summary
  // marks it as one.
  SummaryRow(out, s.balloon ? "BALLOON PAYMENT DUE" : "FINAL PAYMENT OF", Money(s.lastPayment));
  if (loan.oddFirstPeriod) LoanDateRows(out, *loan.oddFirstPeriod, s);
  if (quote.withExtras != nullptr) {
    const LoanWithExtras& extras = *quote.withExtras;
    SummaryRow(out, "PAYMENTS WITH THE EXTRAS", Count(extras.paymentCount));
    SummaryRow(out, "INTEREST PAID WITH THEM", Money(extras.interestPaid));
    SummaryRow(out, "INTEREST SAVED", Money(extras.interestSaved));
    if (extras.lastPaymentDate) SummaryRow(out, "LAST PAYMENT", DateText(*extras.lastPaymentDate));
  }
  out += "</table>\n";
}

// The balance owed after each payment (0 for the start) and the interest paid until then.
struct Curve {
  std::vector<double> balance, interest;
};

// The curve of the loan as scheduled. Row 0 of the schedule is the start and must be there: it
// gives the opening balance and adds no interest. Index k in both lists is therefore payment
// number k, which AppendPath relies on to place the points.
Curve OwnCurve(const SolvedLoan& loan) {
  Curve curve;
  const std::vector<AmortizationRow>& rows = loan.schedule.rows;
  // Stops at the last payment or the last row, whichever comes first.
  const size_t last = std::min<size_t>(static_cast<size_t>(loan.paymentCount), rows.size() - 1);
  double interest = 0;
  for (size_t k = 0; k <= last; ++k) {
    interest += k > 0 ? rows[k].interest : 0;
    // The last payment clears the loan, so the line ends at 0 even where the last row still holds
    // a balance, which is then due as the balloon. The test for k > 0 keeps the opening balance
    // when the start is the only point.
    curve.balance.push_back(k == last && k > 0 ? 0.0 : rows[k].balance);
    curve.interest.push_back(interest);
  }
  return curve;
}

Curve ExtrasCurve(const SolvedLoan& loan, const LoanWithExtras& extras) {
  Curve curve;
  // These rows start with the first payment, so the start is added by hand from the loan's own
  // schedule; both balance curves then begin at the same point. If the extras pay the loan off
  // early there are fewer rows, and the curve simply ends sooner.
  curve.balance.push_back(loan.schedule.rows.empty() ? 0 : loan.schedule.rows[0].balance);
  curve.interest.push_back(0);
  double interest = 0;
  for (const ExtraPaymentRow& row : extras.rows) {
    interest += row.interest;
    curve.balance.push_back(row.balance);
    curve.interest.push_back(interest);
  }
  return curve;
}

void AppendNumber(std::string& out, double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  out += text;
}

// A path through the values at their payment numbers, at most about 500 points.
void AppendPath(std::string& out, const std::vector<double>& values, int payments, double top,
                std::string_view style) {
  // The plotting area: it must stay the same as the rectangle, the scale labels and the run lines
  // in Chart, which repeat these numbers.
  constexpr double kLeft = 70, kWidth = 540, kTop = 20, kHeight = 200;
  // Long curves are thinned to keep the page small: 361 values give step 1 and every point is
  // drawn, 1500 give step 3 and 500 points.
  const size_t step = std::max<size_t>(1, values.size() / 500);
  out += "<path fill=\"none\" ";
  out += style;
  out += " d=\"";
  for (size_t k = 0; k < values.size(); k += step) {
    // The last stride jumps to the final value, so the curve reaches its true end: with 1500
    // values and step 3, k = 1497 draws value 1499.
    const size_t i = k + step >= values.size() ? values.size() - 1 : k;
    out += k == 0 ? 'M' : 'L';
    // The maximum with 1 avoids dividing by zero for a loan without payments.
    AppendNumber(out, kLeft + kWidth * static_cast<double>(i) / std::max(1, payments));
    out += ',';
    // SVG's y grows downwards, so the share of the top figure is taken from 1: the top value lies
    // at 20 + 200 * 0 = 20 and a value of 0 at 20 + 200 * 1 = 220. If the top figure is 0, the
    // whole line lies on the base.
    AppendNumber(out, kTop + kHeight * (1 - (top > 0 ? values[i] / top : 0)));
    out += ' ';
    if (i == values.size() - 1) break;
  }
  out += "\"/>\n";
}

void Chart(std::string& out, const QuoteDescription& quote) {
  const SolvedLoan& loan = *quote.loan;
  const Curve own = OwnCurve(loan);
  const int payments = loan.paymentCount;
  // One scale serves balance and interest, and later the curves with extras as well, so that all
  // can be compared by height. It is taken from the loan's own curves.
  double top = 0;
  for (const double v : own.balance) top = std::max(top, v);
  for (const double v : own.interest) top = std::max(top, v);
  out += "<h2>Balance and interest over the loan</h2>\n";
  out +=
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"-40 0 680 270\" role=\"img\" "
      "aria-label=\"The balance owed and the interest paid, payment by payment\">\n";
  out +=
      "<rect x=\"70\" y=\"20\" width=\"540\" height=\"200\" fill=\"#fafafa\" "
      "stroke=\"#888\"/>\n";
  // The scale: the top figure and 0, the first and the last payment. The view reaches left of 0
  // for the top figure's dollars and digits.
  out += "<g font-size=\"11\" fill=\"#333\">";
  out += "<text x=\"64\" y=\"24\" text-anchor=\"end\">" + Money(top) + "</text>";
  out += "<text x=\"64\" y=\"224\" text-anchor=\"end\">" + Money(0) + "</text>";
  out += "<text x=\"70\" y=\"238\">0</text>";
  out += "<text x=\"610\" y=\"238\" text-anchor=\"end\">" + Count(payments) + "</text>";
  out += "<text x=\"340\" y=\"238\" text-anchor=\"middle\">payment</text></g>\n";
  AppendPath(out, own.balance, payments, top,
             "stroke=\"#1f4e9c\" stroke-width=\"2\" id=\"balance\"");
  AppendPath(out, own.interest, payments, top,
             "stroke=\"#b5541b\" stroke-width=\"2\" id=\"interest\"");
  // Collected apart from the page because the curves with extras are drawn before their legend
  // entries are known to be needed. The group opened here is closed only when the legend is
  // written out at the end.
  std::string legend =
      "<g font-size=\"11\"><rect x=\"80\" y=\"250\" width=\"14\" height=\"4\" fill=\"#1f4e9c\"/>"
      "<text x=\"98\" y=\"256\">balance</text>"
      "<rect x=\"180\" y=\"250\" width=\"14\" height=\"4\" fill=\"#b5541b\"/>"
      "<text x=\"198\" y=\"256\">interest paid</text>";
  if (quote.withExtras != nullptr) {
    const Curve extras = ExtrasCurve(loan, *quote.withExtras);
    // Drawn against the payment count of the original loan, not that of the extras, so a loan paid
    // off early visibly stops short of the right edge.
    AppendPath(out, extras.balance, payments, top,
               "stroke=\"#2a8a3a\" stroke-width=\"2\" stroke-dasharray=\"6 3\" "
               "id=\"balance-with-extras\"");
    AppendPath(out, extras.interest, payments, top,
               "stroke=\"#c9a227\" stroke-width=\"2\" stroke-dasharray=\"6 3\" "
               "id=\"interest-with-extras\"");
    legend +=
        "<rect x=\"310\" y=\"250\" width=\"14\" height=\"4\" fill=\"#2a8a3a\"/>"
        "<text x=\"328\" y=\"256\">balance with the extras</text>"
        "<rect x=\"480\" y=\"250\" width=\"14\" height=\"4\" fill=\"#c9a227\"/>"
        "<text x=\"498\" y=\"256\">interest with the extras</text>";
  }
  // Where the terms change: a line at each run's first payment, named by its rate.
  for (const TermsSegment& segment : loan.segments) {
    // A run from the first payment would put its line on the chart's left edge, where nothing
    // changes.
    if (segment.firstPayment <= 1) continue;
    std::string x;
    // The line stands at the payment before the run's first, the point from which the new terms
    // apply. For payment 13 of 60 that is 70 + 540 * 12 / 60 = 178.
    AppendNumber(x, 70 + 540.0 * (segment.firstPayment - 1) / std::max(1, payments));
    out += "<g class=\"step\"><line x1=\"" + x + "\" y1=\"20\" x2=\"" + x +
           "\" y2=\"220\" stroke=\"#666\" stroke-dasharray=\"2 3\"/>";
    out += "<text x=\"" + x + "\" y=\"16\" font-size=\"10\" text-anchor=\"middle\">" +
           Rate(segment.annualRatePercent) + " %</text></g>\n";
  }
  out += legend + "</g>\n</svg>\n";
}

// A row of the schedule table in one form, whether it comes from the loan's own schedule or from
// the one with extras, so that a single loop can write both.
struct ScheduleLine {
  double payment, extra, principal, interest, balance;
};

void Schedule(std::string& out, const QuoteDescription& quote) {
  const SolvedLoan& loan = *quote.loan;
  std::vector<ScheduleLine> lines;
  if (quote.withExtras != nullptr) {
    for (const ExtraPaymentRow& r : quote.withExtras->rows) {
      lines.push_back({r.payment, r.extra, r.principal, r.interest, r.balance});
    }
  } else {
    const std::vector<AmortizationRow>& rows = loan.schedule.rows;
    // Row 0 is the start and not a payment, so it is left out of the count and the loop begins at
    // 1. The size is made signed before 1 is taken away: an empty schedule gives -1 and no lines,
    // not a huge number.
    const int count = std::min<int>(loan.paymentCount, static_cast<int>(rows.size()) - 1);
    for (int k = 1; k <= count; ++k) {
      const AmortizationRow& r = rows[static_cast<size_t>(k)];
      lines.push_back({loan.payment, 0, r.principal, r.interest, r.balance});
    }
  }
  const bool extras = quote.withExtras != nullptr;
  // A loan whose terms change shows what each payment is, and a line where each run starts.
  const bool changing = !loan.segments.empty();
  // Decides on the "Due" column for any frequency, not just monthly: it is shown when the
  // frequency has due dates of its own or the quote's calendar is dated.
  const bool monthly = FrequencyOfPeriods(loan.periodsPerYear).hasDueDates || quote.calendar.dated;
  // Must match the headings written below, as the full-width rows span this many columns. The four
  // fixed ones are number, principal, interest and balance; a dated loan with extras has 4 + 1 + 1
  // + 1 = 7.
  const int columns = 4 + (monthly ? 1 : 0) + (extras || changing ? 1 : 0) + (extras ? 1 : 0);
  out += "<h2>Amortization schedule</h2>\n<table class=\"schedule\">\n<thead><tr><th>No.</th>";
  if (monthly) out += "<th>Due</th>";
  if (extras || changing) out += "<th>Paid</th>";
  if (extras) out += "<th>Extra</th>";
  out += "<th>Principal</th><th>Interest</th><th>Balance</th></tr></thead>\n<tbody>\n";
  int64_t yearInterestCents = 0;  // the rows are whole cents
  for (size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const ScheduleLine& line = lines[i];
    const PaymentDate date = DateOfPayment(quote.calendar, number);
    if (changing) {
      for (const TermsSegment& segment : loan.segments) {
        // The row announcing a run comes before the row of its first payment, so this check stands
        // ahead of the payment's own cells.
        if (segment.firstPayment != number) continue;
        out += "<tr class=\"step\"><td colspan=\"" + std::to_string(columns) + "\">From payment " +
               Count(number) + ": " + (segment.interestOnly ? "interest only" : "payments") +
               " of " + Money(segment.payment) + " at " + Rate(segment.annualRatePercent) +
               " %</td></tr>\n";
      }
    }
    out += "<tr><td class=\"figure\">" + std::to_string(number) + "</td>";
    if (date.due) out += "<td class=\"figure\">" + DateText(*date.due) + "</td>";
    if (extras) {
      out += "<td class=\"figure\">" + Money(line.payment) + "</td>";
      out += "<td class=\"figure\">" + Money(line.extra) + "</td>";
    } else if (changing) {
      // What falls due: the run's payment, the final payment with the balloon it leaves.
      const bool closes = i + 1 == lines.size();
      // Worked out from the row itself, since the payment differs between runs. The last row adds
      // the balance still open: 200.00 principal, 22.44 interest and 5,000.00 left over show
      // 5,222.44 as paid. Rounding removes the binary remainder of the sum.
      out += "<td class=\"figure\">" +
             Money(RoundToCents(line.principal + line.interest + (closes ? line.balance : 0))) +
             "</td>";
    }
    out += "<td class=\"figure\">" + Money(line.principal) + "</td>";
    out += "<td class=\"figure\">" + Money(line.interest) + "</td>";
    out += "<td class=\"figure\">" + Money(line.balance) + "</td></tr>\n";
    // Summed as whole cents so that no error builds up over hundreds of rows. Rounding is needed
    // because the product can land just below the cent: 1.15 * 100 is 114.99999999999999 in a
    // double, which plain conversion would cut to 114.
    yearInterestCents += std::llround(line.interest * 100);
    const bool last = i + 1 == lines.size();
    // A year is closed when the next payment falls in another one: with a payment due 12-01-2027
    // and the next 01-01-2028, the total for 2027 follows the first. The last line is tested
    // first, so no payment after the end is looked up. Without due dates there is just one total,
    // after the last line.
    if (last ||
        (date.due && DateOfPayment(quote.calendar, number + 1).due->year != date.due->year)) {
      // The label spans all columns but the last, where the total goes.
      out += "<tr class=\"year\"><td colspan=\"" + std::to_string(columns - 1) +
             "\">Interest paid during calendar year " + std::to_string(date.calendarYear) +
             "</td><td class=\"figure\">" + Money(static_cast<double>(yearInterestCents) / 100) +
             "</td></tr>\n";
      // The next line starts a new year, so its total begins at zero again.
      yearInterestCents = 0;
    }
  }
  out += "</tbody>\n</table>\n";
}

}  // namespace

std::string HtmlQuote(const QuoteDescription& quote) {
  std::string out;
  // Reserves room up front to spare repeated copying as the page grows: 60 payments give 4096 +
  // 200 * 60 = 16096 bytes. It is an estimate and no limit. A negative count is raised to 0 first,
  // as its conversion to size_t would ask for an enormous block.
  out.reserve(4096 + 200 * static_cast<size_t>(std::max<int>(0, quote.loan->paymentCount)));
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<title>Loan quote</title>\n<style>";
  out += kStyle;
  // Only a loan with runs has rows of the class "step", so other quotes go without this rule.
  if (!quote.loan->segments.empty()) out += kStepStyle;
  out += "</style>\n</head>\n<body>\n";
  if (quote.company) {
    out += "<header>";
    // Matched by position with the texts below, so both lists must keep the same order.
    const std::string_view classes[] = {"name", "address", "city", "phone"};
    const std::string* lines[] = {&quote.company->name, &quote.company->address,
                                  &quote.company->city, &quote.company->phone};
    for (size_t i = 0; i < 4; ++i) {
      out += "<div class=\"";
      out += classes[i];
      out += "\">";
      // The company's texts are in code page 437 and are converted before escaping, which works on
      // UTF-8.
      AppendEscaped(out, Utf8OfCp437(*lines[i]));
      out += "</div>";
    }
    out += "</header>\n";
  }
  out += "<h1>Loan quote";
  if (!quote.clientName.empty()) {
    out += " for ";
    // The client's name is taken as UTF-8, unlike the company's texts, and passes through
    // ValidUtf8 before it is escaped into the heading.
    AppendEscaped(out, ValidUtf8(quote.clientName));
  }
  out += "</h1>\n<p>Prepared ";
  AppendEscaped(out, quote.todayText);
  out += "</p>\n";
  Disclosure(out, quote);
  Summary(out, quote);
  Chart(out, quote);
  Schedule(out, quote);
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace qm

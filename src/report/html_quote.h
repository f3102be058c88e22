// The HTML quote: one self-contained page of a solved loan for a client.
#pragma once

#include <optional>
#include <string>

#include "finance/calendar.h"
#include "finance/extra_payments.h"
#include "finance/loan_solution.h"
#include "report/report_description.h"

namespace qm {

// What a client's quote shows: the solved loan, when its payments fall (and the day the loan is
// made, when it has a date of its own), who prepared it (the company's details in code page 437,
// when there are any) and for whom (UTF-8), and the loan paid with extras, when there are any.
struct QuoteDescription {
  const SolvedLoan* loan = nullptr;
  LoanCalendar calendar;
  std::optional<CalendarDate> loanDate;
  std::optional<ReportCompany> company;
  std::string clientName;
  const LoanWithExtras* withExtras = nullptr;
  std::string todayText;  // mm-dd-yyyy
};

// One self-contained HTML page (no script, nothing fetched; its styles in the page), printable on
// A4 and Letter: the company heading, the client, the Truth-in-Lending box (the four disclosed
// figures, the payment schedule in words, the loan and first payment dates), the summary figures
// as the summary screen words and rounds them, an SVG chart of the balance and the interest paid
// so far over the life of the loan (with extras, the balance with and without them), and the
// schedule with the printed report's calendar-year interest lines. Money carries its dollar sign.
std::string HtmlQuote(const QuoteDescription& quote);

}  // namespace qm

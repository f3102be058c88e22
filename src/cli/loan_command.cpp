#include "cli/loan_command.h"

#include <cmath>
#include <cstdio>

#include "cli/command_output.h"
#include "finance/calendar.h"
#include "finance/loan_terms.h"
#include "finance/payoff.h"
#include "format/number_text.h"
#include "format/picture.h"
#include "report/report_description.h"
#include "report/report_text.h"

namespace qm {

namespace {

struct NamedFigure {
  LoanField field;
  std::string_view name;
  std::optional<GivenFigure> CommandOptions::*member;
};

constexpr NamedFigure kLoanFigures[] = {
    {LoanField::Amount, "amount", &CommandOptions::amount},
    {LoanField::Points, "points", &CommandOptions::points},
    {LoanField::Fees, "fees", &CommandOptions::fees},
    {LoanField::Rate, "rate", &CommandOptions::rate},
    {LoanField::Term, "years", &CommandOptions::years},
    {LoanField::Balloon, "balloon", &CommandOptions::balloon},
    {LoanField::Payment, "payment", &CommandOptions::payment},
};

std::string_view SolvedName(SolvedFigure figure) {
  switch (figure) {
    case SolvedFigure::Payment:
      return "payment";
    case SolvedFigure::Amount:
      return "amount";
    case SolvedFigure::Rate:
      return "rate";
    case SolvedFigure::Term:
      return "term";
  }
  return "";
}

std::optional<double> ValueOf(const std::optional<GivenFigure>& figure) {
  if (!figure) return std::nullopt;
  return figure->value;
}

std::string Named(std::string_view prefix, std::string_view name) {
  return std::string(prefix) + std::string(name);
}

void AppendNumber(std::string& out, int value) {
  char digits[16];
  const int length = std::snprintf(digits, sizeof digits, "%d", value);
  out.append(digits, static_cast<size_t>(length));
}

// The first payment's date of a monthly loan: the one given or today.
GivenDate FirstPaymentOf(const CommandOptions& options, const CalendarDate& today) {
  if (options.firstPayment) return *options.firstPayment;
  return GivenDate{DateText(today.month, today.day, today.year), today.month, today.day,
                   today.year};
}

void AppendTrimmedLines(std::string& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    const size_t end = line.find_last_not_of(' ');
    if (end != std::string::npos) out.append(line, 0, end + 1);
    out += '\n';
  }
}

struct Payoff {
  int afterPayment = 0;
  std::vector<float> amounts;  // day 1 onwards
};

Result<Payoff> PayoffOf(const CommandOptions& options, const SolvedLoan& loan) {
  const double number = std::nearbyint(options.payoff->value);
  if (!(number >= 1 && number <= loan.paymentCount)) {
    return Failure{
        OptionError("--payoff", options.payoff->text,
                    "the payment number must be from 1 to " + std::to_string(loan.paymentCount))};
  }
  const int16_t days = PayoffDays(loan.periodsPerYear);
  if (days == 0) {
    return Failure{
        OptionError("--payoff", options.payoff->text, "yearly payments have no payoff table")};
  }
  Payoff payoff;
  payoff.afterPayment = static_cast<int>(number);
  const int row = PayoffBalanceRow(loan.periodsPerYear, payoff.afterPayment);
  const PayoffTable table =
      BuildPayoffTable(BalanceAfter(loan.schedule.rows, row), loan.annualRate, days);
  // The screen shows day d with the amount after d - 1 days of interest.
  payoff.amounts.assign(table.amounts.begin(), table.amounts.begin() + days);
  return payoff;
}

void AppendPayoffText(std::string& out, const Payoff& payoff) {
  out += "\n     PAYOFF AMOUNTS AFTER PAYMENT ";
  AppendNumber(out, payoff.afterPayment);
  out += "\n\n     Day       Payoff amount\n";
  for (size_t d = 0; d < payoff.amounts.size(); ++d) {
    out += FormatReportPicture(static_cast<double>(d + 1), "     ###", Precision::Integer);
    out += FormatPicture(NumberText(payoff.amounts[d]), "     ###,###,###.##");
    out += '\n';
  }
}

// Payment i of a schedule; the due date is a monthly loan's only.
std::array<OutputField, 5> ScheduleRowFields(int i, const std::optional<CalendarDate>& dueDate,
                                             const AmortizationRow& row) {
  return {{
      {"payment", FieldValue::Integer(i)},
      {"due_date", dueDate ? FieldValue::Date(*dueDate) : FieldValue()},
      {"principal", FieldValue::Money(row.principal)},
      {"interest", FieldValue::Money(row.interest)},
      {"balance", FieldValue::Money(row.balance)},
  }};
}

std::array<OutputField, 5> ScheduleRowFields(const SolvedLoan& loan, const GivenDate& first,
                                             int i) {
  const CalendarDate firstPayment{first.year, first.month, first.day};
  const std::optional<CalendarDate> dueDate =
      DateOfPayment(LoanCalendar{loan.periodsPerYear, firstPayment, CalendarDate{}}, i).due;
  return ScheduleRowFields(i, dueDate, loan.schedule.rows[static_cast<size_t>(i)]);
}

// The payoff amount on day d (from 1).
std::array<OutputField, 2> PayoffRowFields(int d, float amount) {
  return {{
      {"day", FieldValue::Integer(d)},
      {"payoff_amount", FieldValue::Money(amount)},
  }};
}

}  // namespace

std::string DateText(int month, int day, int year) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, day, year);
  return text;
}

Result<SolvedLoan> SolveGivenLoan(const CommandOptions& options, std::string_view prefix) {
  for (const NamedFigure& f : kLoanFigures) {
    const std::optional<GivenFigure>& given = options.*f.member;
    const bool money = f.field == LoanField::Amount || f.field == LoanField::Fees ||
                       f.field == LoanField::Balloon || f.field == LoanField::Payment;
    if (given && money && !(std::fabs(given->value) <= kLargestAmount)) {
      return Failure{OptionError(Named(prefix, f.name), given->text,
                                 "the figure must be at most 99999999999.99")};
    }
  }
  LoanTerms terms;
  terms.frequency = options.frequency;
  terms.amount = ValueOf(options.amount);
  terms.points = ValueOf(options.points);
  terms.fees = ValueOf(options.fees);
  terms.rate = ValueOf(options.rate);
  terms.years = ValueOf(options.years);
  terms.balloon = ValueOf(options.balloon);
  terms.payment = ValueOf(options.payment);
  Result<SolvedLoan, LoanRefusal> solved = SolveLoan(terms);
  if (!solved) {
    const LoanRefusal& refusal = solved.error();
    const NamedFigure& f = kLoanFigures[static_cast<size_t>(refusal.field)];
    const std::optional<GivenFigure>& given = options.*f.member;
    return Failure{
        OptionError(Named(prefix, f.name), given ? given->text : std::string(), refusal.message)};
  }
  return std::move(solved.value());
}

std::array<OutputField, 7> InputFields(const CommandOptions& options) {
  std::array<OutputField, 7> fields;
  static_assert(std::size(kLoanFigures) == fields.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::optional<GivenFigure>& given = options.*kLoanFigures[i].member;
    fields[i] = {kLoanFigures[i].name, given ? FieldValue::Figure(given->text) : FieldValue()};
  }
  return fields;
}

std::array<OutputField, 17> SummaryFields(const SolvedLoan& loan,
                                          std::span<const OutputField> inputs) {
  const LoanSummaryFigures& s = loan.summary;
  const FieldValue last = FieldValue::Money(s.lastPayment);
  return {{
      {"frequency", FieldValue::Text(FrequencyOptionName(loan.frequency))},
      {"inputs", FieldValue::Object(inputs), FieldIn::JsonOnly},
      {"solved", FieldValue::Text(SolvedName(loan.solved))},
      {"net_amount", FieldValue::Money(loan.netAmount)},
      {"loan_fees", FieldValue::Money(loan.loanFees)},
      {"amount_financed", FieldValue::Money(loan.amountFinanced)},
      {"rate", FieldValue::Money(loan.annualRate)},
      {"finance_charges", FieldValue::Money(s.financeCharges)},
      {"total_of_payments", FieldValue::Money(s.totalOfPayments)},
      {"apr", FieldValue::Money(s.aprPercent)},
      {"apr_over", FieldValue::Boolean(s.aprOver)},
      {"payment_count", FieldValue::Integer(loan.paymentCount)},
      {"payment", FieldValue::Money(loan.payment)},
      {"actual_payment_differs", FieldValue::Boolean(loan.actualPaymentDiffers), FieldIn::JsonOnly},
      {"equal_payments", FieldValue::Integer(s.equalPayments)},
      {"final_payment", s.balloon ? FieldValue() : last},
      {"balloon_payment", s.balloon ? last : FieldValue()},
  }};
}

CommandOutcome RunLoan(const CommandOptions& options, const CalendarDate& today) {
  CommandOutcome outcome;
  auto refuse = [&](const std::string& message) {
    outcome.status = 2;
    outcome.out.clear();
    outcome.err = "quillmaster: " + message + "\n";
    return outcome;
  };
  Result<SolvedLoan> solved = SolveGivenLoan(options, "--");
  if (!solved) return refuse(solved.error().reason);
  const SolvedLoan& loan = *solved;

  const bool monthly = loan.periodsPerYear == 12;
  const GivenDate first = FirstPaymentOf(options, today);
  if (monthly && !DueDatesFit(first.month, first.year, loan.paymentCount)) {
    return refuse(OptionError("--first-payment", first.text,
                              "the last payment would fall after the year 9999"));
  }
  std::optional<Payoff> payoff;
  if (options.payoff) {
    Result<Payoff> found = PayoffOf(options, loan);
    if (!found) return refuse(found.error().reason);
    payoff = *found;
  }
  if (loan.actualPaymentDiffers) {
    outcome.err = "quillmaster: " +
                  OptionError("--payment", options.payment->text,
                              "the actual " + std::string(FrequencyInfo(loan.frequency).name) +
                                  " payments will be $" + MoneyText(loan.payment)) +
                  "\n";
  }

  std::string& out = outcome.out;
  switch (options.format) {
    case OutputFormat::Text: {
      const ReportDescription report =
          DescribeSolvedLoan(loan, CalendarDate{first.year, first.month, first.day}, today,
                             DateText(today.month, today.day, today.year));
      AppendTrimmedLines(out, ReportSummaryLines(report));
      if (options.schedule) AppendTrimmedLines(out, ReportScheduleLines(report));
      if (payoff) AppendPayoffText(out, *payoff);
      break;
    }
    case OutputFormat::Csv:
      if (options.schedule) {
        AppendCsvHeader(out, ScheduleRowFields(0, std::nullopt, AmortizationRow{}));
        out += '\n';
        for (int i = 1; i <= loan.paymentCount; ++i) {
          AppendCsvRow(out, ScheduleRowFields(loan, first, i));
          out += '\n';
        }
      } else if (payoff) {
        AppendCsvHeader(out, PayoffRowFields(0, 0.0f));
        out += '\n';
        for (size_t d = 0; d < payoff->amounts.size(); ++d) {
          AppendCsvRow(out, PayoffRowFields(static_cast<int>(d + 1), payoff->amounts[d]));
          out += '\n';
        }
      } else {
        const auto summary = SummaryFields(loan);
        AppendCsvHeader(out, summary);
        out += '\n';
        AppendCsvRow(out, summary);
        out += '\n';
      }
      break;
    case OutputFormat::Json: {
      const auto inputs = InputFields(options);
      out += '{';
      AppendJsonMembers(out, SummaryFields(loan, inputs));
      const OutputField firstPayment[] = {
          {"first_payment", monthly
                                ? FieldValue::Date(CalendarDate{first.year, first.month, first.day})
                                : FieldValue()}};
      out += ',';
      AppendJsonMembers(out, firstPayment);
      if (options.schedule) {
        out += ",\"schedule\":[";
        for (int i = 1; i <= loan.paymentCount; ++i) {
          if (i > 1) out += ',';
          AppendJsonObject(out, ScheduleRowFields(loan, first, i));
        }
        out += ']';
      }
      if (payoff) {
        const OutputField payoffFields[] = {
            {"after_payment", FieldValue::Integer(payoff->afterPayment)}};
        out += ",\"payoff\":{";
        AppendJsonMembers(out, payoffFields);
        out += ",\"days\":[";
        for (size_t d = 0; d < payoff->amounts.size(); ++d) {
          if (d > 0) out += ',';
          AppendJsonObject(out, PayoffRowFields(static_cast<int>(d + 1), payoff->amounts[d]));
        }
        out += "]}";
      }
      out += "}\n";
      break;
    }
  }
  return outcome;
}

}  // namespace qm

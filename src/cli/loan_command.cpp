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

void AppendIsoDate(std::string& out, const CalendarDate& date) {
  char text[16];
  const int length =
      std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  out.append(text, static_cast<size_t>(length));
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

void AppendScheduleRow(std::string& out, const SolvedLoan& loan, const GivenDate& first, int i,
                       bool json) {
  const AmortizationRow& row = loan.schedule.rows[static_cast<size_t>(i)];
  const bool monthly = loan.periodsPerYear == 12;
  if (json) {
    out += "{\"payment\":";
    AppendNumber(out, i);
    out += ",\"due_date\":";
  } else {
    AppendNumber(out, i);
    out += ',';
  }
  if (monthly) {
    if (json) out += '"';
    const CalendarDate firstPayment{first.year, first.month, first.day};
    AppendIsoDate(out, *DateOfPayment(LoanCalendar{12, firstPayment, CalendarDate{}}, i).due);
    if (json) out += '"';
  } else if (json) {
    out += "null";
  }
  out += json ? ",\"principal\":" : ",";
  AppendMoney(out, row.principal);
  out += json ? ",\"interest\":" : ",";
  AppendMoney(out, row.interest);
  out += json ? ",\"balance\":" : ",";
  AppendMoney(out, row.balance);
  out += json ? "}" : "\n";
}

}  // namespace

std::string DateText(int month, int day, int year) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, day, year);
  return text;
}

const std::string_view kLoanSummaryHeader =
    "frequency,solved,net_amount,loan_fees,amount_financed,rate,finance_charges,"
    "total_of_payments,apr,apr_over,payment_count,payment,equal_payments,final_payment,"
    "balloon_payment";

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

void AppendLoanSummaryCsv(std::string& out, const SolvedLoan& loan) {
  const LoanSummaryFigures& s = loan.summary;
  out += FrequencyOptionName(loan.frequency);
  out += ',';
  out += SolvedName(loan.solved);
  out += ',';
  AppendMoney(out, loan.netAmount);
  out += ',';
  AppendMoney(out, loan.loanFees);
  out += ',';
  AppendMoney(out, loan.amountFinanced);
  out += ',';
  AppendMoney(out, loan.annualRate);
  out += ',';
  AppendMoney(out, s.financeCharges);
  out += ',';
  AppendMoney(out, s.totalOfPayments);
  out += ',';
  AppendMoney(out, s.aprPercent);
  out += s.aprOver ? ",true," : ",false,";
  AppendNumber(out, loan.paymentCount);
  out += ',';
  AppendMoney(out, loan.payment);
  out += ',';
  AppendNumber(out, s.equalPayments);
  out += ',';
  if (!s.balloon) AppendMoney(out, s.lastPayment);
  out += ',';
  if (s.balloon) AppendMoney(out, s.lastPayment);
}

void AppendLoanJson(std::string& out, const CommandOptions& inputs, const SolvedLoan& loan) {
  const LoanSummaryFigures& s = loan.summary;
  out += "{\"frequency\":\"";
  out += FrequencyOptionName(loan.frequency);
  out += "\",\"inputs\":{";
  bool first = true;
  for (const NamedFigure& f : kLoanFigures) {
    if (!first) out += ',';
    first = false;
    out += '"';
    out += f.name;
    out += "\":";
    const std::optional<GivenFigure>& given = inputs.*f.member;
    out += given ? JsonNumberOf(given->text) : "null";
  }
  out += "},\"solved\":\"";
  out += SolvedName(loan.solved);
  out += "\",\"net_amount\":";
  AppendMoney(out, loan.netAmount);
  out += ",\"loan_fees\":";
  AppendMoney(out, loan.loanFees);
  out += ",\"amount_financed\":";
  AppendMoney(out, loan.amountFinanced);
  out += ",\"rate\":";
  AppendMoney(out, loan.annualRate);
  out += ",\"finance_charges\":";
  AppendMoney(out, s.financeCharges);
  out += ",\"total_of_payments\":";
  AppendMoney(out, s.totalOfPayments);
  out += ",\"apr\":";
  AppendMoney(out, s.aprPercent);
  out += s.aprOver ? ",\"apr_over\":true" : ",\"apr_over\":false";
  out += ",\"payment_count\":";
  AppendNumber(out, loan.paymentCount);
  out += ",\"payment\":";
  AppendMoney(out, loan.payment);
  out += loan.actualPaymentDiffers ? ",\"actual_payment_differs\":true"
                                   : ",\"actual_payment_differs\":false";
  out += ",\"equal_payments\":";
  AppendNumber(out, s.equalPayments);
  out += ",\"final_payment\":";
  if (s.balloon) {
    out += "null";
  } else {
    AppendMoney(out, s.lastPayment);
  }
  out += ",\"balloon_payment\":";
  if (s.balloon) {
    AppendMoney(out, s.lastPayment);
  } else {
    out += "null";
  }
  out += '}';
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
        out += "payment,due_date,principal,interest,balance\n";
        for (int i = 1; i <= loan.paymentCount; ++i) AppendScheduleRow(out, loan, first, i, false);
      } else if (payoff) {
        out += "day,payoff_amount\n";
        for (size_t d = 0; d < payoff->amounts.size(); ++d) {
          AppendNumber(out, static_cast<int>(d + 1));
          out += ',';
          AppendMoney(out, payoff->amounts[d]);
          out += '\n';
        }
      } else {
        out += kLoanSummaryHeader;
        out += '\n';
        AppendLoanSummaryCsv(out, loan);
        out += '\n';
      }
      break;
    case OutputFormat::Json:
      AppendLoanJson(out, options, loan);
      out.pop_back();  // the object goes on
      out += ",\"first_payment\":";
      if (monthly) {
        out += '"';
        AppendIsoDate(out, CalendarDate{first.year, first.month, first.day});
        out += '"';
      } else {
        out += "null";
      }
      if (options.schedule) {
        out += ",\"schedule\":[";
        for (int i = 1; i <= loan.paymentCount; ++i) {
          if (i > 1) out += ',';
          AppendScheduleRow(out, loan, first, i, true);
        }
        out += ']';
      }
      if (payoff) {
        out += ",\"payoff\":{\"after_payment\":";
        AppendNumber(out, payoff->afterPayment);
        out += ",\"days\":[";
        for (size_t d = 0; d < payoff->amounts.size(); ++d) {
          if (d > 0) out += ',';
          out += "{\"day\":";
          AppendNumber(out, static_cast<int>(d + 1));
          out += ",\"payoff_amount\":";
          AppendMoney(out, payoff->amounts[d]);
          out += '}';
        }
        out += "]}";
      }
      out += "}\n";
      break;
  }
  return outcome;
}

}  // namespace qm

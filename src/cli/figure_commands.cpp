// The depreciation and comparison commands.

#include <array>
#include <cmath>

#include "cli/command_output.h"
#include "cli/loan_command.h"
#include "cli/output_record.h"
#include "finance/comparison.h"
#include "finance/depreciation.h"
#include "finance/loan_terms.h"
#include "format/number_text.h"
#include "format/picture.h"
#include "report/report_description.h"
#include "report/report_text.h"

namespace qm {

namespace {

CommandOutcome Refused(const std::string& message) {
  return CommandOutcome{2, {}, "quillmaster: " + message + "\n"};
}

std::string Figure(const std::optional<GivenFigure>& figure) {
  return figure ? figure->text : std::string();
}

void AppendTrimmedLines(std::string& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    const size_t end = line.find_last_not_of(' ');
    if (end != std::string::npos) out.append(line, 0, end + 1);
    out += '\n';
  }
}

bool MoneyFits(const std::optional<GivenFigure>& figure) {
  return !figure || std::fabs(figure->value) <= kLargestAmount;
}

// Period i of a depreciation schedule (from 1).
std::array<OutputField, 3> DepreciationRowFields(int i, double straightLine, double sumOfDigits) {
  return {{
      {"period", FieldValue::Integer(i)},
      {"straight_line", FieldValue::Money(straightLine)},
      {"sum_of_digits", FieldValue::Money(sumOfDigits)},
  }};
}

// One cell of the comparison grid: the payment of an amount financed at a rate.
std::array<OutputField, 3> GridCellFields(float rate, double amount, double payment) {
  return {{
      {"rate", FieldValue::Money(rate)},
      {"amount", FieldValue::Money(amount)},
      {"payment", FieldValue::Money(payment)},
  }};
}

}  // namespace

CommandOutcome RunDepreciation(const CommandOptions& options, const CalendarDate& today) {
  if (!options.price) return Refused(OptionError("--price", "", "the purchase price is needed"));
  if (!options.life) return Refused(OptionError("--life", "", "the life is needed"));
  for (const auto& [name, figure] :
       {std::pair{"--price", &options.price}, std::pair{"--scrap", &options.scrap}}) {
    if (!MoneyFits(*figure)) {
      return Refused(
          OptionError(name, Figure(*figure), "the figure must be at most 99999999999.99"));
    }
  }
  const double price = options.price->value;
  if (!(price > 0)) {
    return Refused(OptionError("--price", options.price->text, "the price must be more than 0"));
  }
  // The life field takes the whole number of periods nearest its text.
  const std::optional<int16_t> life = RoundToInt16(options.life->value);
  if (!life || *life < 1 || *life > 9999) {
    return Refused(
        OptionError("--life", options.life->text, "the life must be from 1 to 9999 periods"));
  }
  const double scrap = options.scrap ? options.scrap->value : 0.0;
  const DepreciationSchedule schedule =
      BuildDepreciationSchedule(price, DepreciableAmountOf(price, scrap), *life);

  CommandOutcome outcome;
  std::string& out = outcome.out;
  const PaymentFrequency& frequency = FrequencyInfo(options.frequency);
  switch (options.format) {
    case OutputFormat::Text: {
      const std::string todayText = DateText(today.month, today.day, today.year);
      const ReportDescription report =
          DescribeDepreciation(price, *life, scrap, schedule, todayText,
                               std::string(frequency.plural), today, todayText);
      AppendTrimmedLines(out, ReportSummaryLines(report));
      AppendTrimmedLines(out, ReportScheduleLines(report));
      break;
    }
    case OutputFormat::Csv:
      AppendCsvHeader(out, DepreciationRowFields(0, 0.0, 0.0));
      out += '\n';
      for (int i = 1; i <= *life; ++i) {
        AppendCsvRow(out,
                     DepreciationRowFields(i, schedule.straightLineTable[static_cast<size_t>(i)],
                                           schedule.sumOfDigitsTable[static_cast<size_t>(i)]));
        out += '\n';
      }
      break;
    case OutputFormat::Json: {
      const OutputField figures[] = {
          {"frequency", FieldValue::Text(FrequencyOptionName(options.frequency))},
          {"price", FieldValue::Money(price)},
          {"life", FieldValue::Integer(*life)},
          {"scrap", FieldValue::Money(scrap)},
          {"straight_line_per_period", FieldValue::Money(schedule.straightLinePerPeriod)},
      };
      out += '{';
      AppendJsonMembers(out, figures);
      out += ",\"schedule\":[";
      for (int i = 1; i <= *life; ++i) {
        if (i > 1) out += ',';
        AppendJsonObject(
            out, DepreciationRowFields(i, schedule.straightLineTable[static_cast<size_t>(i)],
                                       schedule.sumOfDigitsTable[static_cast<size_t>(i)]));
      }
      out += "]}\n";
      break;
    }
  }
  return outcome;
}

CommandOutcome RunCompare(const CommandOptions& options) {
  // The figures as the comparison's entry fields take them.
  if (!options.amount) return Refused(OptionError("--amount", "", "the amount is needed"));
  if (!options.rate) return Refused(OptionError("--rate", "", "the rate is needed"));
  if (!options.years) return Refused(OptionError("--years", "", "the term is needed"));
  ComparisonTerms terms;
  terms.periodsPerYear = FrequencyInfo(options.frequency).periodsPerYear;
  terms.amount = options.amount->value;
  terms.points = options.points ? options.points->value : 0.0;
  terms.fees = options.fees ? options.fees->value : 0.0;
  terms.rate = options.rate->value;
  terms.years = options.years->value;
  terms.balloon = options.balloon ? options.balloon->value : 0.0;
  const Result<ComparisonGrid, ComparisonRefusal> compared = CompareLoans(terms);
  if (!compared) {
    // The options in the order of the fields.
    const std::pair<const char*, const std::optional<GivenFigure>*> given[] = {
        {"--amount", &options.amount}, {"--points", &options.points},
        {"--fees", &options.fees},     {"--rate", &options.rate},
        {"--years", &options.years},   {"--balloon", &options.balloon}};
    const auto& [name, figure] = given[static_cast<size_t>(compared.error().field)];
    return Refused(OptionError(name, Figure(*figure), compared.error().message));
  }
  const ComparisonGrid& grid = *compared;
  if (grid.tooLarge) {
    const auto a = static_cast<size_t>(grid.tooLarge->row);
    const auto c = static_cast<size_t>(grid.tooLarge->column);
    return Refused(OptionError(
        "--amount", options.amount->text,
        "the payments would be too large to display: " + MoneyText(grid.payments[a][c]) + " at " +
            MoneyText(grid.rates[a]) + " %"));
  }

  CommandOutcome outcome;
  std::string& out = outcome.out;
  switch (options.format) {
    case OutputFormat::Text: {
      const PaymentFrequency& frequency = FrequencyInfo(options.frequency);
      out += std::string(frequency.name) +
             " Loan payment comparisons: " + std::to_string(grid.paymentCount) +
             " payments\n\n RATES ";
      for (const double heading : grid.headings) {
        out += ' ' + FormatPicture(NumberText(heading), "########");
      }
      out += '\n';
      for (size_t a = 0; a < grid.rates.size(); ++a) {
        out += ' ' + FormatPicture(NumberText(grid.rates[a]), "##.##");
        for (const double payment : grid.payments[a]) {
          out += ' ' + FormatPicture(NumberText(payment), "#####.##") + ' ';
        }
        const size_t end = out.find_last_not_of(' ');
        out.resize(end + 1);
        out += '\n';
      }
      break;
    }
    case OutputFormat::Csv:
      AppendCsvHeader(out, GridCellFields(0.0f, 0.0, 0.0));
      out += '\n';
      for (size_t a = 0; a < grid.rates.size(); ++a) {
        for (size_t c = 0; c < grid.amounts.size(); ++c) {
          AppendCsvRow(out, GridCellFields(grid.rates[a], grid.amounts[c], grid.payments[a][c]));
          out += '\n';
        }
      }
      break;
    case OutputFormat::Json: {
      const OutputField figures[] = {
          {"frequency", FieldValue::Text(FrequencyOptionName(options.frequency))},
          {"amount", FieldValue::Money(terms.amount)},
          // the middle column's
          {"amount_financed", FieldValue::Money(grid.amounts[kComparisonEnteredColumn])},
          {"rate", FieldValue::Money(grid.annualRate)},
          {"payment_count", FieldValue::Integer(grid.paymentCount)},
          {"balloon_payment", FieldValue::Money(grid.balloon)},
      };
      out += '{';
      AppendJsonMembers(out, figures);
      out += ",\"cells\":[";
      for (size_t a = 0; a < grid.rates.size(); ++a) {
        for (size_t c = 0; c < grid.amounts.size(); ++c) {
          if (a + c > 0) out += ',';
          AppendJsonObject(out,
                           GridCellFields(grid.rates[a], grid.amounts[c], grid.payments[a][c]));
        }
      }
      out += "]}\n";
      break;
    }
  }
  return outcome;
}

}  // namespace qm

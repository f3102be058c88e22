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

constexpr double kLargestComparedPayment = 100000.0;  // the grid's cells hold "#####.##"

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
std::array<OutputField, 3> DepreciationRowFields(int i, float straightLine, double sumOfDigits) {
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
      BuildDepreciationSchedule(price, static_cast<float>(price - scrap), *life);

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
      AppendCsvHeader(out, DepreciationRowFields(0, 0.0f, 0.0));
      out += '\n';
      for (int i = 1; i <= *life; ++i) {
        AppendCsvRow(out, DepreciationRowFields(i, schedule.straightLinePerPeriod,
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
        AppendJsonObject(out,
                         DepreciationRowFields(i, schedule.straightLinePerPeriod,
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
  for (const auto& [name, figure] :
       {std::pair{"--amount", &options.amount}, std::pair{"--fees", &options.fees},
        std::pair{"--balloon", &options.balloon}}) {
    if (!MoneyFits(*figure)) {
      return Refused(
          OptionError(name, Figure(*figure), "the figure must be at most 99999999999.99"));
    }
  }
  const double netAmount = options.amount->value;
  if (!(netAmount > 0)) {
    return Refused(OptionError("--amount", options.amount->text, "the amount must be more than 0"));
  }
  const float step = static_cast<float>(netAmount / 20.0);
  const double points = options.points ? options.points->value : 0.0;
  const auto pointsFactor = static_cast<float>(points / 100.0 + 1.0);
  if (!(pointsFactor <= 1.35f && pointsFactor >= 1.0f)) {
    return Refused(
        OptionError("--points", Figure(options.points), "the points must be from 0 to 35"));
  }
  const auto fees = static_cast<float>(options.fees ? options.fees->value : 0.0);
  double base = static_cast<double>(pointsFactor) * netAmount + static_cast<double>(fees);
  const auto annualRate = static_cast<float>(options.rate->value);
  if (!(annualRate <= 35.0f && annualRate > 0.0f)) {
    return Refused(
        OptionError("--rate", options.rate->text, "the rate must be more than 0 and 35 or less"));
  }
  const int16_t perYear = FrequencyInfo(options.frequency).periodsPerYear;
  const double years = static_cast<double>(static_cast<float>(options.years->value));
  const double count = std::nearbyint(perYear * years);
  if (!(years <= 50.0 && years >= static_cast<double>(0.0192f)) || !(count <= 2600.0) ||
      !(count >= 0.99)) {
    return Refused(OptionError("--years", options.years->text,
                               "the term must be from 0.0192 to 50 years and from 1 to 2600 "
                               "payments"));
  }
  const auto paymentCount = static_cast<int16_t>(count);
  const double balloon = options.balloon ? options.balloon->value : 0.0;
  if (!(balloon <= base)) {
    return Refused(OptionError("--balloon", options.balloon->text,
                               "the balloon must not be more than the amount financed"));
  }

  // The grid: the entered amount financed in the middle of seven, the entered rate on row 7.
  base -= 3 * static_cast<double>(step);
  struct GridCell {
    float rate;
    double amount;
    double payment;
  };
  std::vector<GridCell> cells;
  for (int a = 0; a < kComparisonRates; ++a) {
    const float rate = ComparisonRowRate(annualRate, a);
    for (int c = 0; c < kComparisonAmounts; ++c) {
      const double periodicRate = PeriodicRateOf(static_cast<double>(rate), perYear);
      const double amount = base + c * static_cast<double>(step);
      const double payment = ComparisonPayment(amount, periodicRate, paymentCount, balloon);
      if (std::fabs(payment) >= kLargestComparedPayment) {
        return Refused(OptionError("--amount", options.amount->text,
                                   "the payments would be too large to display: " +
                                       MoneyText(payment) + " at " + MoneyText(rate) + " %"));
      }
      cells.push_back({rate, amount, payment});
    }
  }

  CommandOutcome outcome;
  std::string& out = outcome.out;
  switch (options.format) {
    case OutputFormat::Text: {
      const PaymentFrequency& frequency = FrequencyInfo(options.frequency);
      out += std::string(frequency.name) +
             " Loan payment comparisons: " + std::to_string(paymentCount) + " payments\n\n RATES ";
      for (int c = 0; c < kComparisonAmounts; ++c) {
        const double amount =
            NumberValue(FormatPicture(NumberText(cells[size_t(c)].amount), "########"));
        out += ' ' + FormatPicture(NumberText(amount), "########");
      }
      out += '\n';
      for (int a = 0; a < kComparisonRates; ++a) {
        out += ' ' + FormatPicture(NumberText(cells[size_t(a * kComparisonAmounts)].rate), "##.##");
        for (int c = 0; c < kComparisonAmounts; ++c) {
          const GridCell& cell = cells[size_t(a * kComparisonAmounts + c)];
          out += ' ' + FormatPicture(NumberText(cell.payment), "#####.##") + ' ';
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
      for (const GridCell& cell : cells) {
        AppendCsvRow(out, GridCellFields(cell.rate, cell.amount, cell.payment));
        out += '\n';
      }
      break;
    case OutputFormat::Json: {
      const OutputField figures[] = {
          {"frequency", FieldValue::Text(FrequencyOptionName(options.frequency))},
          {"amount", FieldValue::Money(netAmount)},
          {"amount_financed", FieldValue::Money(base + 3 * static_cast<double>(step))},
          {"rate", FieldValue::Money(annualRate)},
          {"payment_count", FieldValue::Integer(paymentCount)},
          {"balloon_payment", FieldValue::Money(balloon)},
      };
      out += '{';
      AppendJsonMembers(out, figures);
      out += ",\"cells\":[";
      for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += ',';
        AppendJsonObject(out, GridCellFields(cells[i].rate, cells[i].amount, cells[i].payment));
      }
      out += "]}\n";
      break;
    }
  }
  return outcome;
}

}  // namespace qm

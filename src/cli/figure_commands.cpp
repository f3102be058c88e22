// The depreciation and comparison commands.

#include <algorithm>
#include <array>
#include <cmath>

#include "cli/command_output.h"
#include "cli/exit_status.h"
#include "cli/loan_command.h"
#include "cli/output_record.h"
#include "cli/record_writer.h"
#include "finance/comparison.h"
#include "finance/depreciation.h"
#include "finance/formulas.h"
#include "finance/loan_terms.h"
#include "format/cp437.h"
#include "format/number_text.h"
#include "format/picture.h"
#include "report/report_description.h"
#include "report/report_text.h"

namespace qm {

namespace {

// Both commands refuse through here. The program's prefix and the line end are added here, so
// callers pass the bare reason, and the status is derived from the same kind that the outcome
// carries.
CommandOutcome Refused(const std::string& message) {
  return CommandOutcome{ExitStatus(FailureKind::BadFigures),
                        {},
                        "quillmaster: " + message + "\n",
                        FailureKind::BadFigures};
}

// An option that was not given yields an empty text, so a refusal can be worded for it without
// testing the optional first.
std::string Figure(const std::optional<GivenFigure>& figure) {
  return figure ? figure->text : std::string();
}

// A figure not given passes, since whether it is required is checked apart from its size. The sign
// is ignored and the limit itself is allowed; a NaN fails, as it compares false with any number.
bool MoneyFits(const std::optional<GivenFigure>& figure) {
  return !figure || std::fabs(figure->value) <= kLargestAmount;
}

// The characters of a text: its UTF-8 sequences, and each byte that starts none.
size_t CharacterCount(std::string_view text) {
  // Each step moves on by at least one byte, so a length of 0 cannot stall the loop and a stray
  // byte counts as one character. A two-byte letter such as é adds 1 to the count, not 2.
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++count) {
    i += std::max<size_t>(1, Utf8SequenceLength(text.substr(i)));
  }
  return count;
}

// A text of the report's client details as its field keeps it: blank-trimmed, and refused when
// longer than the field.
Result<std::optional<std::string>> ClientText(std::string_view option, std::string_view what,
                                              const std::optional<std::string>& given) {
  // Not given is a success that holds nothing, distinct from a refusal: callers test the Result
  // first and the optional inside it afterwards.
  if (!given) return std::optional<std::string>();
  const std::string_view text = TrimBlanks(*given);
  // The length is taken after trimming and in characters, so blanks around a name do not use up
  // the field; the message still gets the text as it was typed.
  if (const size_t count = CharacterCount(text); count > kClientTextWidth) {
    return Failure{OptionError(option, *given,
                               std::string(what) + " must be at most " +
                                   std::to_string(kClientTextWidth) + " characters (it has " +
                                   std::to_string(count) + ")")};
  }
  // The view points into the caller's string, so the result takes its own copy.
  return std::optional<std::string>(std::string(text));
}

// The equipment's fields, nothing for one not given.
std::array<OutputField, 2> EquipmentFields(const std::optional<std::string>& equipment,
                                           const std::optional<std::string>& serial) {
  // Both fields are returned whichever were given, so the serial number keeps its place when only
  // one of the two is known.
  return {{
      {"equipment", equipment ? FieldValue::Text(*equipment) : FieldValue()},
      {"serial_number", serial ? FieldValue::Text(*serial) : FieldValue()},
  }};
}

}  // namespace

// Checks the figures first and returns at the first one refused, then builds the schedule once and
// writes it in the chosen format. The presence tests must come before the rest, because the price
// and the life are dereferenced without another test.
CommandOutcome RunDepreciation(const CommandOptions& options, const CalendarDate& today) {
  if (!options.price) return Refused(OptionError("--price", "", "the purchase price is needed"));
  if (!options.life) return Refused(OptionError("--life", "", "the life is needed"));
  for (const auto& [name, figure] :
       {std::pair{"--price", &options.price}, std::pair{"--scrap", &options.scrap}}) {
    // The price is known to be present here, but the scrap value may be absent, which MoneyFits
    // lets through.
    if (!MoneyFits(*figure)) {
      return Refused(OptionError(name, Figure(*figure), AmountLimitRule()));
    }
  }
  const double price = options.price->value;
  if (!PurchasePriceAllowed(price)) {
    return Refused(OptionError("--price", options.price->text, kPurchasePriceRule));
  }
  // The life field takes the whole number of periods nearest its text.
  const std::optional<int16_t> life = RoundToInt16(options.life->value);
  // The rounding can leave no value, and *life is dereferenced from here on, so this test has to
  // turn away an empty life as well as one out of range. The message quotes the text as given, not
  // the rounded number.
  if (!ItemLifeAllowed(life)) {
    return Refused(OptionError("--life", options.life->text, ItemLifeRule()));
  }
  // A scrap value not given counts as 0.
  const double scrap = options.scrap ? options.scrap->value : 0.0;
  const Result<std::optional<std::string>> equipment =
      ClientText("--equipment", "the equipment's name", options.equipment);
  if (!equipment) return Refused(equipment.error().reason);
  const Result<std::optional<std::string>> serial =
      ClientText("--serial", "the serial number", options.serial);
  if (!serial) return Refused(serial.error().reason);
  const std::array<OutputField, 2> equipmentFields = EquipmentFields(*equipment, *serial);
  // The schedule is built from the depreciable amount, while the outputs below are also given the
  // price and scrap value it came from.
  const DepreciationSchedule schedule =
      BuildDepreciationSchedule(price, DepreciableAmountOf(price, scrap), *life);

  CommandOutcome outcome;
  std::string& out = outcome.out;
  const PaymentFrequency& frequency = FrequencyInfo(options.frequency);
  switch (options.format) {
    case OutputFormat::Html:  // a loan's only: refused with the options
    case OutputFormat::Text: {
      const std::string todayText = DateText(today);
      ReportDescription report =
          DescribeDepreciation(price, *life, scrap, schedule, todayText,
                               std::string(frequency.plural), today, todayText);
      // Shown as a message shows the input: no control byte reaches the terminal raw.
      report.client.equipmentName = PrintableText(equipment->value_or(""));
      report.client.serialNumber = PrintableText(serial->value_or(""));
      AppendTrimmedLines(out, ReportSummaryLines(report));
      AppendTrimmedLines(out, ReportScheduleLines(report));
      break;
    }
    case OutputFormat::Csv:
    case OutputFormat::Json: {
      // The equipment's columns lead every row when it is named; JSON names them always.
      const bool named = *equipment || *serial || options.format == OutputFormat::Json;
      RecordLayout layout;
      layout.rows = RecordRows::Depreciation;
      // In CSV with neither name nor serial number the lead stays empty, so the equipment adds no
      // columns. With only one of them given, both columns appear.
      if (named) layout.lead = equipmentFields;
      const std::unique_ptr<RecordWriter> writer = MakeRecordWriter(options.format, layout);
      const std::span<const OutputField> lead = layout.lead;
      // The writer's calls keep this order: Begin, the figures, the rows, EndRecord, then End. The
      // figures get the same lead that the layout was made with, so the two must not drift apart.
      writer->Begin(out);
      writer->Figures(out, lead,
                      DepreciationFields(options.frequency, price, *life, scrap,
                                         schedule.straightLinePerPeriod));
      // The tables are indexed by the period's number, counted from 1, so element 0 is not written
      // and each table needs life + 1 elements. A life of 5 writes rows 1 to 5.
      for (int i = 1; i <= *life; ++i) {
        writer->ScheduleRow(
            out, DepreciationRowFields(i, schedule.straightLineTable[static_cast<size_t>(i)],
                                       schedule.sumOfDigitsTable[static_cast<size_t>(i)]));
      }
      writer->EndRecord(out);
      writer->End(out);
      break;
    }
  }
  return outcome;
}

// Gathers the terms, has CompareLoans work out the grid, and refuses it if a payment is too large
// to show. Output starts after the last refusal, so a refused comparison leaves no partial grid
// behind.
CommandOutcome RunCompare(const CommandOptions& options) {
  // The figures as the comparison's entry fields take them.
  if (!options.amount) return Refused(OptionError("--amount", "", "the amount is needed"));
  if (!options.rate) return Refused(OptionError("--rate", "", "the rate is needed"));
  if (!options.years) return Refused(OptionError("--years", "", "the term is needed"));
  ComparisonTerms terms;
  terms.periodsPerYear = FrequencyInfo(options.frequency).periodsPerYear;
  terms.amount = options.amount->value;
  // Points, fees and the balloon are optional and count as 0 when not given; the amount, rate and
  // years were checked above.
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
    // The refused field's value is used as an index into the array, so the array must follow the
    // order of that enumeration: index 3 picks --rate. Reordering either one alone would blame the
    // wrong option. The figure may be absent, which is why its text goes through Figure.
    const auto& [name, figure] = given[static_cast<size_t>(compared.error().field)];
    return Refused(OptionError(name, Figure(*figure), compared.error().message));
  }
  const ComparisonGrid& grid = *compared;
  // Built before either check because both refusals below begin with it and add the payment and
  // its rate.
  const std::string tooLarge =
      "the payments would be too large to display (the grid shows "
      "payments below " +
      MoneyText(kLargestComparisonPayment) + "): ";
  // The grid may already name a cell as too large; its payment is then quoted as the grid holds
  // it, without working it out again.
  if (grid.tooLarge) {
    const auto a = static_cast<size_t>(grid.tooLarge->row);
    const auto c = static_cast<size_t>(grid.tooLarge->column);
    return Refused(OptionError(
        "--amount", options.amount->text,
        tooLarge + MoneyText(grid.payments[a][c]) + " at " + MoneyText(grid.rates[a]) + " %"));
  }
  // A cell's payment is held to its picture, which cannot show one of 10^8 or more: the grid
  // is refused at its first payment past what it shows, worked out from the loan's formula.
  for (size_t a = 0; a < grid.rates.size(); ++a) {
    // The cells are tried rate by rate and, within a rate, amount by amount, the order in which
    // the grid is written, so the payment quoted is the first one a reader would meet.
    for (size_t c = 0; c < grid.amounts.size(); ++c) {
      const double payment = SolvePayment(grid.amounts[c], grid.periodicRateFractions[a],
                                          grid.paymentCount, grid.balloon);
      // The test is written as "not below" so that a NaN is refused along with an infinity; a
      // plain >= would let a NaN through. The limit itself is refused too.
      if (!(std::fabs(payment) < kLargestComparisonPayment)) {
        return Refused(
            OptionError("--amount", options.amount->text,
                        tooLarge + MoneyText(payment) + " at " + MoneyText(grid.rates[a]) + " %"));
      }
    }
  }

  CommandOutcome outcome;
  std::string& out = outcome.out;
  switch (options.format) {
    case OutputFormat::Html:  // a loan's only: refused with the options
    case OutputFormat::Text: {
      // The screen's layout: the rates, three blanks, then the columns of eight a blank apart,
      // each amount's heading over its payments.
      const PaymentFrequency& frequency = FrequencyInfo(options.frequency);
      // The RATES heading takes eight characters with its blanks, the same as a row's start below:
      // one blank, a five-character rate and two blanks. Changing one without the other would
      // shift the headings off their payments.
      out += std::string(frequency.name) +
             " Loan payment comparisons: " + std::to_string(grid.paymentCount) +
             " payments\n\n RATES  ";
      for (const double heading : grid.headings) {
        out += ' ' + FormatPicture(NumberText(heading), "########");
      }
      out += '\n';
      for (size_t a = 0; a < grid.rates.size(); ++a) {
        out += ' ' + FormatPicture(NumberText(grid.rates[a]), "##.##") + "  ";
        for (const double payment : grid.payments[a]) {
          // This picture is eight characters wide, like the one for the headings, and each has one
          // blank before it, so a column takes nine characters in both.
          out += ' ' + FormatPicture(NumberText(payment), "#####.##");
        }
        out += '\n';
      }
      break;
    }
    case OutputFormat::Csv:
    case OutputFormat::Json: {
      RecordLayout layout;
      layout.rows = RecordRows::GridCells;
      const std::unique_ptr<RecordWriter> writer = MakeRecordWriter(options.format, layout);
      writer->Begin(out);
      // The lead is empty, as a comparison has no equipment to name. The amount is passed twice:
      // as the option gave it and as the grid holds it in the entered column.
      writer->Figures(
          out, {},
          ComparisonFields(options.frequency, terms.amount, grid.amounts[kComparisonEnteredColumn],
                           grid.annualRatePercent, grid.paymentCount, grid.balloon));
      for (size_t a = 0; a < grid.rates.size(); ++a) {
        for (size_t c = 0; c < grid.amounts.size(); ++c) {
          // The grid is flattened to one row per cell, each with its own rate and amount, so a row
          // can be read without its neighbours.
          writer->ScheduleRow(out,
                              GridCellFields(grid.rates[a], grid.amounts[c], grid.payments[a][c]));
        }
      }
      writer->EndRecord(out);
      writer->End(out);
      break;
    }
  }
  return outcome;
}

}  // namespace qm

// The apr command: a transaction's dated flows read from CSV, their APR, and whether a disclosed
// APR is accurate.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "calendar/dates.h"
#include "cli/command_output.h"
#include "cli/csv_input.h"
#include "cli/exit_status.h"
#include "cli/loan_command.h"
#include "cli/output_record.h"
#include "finance/dated_flows.h"

namespace qm {

namespace {

// 65536, given to the reader for both of its limits; a row it marks as overlong is refused by
// number.
constexpr size_t kLongestFlowRecord = 1 << 16;

// Ends a run with a message and no output, so a refusal never leaves half a result. The exit
// status follows from the failure's kind.
CommandOutcome Failed(const Failure& failure) {
  return CommandOutcome{
      ExitStatus(failure.kind), {}, "quillmaster: " + failure.reason + "\n", failure.kind};
}

// Only A to Z change, whatever the locale, so a header may say Date or AMOUNT; other bytes pass
// through untouched.
std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

// The flows of a CSV whose header names a date and an amount column; a refusal names the file
// and the row (the header being row 1).
Result<std::vector<DatedFlow>> ReadFlows(std::string_view text, std::string_view shown) {
  TextSource source(text);
  RecordReader reader(source, kLongestFlowRecord, kLongestFlowRecord);
  std::string record, scratch, error;
  // These are views, not copies, so what is kept of a row is the parsed date and amount, stored by
  // value in flows.
  std::vector<std::string_view> fields;
  RecordReader::RecordInfo info;
  const auto refuse = [&](size_t row, const std::string& why) {
    return Failure{OptionError("--flows", shown, "row " + std::to_string(row) + ": " + why)};
  };
  size_t row = 0;
  // An unset dateColumn also means that the header is still to come. Once the header is accepted
  // both columns are set, which the dereferences further down rely on.
  std::optional<size_t> dateColumn, amountColumn;
  std::vector<DatedFlow> flows;
  for (;;) {
    record.clear();
    info = {};
    const RecordReader::Status status = reader.Next(record, info, true);
    if (status == RecordReader::Status::End) break;
    // A failed read gets the kind InputFailed, unlike the refusals of a row's content, so that the
    // exit status is chosen from a different kind.
    if (status != RecordReader::Status::Record) {
      return Failure{OptionError("--flows", shown, "cannot be read"), FailureKind::InputFailed};
    }
    ++row;
    if (info.overlong) return refuse(row, "the row is too long");
    if (info.unclosed) return refuse(row, std::string(kUnclosedQuote));
    if (!SplitRecord(record, fields, scratch, error)) return refuse(row, error);
    if (!dateColumn) {
      // The first column of each name wins, in either order, and columns with other names are
      // ignored.
      for (size_t i = 0; i < fields.size(); ++i) {
        const std::string name = Lowered(fields[i]);
        if (name == "date" && !dateColumn) dateColumn = i;
        if (name == "amount" && !amountColumn) amountColumn = i;
      }
      if (!dateColumn || !amountColumn) {
        return refuse(row, "the header needs a date and an amount column");
      }
      continue;
    }
    // A row of nothing but commas counts as blank too. It has already been counted, so later
    // messages still give the row's place in the file. A blank row ahead of the header never gets
    // here: it is taken for the header and refused.
    if (std::all_of(fields.begin(), fields.end(), [](std::string_view f) { return f.empty(); })) {
      continue;  // a blank row
    }
    // A row shorter than the header gives an empty text here, which ReadDate refuses as no known
    // form, instead of reading past the fields.
    const std::string_view dateText = *dateColumn < fields.size() ? fields[*dateColumn] : "";
    const std::string_view amountText = *amountColumn < fields.size() ? fields[*amountColumn] : "";
    const Result<CalendarDate> date = ReadDate(dateText);
    if (!date) {
      return refuse(row, "date " + PrintableText(dateText) + ": " + date.error().reason);
    }
    const std::optional<GivenFigure> amount = ReadFigure(amountText, FigureUnit::Money);
    if (!amount) {
      return refuse(row, "amount " + PrintableText(amountText) + ": " + std::string(kNotANumber));
    }
    if (amount->value == 0) {
      return refuse(row, "amount " + PrintableText(amountText) +
                             ": neither an advance (negative) nor a payment (positive)");
    }
    flows.push_back({*date, amount->value});
  }
  // Reached without a header only when the reader gave no record at all. A header with no flows
  // under it returns an empty list, left to the APR calculation to judge.
  if (!dateColumn) return Failure{OptionError("--flows", shown, "the file is empty")};
  return flows;
}

// For "-" the text is what the caller passed as input; otherwise the file is read whole, in binary
// so that its line ends reach the CSV reader unchanged. An empty file gives an empty text, which
// ReadFlows then refuses.
Result<std::string> FlowsText(const std::string& file, std::string_view input) {
  if (file == "-") return std::string(input);
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    return Failure{OptionError("--flows", file, std::strerror(errno)), FailureKind::InputFailed};
  }
  std::ostringstream text;
  text << stream.rdbuf();
  if (stream.bad()) {
    return Failure{OptionError("--flows", file, "cannot be read"), FailureKind::InputFailed};
  }
  return text.str();
}

std::string Decimal(double value) {
  std::string text;
  AppendExactNumber(text, value);
  return text;
}

}  // namespace

// Runs in stages, text, flows, APR, then output, and the first stage to fail ends the run through
// Failed. An inaccurate disclosed APR is not such a failure: it is reported after the full output
// has been built.
CommandOutcome RunApr(const CommandOptions& options, std::string_view input) {
  if (!options.flows) {
    return Failed(Failure{OptionError("--flows", "", "the transaction's flows are needed")});
  }
  const Result<std::string> text = FlowsText(*options.flows, input);
  if (!text) return Failed(text.error());
  const std::string shown = *options.flows == "-" ? "(standard input)" : *options.flows;
  const Result<std::vector<DatedFlow>> flows = ReadFlows(*text, shown);
  if (!flows) return Failed(flows.error());
  const Result<TransactionApr> apr = TransactionAnnualRate(*flows);
  if (!apr) return Failed(Failure{OptionError("--flows", shown, apr.error().reason)});

  const std::string unit = UnitPeriodText(apr->unit);
  const std::string transaction =
      apr->regularity.regular ? "regular" : "irregular: " + apr->regularity.reason;
  // Stays false when no APR was disclosed, so it means "not accurate" only together with
  // options.disclosed, which the later tests check first.
  const bool accurate = options.disclosed && DisclosedAprAccurate(*apr, options.disclosed->value);
  // Wording for the text output only. The verdict comes from DisclosedAprAccurate, so a tolerance
  // changed there must be changed here as well.
  const std::string tolerance = apr->regularity.regular ? "1/8" : "1/4";

  CommandOutcome outcome;
  std::string& out = outcome.out;
  // CSV and JSON are both written from this list, so its order is the order of the columns and a
  // CSV row stays in line with its header. The text output writes its own lines, and a new figure
  // must be added there separately.
  std::vector<OutputField> fields = {
      {"apr", FieldValue::Money(apr->percent)},
      {"unit_period", FieldValue::Text(unit)},
      {"unit_periods_per_year", FieldValue::Exact(apr->unit.periodsPerYear)},
      {"unit_period_rate", FieldValue::Exact(apr->unitRate)},
      {"exact_apr", FieldValue::Exact(apr->exactPercent)},
      {"transaction", FieldValue::Text(transaction)},
  };
  // These two fields exist only when an APR was disclosed, so the CSV has six columns without one
  // and eight with it.
  if (options.disclosed) {
    fields.push_back({"disclosed", FieldValue::Figure(options.disclosed->number)});
    fields.push_back({"accurate", FieldValue::Boolean(accurate)});
  }
  switch (options.format) {
    case OutputFormat::Html:  // a loan's only: refused with the options
    case OutputFormat::Text:
      out += "Annual percentage rate: " + MoneyText(apr->percent) + " %\n";
      out += "Unit-period:            " + unit + ", " + Decimal(apr->unit.periodsPerYear) +
             " a year\n";
      out += "Unit-period rate:       " + Decimal(apr->unitRate) + "\n";
      out += "Exact APR:              " + Decimal(apr->exactPercent) + " %\n";
      out += "Transaction:            " + transaction + "\n";
      if (options.disclosed) {
        out += "Disclosed APR:          " + options.disclosed->number +
               " %: " + (accurate ? "accurate" : "not accurate") + " (within " + tolerance +
               " of a point for a " + (apr->regularity.regular ? "regular" : "irregular") +
               " transaction)\n";
      }
      break;
    case OutputFormat::Csv:
      AppendCsvHeader(out, fields);
      out += kCsvLineEnd;
      AppendCsvRow(out, fields);
      out += kCsvLineEnd;
      break;
    case OutputFormat::Json:
      AppendJsonObject(out, fields);
      out += '\n';
      break;
  }
  // The output stays as built and no message is added; only the status and the failure kind tell a
  // calling script that the disclosed APR was out of tolerance.
  if (options.disclosed && !accurate) {
    outcome.failure = FailureKind::InaccurateApr;
    outcome.status = ExitStatus(FailureKind::InaccurateApr);
  }
  return outcome;
}

}  // namespace qm

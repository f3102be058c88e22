#include "cli/batch_rows.h"

#include <algorithm>
#include <array>

#include "cli/command_output.h"
#include "cli/exported_schedule.h"
#include "cli/loan_command.h"
#include "finance/due_dates.h"

namespace qm {

RowWriter::RowWriter(const BatchLayout& layout, const BatchSettings& settings)
    : layout_(layout), settings_(settings) {
  passThrough_.resize(layout.passThrough.size());
  for (size_t i = 0; i < passThrough_.size(); ++i) {
    passThrough_[i].name = FieldName::Given(layout.columns[layout.passThrough[i]].name);
  }
  RecordLayout records;
  records.rows = !settings.schedule ? RecordRows::Summary
                 : layout.extras    ? RecordRows::ExtrasSchedule
                                    : RecordRows::Schedule;
  records.extras = layout.extras;
  records.loanDates = layout.loanDates;
  records.steps = layout.steps;
  records.lead = passThrough_;
  records.errorColumn = true;
  records.many = true;
  writer_ = MakeRecordWriter(settings.format, records);
}

void RowWriter::Write(std::string_view record, const RecordReader::RecordInfo& info, Piece& piece,
                      AfterRow afterRow) {
  std::string& out = piece.bytes;
  for (OutputField& field : passThrough_) field.value = FieldValue();
  if (info.overlong) {
    return Refuse(piece, "the row is longer than " + std::to_string(kLongestBatchRow) + " bytes" +
                             (info.unclosed ? " and a quoted field in it is not closed" : ""));
  }
  if (info.unclosed) return Refuse(piece, std::string(kUnclosedQuote));
  if (!SplitRecord(record, fields_, scratch_, error_)) return Refuse(piece, error_);
  if (std::all_of(fields_.begin(), fields_.end(),
                  [](std::string_view field) { return field.empty(); })) {
    return;  // a blank row
  }
  const size_t columns = layout_.columns.size();
  if (fields_.size() > columns &&
      std::all_of(fields_.begin() + static_cast<ptrdiff_t>(columns), fields_.end(),
                  [](std::string_view field) { return field.empty(); })) {
    fields_.resize(columns);  // empty cells past the header's, as spreadsheets leave them
  }
  for (size_t i = 0; i < passThrough_.size(); ++i) {
    const size_t column = layout_.passThrough[i];
    if (column < fields_.size()) passThrough_[i].value = FieldValue::Text(fields_[column]);
  }
  if (fields_.size() != columns) {
    return Refuse(piece, "the row has " + std::to_string(fields_.size()) +
                             " fields and the header " + std::to_string(columns));
  }
  if (std::optional<Failure> failure = ReadLoan()) return Refuse(piece, failure->reason);
  const CommandOptions& loan = loan_;
  // A summary alone needs only its schedule's ends.
  const ScheduleRows kept =
      settings_.schedule || layout_.extras ? ScheduleRows::All : ScheduleRows::Ends;
  Result<SolvedLoan> solved = SolveGivenLoan(loan, "", kept);
  if (!solved) return Refuse(piece, solved.error().reason);
  const Result<std::optional<CalendarDate>> first =
      FirstPaymentOf(*solved, loan, settings_.today, "");
  if (!first) return Refuse(piece, first.error().reason);
  const SolvedLoan& s = *solved;
  const LoanCalendar calendar =
      CalendarOfLoan(s, first->value_or(settings_.today), settings_.today);
  std::optional<LoanWithExtras> withExtras;
  if (layout_.extras) {
    // Every row of a batch with extras is paid through them, none making the loan's own.
    Result<std::optional<LoanWithExtras>> paid = ExtrasOfLoan(loan, s, calendar, kExtraColumnNames);
    if (!paid) return Refuse(piece, paid.error().reason);
    withExtras =
        paid->has_value() ? std::move(**paid) : PayWithExtras(s, ExtraPayments{}, calendar).value();
  }
  ++piece.answered;
  // The figures as given are JSON's alone.
  const std::array<OutputField, 7> inputs =
      settings_.format == OutputFormat::Json ? InputFields(loan) : std::array<OutputField, 7>{};
  writer_->Summary(out, passThrough_,
                   LoanRecord{&s, inputs, *first, withExtras ? &*withExtras : nullptr});
  // Rows that are whole records are handed on as they are written.
  const bool whole = writer_->RowIsWhole();
  if (settings_.schedule && withExtras) {
    DueDateSteps dueDates(calendar);
    for (size_t i = 0; i < withExtras->rows.size(); ++i) {
      const int number = static_cast<int>(i) + 1;
      writer_->ScheduleRow(out,
                           ExtraScheduleRowFields(number, withExtras->rows[i], dueDates.Next()));
      if (whole) afterRow();
    }
  } else if (settings_.schedule) {
    // Only a loan with a first payment has due dates.
    std::optional<DueDateSteps> dueDates;
    if (*first) dueDates.emplace(LoanCalendar{s.periodsPerYear, **first, {}});
    for (int i = 1; i <= s.paymentCount; ++i) {
      writer_->ScheduleRow(
          out, ScheduleRowFields(ExportedRowOf(s, i), dueDates ? dueDates->Next() : std::nullopt));
      if (whole) afterRow();
    }
  }
  writer_->EndRecord(out);
  if (!whole || !settings_.schedule) afterRow();
}

void RowWriter::Refuse(Piece& piece, const std::string& reason) {
  ++piece.refused;
  writer_->Refusal(piece.bytes, passThrough_, reason);
}

namespace {

// The option of a batch's column as the defaults have it.
void ResetOption(CommandOptions& options, const CommandOption& option,
                 const CommandOptions& defaults) {
  switch (option.value) {
    case OptionValue::Frequency:
      options.frequency = defaults.frequency;
      break;
    case OptionValue::Compounding:
      options.compounding = defaults.compounding;
      break;
    case OptionValue::OddDays:
      options.oddDays = defaults.oddDays;
      break;
    default:
      if (option.figure) options.*option.figure = defaults.*option.figure;
      if (option.text) options.*option.text = defaults.*option.text;
      if (option.texts) (options.*option.texts).clear();
      if (option.flag) options.*option.flag = defaults.*option.flag;
      if (option.whole) options.*option.whole = defaults.*option.whole;
      if (option.date) options.*option.date = defaults.*option.date;
      break;
  }
}

}  // namespace

std::optional<Failure> RowWriter::ReadLoan() {
  CommandOptions& loan = loan_;
  // Each option is one column's: an empty cell gives its default, any other is read over what
  // the row before left (a list of texts cleared first).
  for (size_t i = 0; i < layout_.columns.size(); ++i) {
    const BatchColumn& column = layout_.columns[i];
    if (column.option == nullptr) continue;
    const CommandOption& option = *column.option;
    const std::string_view text = fields_[i];
    if (text.empty() || option.texts != nullptr) ResetOption(loan, option, defaults_);
    if (text.empty()) continue;
    if (std::optional<Failure> failure = SetOption(loan, option, column.name, text)) {
      return failure;
    }
  }
  if (loan.firstPayment && !loan.loanDate && !FrequencyInfo(loan.frequency).hasDueDates) {
    return Failure{OptionError("first_payment", loan.firstPayment->text, kDueDatesRule)};
  }
  if (std::optional<std::string> refusal = ChangingTermsTimingConflict(loan, "")) {
    return Failure{*refusal};
  }
  if (loan.oddDays && !loan.loanDate) {
    return Failure{OptionError("odd_days", OddDaysName(*loan.oddDays), "only with a loan_date")};
  }
  return std::nullopt;
}

}  // namespace qm

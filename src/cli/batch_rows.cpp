/*
 * Reads the records of a batch into loans, solves them and writes each one's output or the reason
 * it is refused. Write takes records in groups: Start reads each into a Row and begins its loan,
 * the walks the loans ask for are made together until none asks again, and Finish writes the rows
 * in input order. The Row objects are reused from record to record, so Start and ReadLoan must
 * clear what the last record left. A row's state carries the result of Start to the walks and to
 * Finish.
 */
#include "cli/batch_rows.h"

#include <algorithm>
#include <array>

#include "cli/command_output.h"
#include "cli/exported_schedule.h"
#include "cli/loan_command.h"
#include "finance/due_dates.h"

namespace qm {

// The layout and the settings are held by reference and must outlive the writer. kept_ is declared
// before rows_, so it is already set when the number of rows is derived from it.
RowWriter::RowWriter(const BatchLayout& layout, const BatchSettings& settings)
    : layout_(layout),
      settings_(settings),
      // A summary alone needs only its schedule's ends.
      kept_(settings.schedule || layout.extras ? ScheduleRows::All : ScheduleRows::Ends),
      rows_(kept_ == ScheduleRows::Ends ? kTogether : 1) {
  // The names of the passed-through columns are the same for every record, so they are set once
  // here; Start changes only the values.
  for (Row& row : rows_) {
    row.passThrough.resize(layout.passThrough.size());
    for (size_t i = 0; i < row.passThrough.size(); ++i) {
      row.passThrough[i].name = FieldName::Given(layout.columns[layout.passThrough[i]].name);
    }
  }
  // A round has at most one walk for each row of the group, so these buffers need not grow while
  // rows are solved.
  walks_.reserve(kTogether);
  walkRows_.reserve(kTogether);
  walked_.reserve(kTogether);
  RecordLayout records;
  records.rows = !settings.schedule ? RecordRows::Summary
                 : layout.extras    ? RecordRows::ExtrasSchedule
                                    : RecordRows::Schedule;
  records.extras = layout.extras;
  records.loanDates = layout.loanDates;
  records.steps = layout.steps;
  records.lead = rows_.front().passThrough;
  records.errorColumn = true;
  records.many = true;
  writer_ = MakeRecordWriter(settings.format, records);
}

void RowWriter::Write(std::span<const Record> records, Piece& piece, AfterRow afterRow) {
  // Only the walks of summaries are made apart: a row whose whole schedule is kept is solved and
  // written alone, so that a thread holds one schedule at a time.
  const bool ends = kept_ == ScheduleRows::Ends;
  // With summaries, 70 records are taken as groups of 32, 32 and 6; with whole schedules or
  // extras, one by one.
  const size_t together = ends ? kTogether : 1;
  for (size_t from = 0; from < records.size(); from += together) {
    const size_t count = std::min(together, records.size() - from);
    for (size_t i = 0; i < count; ++i) {
      Start(records[from + i].text, records[from + i].info, rows_[i]);
    }
    // The walks of every row at once, and again for the rows that need another.
    for (;;) {
      walks_.clear();
      walkRows_.clear();
      for (size_t i = 0; i < count; ++i) {
        const Row& row = rows_[i];
        if (row.state != Row::State::Solving) continue;
        // A loan that gives no walk sits out the round, and a round without walks ends the loop.
        if (const std::optional<AmortizationWalkTerms> walk = row.solving->Walk()) {
          walks_.push_back(*walk);
          // walkRows_ runs parallel to walks_: if rows 0 and 2 ask for a walk, it holds 0 and 2,
          // and walked_[1] goes back to row 2.
          walkRows_.push_back(i);
        }
      }
      if (walks_.empty()) break;
      walked_.resize(walks_.size());
      AmortizationTotalsOfMany(walks_, walked_);
      for (size_t k = 0; k < walks_.size(); ++k) {
        ContinueSolvingLoan(*rows_[walkRows_[k]].solving, walked_[k]);
      }
    }
    for (size_t i = 0; i < count; ++i) {
      // Writing waits until the whole group is solved, and then follows the order of the records
      // however many rounds each loan took.
      Finish(rows_[i], piece, afterRow);
      // Drops the schedule before the next record is solved; a group of summaries keeps its loans
      // until Start resets them.
      if (!ends) rows_[i].solving.reset();
    }
  }
}

void RowWriter::Start(std::string_view record, const RecordReader::RecordInfo& info, Row& row) {
  // Refused is where a row starts, so each early return below has only to give its reason. Solving
  // is set last, once there is a loan to walk.
  row.state = Row::State::Refused;
  row.solving.reset();
  // Without this, a row refused before its fields are split would be written with the cells of an
  // earlier record.
  for (OutputField& field : row.passThrough) field.value = FieldValue();
  const auto refuse = [&row](std::string reason) { row.refusal = std::move(reason); };
  if (info.overlong) {
    return refuse("the row is longer than " + std::to_string(kLongestBatchRow) + " bytes" +
                  (info.unclosed ? " and a quoted field in it is not closed" : ""));
  }
  if (info.unclosed) return refuse(std::string(kUnclosedQuote));
  if (!SplitRecord(record, row.fields, row.scratch, row.error)) return refuse(row.error);
  // A row of nothing but empty cells, such as ",,,", writes nothing and counts neither as answered
  // nor as refused.
  if (std::all_of(row.fields.begin(), row.fields.end(),
                  [](std::string_view field) { return field.empty(); })) {
    row.state = Row::State::Blank;
    return;
  }
  const size_t columns = layout_.columns.size();
  // Under a header of 3 columns, "a,b,c,," has 5 fields and is cut to 3, while "a,b,c,,d" keeps
  // its 5 and is refused below.
  if (row.fields.size() > columns &&
      std::all_of(row.fields.begin() + static_cast<ptrdiff_t>(columns), row.fields.end(),
                  [](std::string_view field) { return field.empty(); })) {
    row.fields.resize(columns);  // empty cells past the header's, as spreadsheets leave them
  }
  // Filled before the number of fields is checked, so that a refused row still shows the cells it
  // has. A short row may lack some of them, hence the bound.
  for (size_t i = 0; i < row.passThrough.size(); ++i) {
    const size_t column = layout_.passThrough[i];
    if (column < row.fields.size()) row.passThrough[i].value = FieldValue::Text(row.fields[column]);
  }
  if (row.fields.size() != columns) {
    return refuse("the row has " + std::to_string(row.fields.size()) + " fields and the header " +
                  std::to_string(columns));
  }
  // ReadLoan indexes the fields by column, so it may run only after the check that there are as
  // many fields as columns.
  if (std::optional<Failure> failure = ReadLoan(row)) return refuse(failure->reason);
  Result<LoanInSolving> solving = StartGivenLoan(row.loan, "", kept_);
  if (!solving) return refuse(std::move(solving.error().reason));
  row.solving = std::move(*solving);
  row.state = Row::State::Solving;
}

void RowWriter::Finish(Row& row, Piece& piece, AfterRow afterRow) {
  if (row.state == Row::State::Blank) return;
  if (row.state == Row::State::Refused) return Refuse(row, piece, row.refusal);
  std::string& out = piece.bytes;
  const CommandOptions& loan = row.loan;
  const SolvedLoan& s = row.solving->loan;
  // A loan that was solved can still be refused here, for its first payment's date or for its
  // extras.
  const Result<std::optional<CalendarDate>> first = FirstPaymentOf(s, loan, settings_.today, "");
  if (!first) return Refuse(row, piece, first.error().reason);
  // A loan without a first payment is given a calendar that counts from today.
  const LoanCalendar calendar =
      CalendarOfLoan(s, first->value_or(settings_.today), settings_.today);
  std::optional<LoanWithExtras> withExtras;
  if (layout_.extras) {
    // Every row of a batch with extras is paid through them, none making the loan's own.
    Result<std::optional<LoanWithExtras>> paid = ExtrasOfLoan(loan, s, calendar, kExtraColumnNames);
    if (!paid) return Refuse(row, piece, paid.error().reason);
    withExtras =
        paid->has_value() ? std::move(**paid) : PayWithExtras(s, ExtraPayments{}, calendar).value();
  }
  // Nothing below refuses the row. Whatever can fail comes before this count and before the first
  // byte, so a row is written as an answer or as a refusal, never as parts of both.
  ++piece.answered;
  // The figures as given are JSON's alone.
  const std::array<OutputField, 7> inputs =
      settings_.format == OutputFormat::Json ? InputFields(loan) : std::array<OutputField, 7>{};
  writer_->Summary(out, row.passThrough,
                   LoanRecord{&s, inputs, *first, withExtras ? &*withExtras : nullptr});
  // Rows that are whole records are handed on as they are written.
  const bool whole = writer_->RowIsWhole();
  if (settings_.schedule && withExtras) {
    DueDateSteps dueDates(calendar);
    for (size_t i = 0; i < withExtras->rows.size(); ++i) {
      // Payments are numbered from 1 and the rows indexed from 0.
      const int number = static_cast<int>(i) + 1;
      writer_->ScheduleRow(out,
                           ExtraScheduleRowFields(number, withExtras->rows[i], dueDates.Next()));
      if (whole) afterRow();
    }
  } else if (settings_.schedule) {
    // Only a loan with a first payment has due dates.
    std::optional<DueDateSteps> dueDates;
    // The calendar above falls back on today, which would put due dates on a loan that has none,
    // so this one is built from the first payment itself.
    if (*first) dueDates.emplace(LoanCalendar{s.periodsPerYear, **first, {}});
    for (int i = 1; i <= s.paymentCount; ++i) {
      writer_->ScheduleRow(
          out, ScheduleRowFields(ExportedRowOf(s, i), dueDates ? dueDates->Next() : std::nullopt));
      if (whole) afterRow();
    }
  }
  writer_->EndRecord(out);
  // Where rows are whole records the loops have already made the call: a schedule of 360 rows
  // gives 360 calls, not 361. Otherwise the record as a whole gives one.
  if (!whole || !settings_.schedule) afterRow();
}

void RowWriter::Refuse(Row& row, Piece& piece, const std::string& reason) {
  ++piece.refused;
  writer_->Refusal(piece.bytes, row.passThrough, reason);
}

namespace {

// The option of a batch's column as the defaults have it.
void ResetOption(CommandOptions& options, const CommandOption& option,
                 const CommandOptions& defaults) {
  // The three enumerated options have members of their own; any other is reached through whichever
  // member pointers its table entry sets.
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

std::optional<Failure> RowWriter::ReadLoan(Row& row) {
  CommandOptions& loan = row.loan;
  // Each option is one column's: an empty cell gives its default, any other is read over what
  // the row before left (a list of texts cleared first).
  for (size_t i = 0; i < layout_.columns.size(); ++i) {
    const BatchColumn& column = layout_.columns[i];
    if (column.option == nullptr) continue;
    const CommandOption& option = *column.option;
    const std::string_view text = row.fields[i];
    if (text.empty() || option.texts != nullptr) ResetOption(loan, option, defaults_);
    if (text.empty()) continue;
    if (std::optional<Failure> failure = SetOption(loan, option, column.name, text)) {
      return failure;
    }
  }
  // Rules that join several options are checked after the loop, because the header may name its
  // columns in any order.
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

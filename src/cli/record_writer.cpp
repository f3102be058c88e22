#include "cli/record_writer.h"

#include <array>

namespace qm {

namespace {

// The first payment's date of a summary, beside its figures.
std::array<OutputField, 1> FirstPaymentFields(const std::optional<CalendarDate>& date) {
  return {{{"first_payment", date ? FieldValue::Date(*date) : FieldValue()}}};
}

// The field lists of a CSV record's columns in their order, each written by write and
// separated by commas: the header and a refused row's empty cells walk the same columns.
template <class Write>
void EachFieldList(const RecordLayout& layout, std::string& out, Write write) {
  bool first = true;
  auto list = [&](std::span<const OutputField> fields) {
    if (!first) out += ',';
    first = false;
    write(fields);
  };
  switch (layout.rows) {
    case RecordRows::Summary:
      list(SummaryFields(SolvedLoan{}));
      list(FirstPaymentFields(std::nullopt));
      if (layout.loanDates) list(LoanDateFields(SolvedLoan{}));
      if (layout.extras) list(ExtrasSummaryFields(LoanWithExtras{}));
      if (layout.steps) list(StepsFields({}));
      break;
    case RecordRows::Schedule:
      list(ScheduleRowFields(ExportedRow{}, std::nullopt));
      break;
    case RecordRows::ExtrasSchedule:
      list(ExtraScheduleRowFields(0, ExtraPaymentRow{}, std::nullopt));
      break;
    case RecordRows::Payoff:
      list(PayoffRowFields(0, 0.0f));
      break;
    case RecordRows::Depreciation:
      list(DepreciationRowFields(0, 0.0, 0.0));
      break;
    case RecordRows::GridCells:
      list(GridCellFields(0.0f, 0.0, 0.0));
      break;
  }
}

// One table: a header, then a row per record, each led by the lead columns and closed by the
// error column when the layout has them.
class CsvRecordWriter : public RecordWriter {
 public:
  explicit CsvRecordWriter(const RecordLayout& layout) : layout_(layout) {}

  void Begin(std::string& out) override {
    Lead(out, layout_.lead, true);
    EachFieldList(layout_, out,
                  [&](std::span<const OutputField> fields) { AppendCsvHeader(out, fields); });
    if (layout_.errorColumn) out.append(",").append(kErrorField);
    out += kCsvLineEnd;
  }

  void Summary(std::string& out, std::span<const OutputField> lead,
               const LoanRecord& record) override {
    if (layout_.rows != RecordRows::Summary) {
      // A schedule's or payoff's rows lead with the same values: kept once.
      prefix_.clear();
      Lead(prefix_, lead, false);
      return;
    }
    // The summary's row, built in one piece from its lists of columns.
    std::array<std::span<const OutputField>, 6> lists;
    size_t count = 0;
    if (!layout_.lead.empty()) lists[count++] = lead;
    const std::array<OutputField, 18> summary = SummaryFields(*record.loan);
    lists[count++] = summary;
    const std::array<OutputField, 1> first = FirstPaymentFields(record.firstPayment);
    lists[count++] = first;
    std::array<OutputField, 4> loanDates;
    if (layout_.loanDates) {
      loanDates = LoanDateFields(*record.loan);
      lists[count++] = loanDates;
    }
    // Without extras of its own, the row leaves their columns empty.
    std::array<OutputField, 4> extras;
    if (layout_.extras) {
      if (record.extras != nullptr) extras = ExtrasSummaryFields(*record.extras);
      lists[count++] = extras;
    }
    std::string steps;
    std::array<OutputField, 1> stepsField;
    if (layout_.steps) {
      steps = StepsText(*record.loan);
      stepsField = StepsFields(steps);
      lists[count++] = stepsField;
    }
    AppendCsvLine(out, std::span(lists.data(), count), EndOfRow());
  }

  void Figures(std::string&, std::span<const OutputField> lead,
               std::span<const OutputField>) override {
    prefix_.clear();
    Lead(prefix_, lead, false);
  }
  void ScheduleRow(std::string& out, std::span<const OutputField> row) override { Row(out, row); }
  void Payoff(std::string&, std::span<const OutputField>) override {}
  void PayoffRow(std::string& out, std::span<const OutputField> day) override { Row(out, day); }
  void EndRecord(std::string&) override {}

  void Refusal(std::string& out, std::span<const OutputField> lead,
               std::string_view reason) override {
    Lead(out, lead, false);
    EachFieldList(layout_, out,
                  [&](std::span<const OutputField> fields) { AppendCsvEmptyRow(out, fields); });
    const OutputField error[] = {{kErrorField, FieldValue::Text(reason)}};
    out += ',';
    AppendCsvRow(out, error);
    out += kCsvLineEnd;
  }

  void End(std::string&) override {}
  std::string_view Separator() const override { return {}; }
  bool RowIsWhole() const override { return true; }

 private:
  void Lead(std::string& out, std::span<const OutputField> lead, bool names) const {
    if (layout_.lead.empty()) return;
    if (names) {
      AppendCsvHeader(out, lead);
    } else {
      AppendCsvRow(out, lead);
    }
    out += ',';
  }
  void Row(std::string& out, std::span<const OutputField> fields) {
    out += prefix_;
    AppendCsvRow(out, fields);
    EndRow(out);
  }
  void EndRow(std::string& out) const { out += EndOfRow(); }
  // What ends each row: its empty error column, when it has one, and the line end.
  std::string_view EndOfRow() const {
    static constexpr std::string_view kWithError = ",\r\n";
    static_assert(kWithError.substr(1) == kCsvLineEnd);
    return layout_.errorColumn ? kWithError : kCsvLineEnd;
  }

  RecordLayout layout_;
  std::string prefix_;
};

// An object per record: its lead values, a loan's summary, first payment and extras or another
// record's figures, then its rows or payoff, and its error when the layout has one; many of them
// in an array.
class JsonRecordWriter : public RecordWriter {
 public:
  explicit JsonRecordWriter(const RecordLayout& layout) : layout_(layout) {}

  void Begin(std::string& out) override {
    if (layout_.many) out += '[';
  }

  void Summary(std::string& out, std::span<const OutputField> lead,
               const LoanRecord& record) override {
    // The object's opening and its members up to the runs of terms, built in one piece.
    std::array<std::span<const OutputField>, 5> lists;
    size_t count = 0;
    if (!lead.empty()) lists[count++] = lead;
    const std::array<OutputField, 18> summary = SummaryFields(*record.loan, record.inputs);
    lists[count++] = summary;
    const std::array<OutputField, 1> first = FirstPaymentFields(record.firstPayment);
    lists[count++] = first;
    std::array<OutputField, 4> loanDates;
    if (layout_.loanDates) {
      loanDates = LoanDateFields(*record.loan);
      lists[count++] = loanDates;
    }
    std::array<OutputField, 4> extras;
    std::array<OutputField, 1> extrasObject;
    if (record.extras != nullptr) {
      extras = ExtrasSummaryFields(*record.extras);
      extrasObject = {{{"extras", FieldValue::Object(extras)}}};
      lists[count++] = extrasObject;
    }
    AppendJsonMemberLists(out, Opening(), std::span(lists.data(), count));
    if (!record.loan->segments.empty()) {
      out += ",\"steps\":[";
      for (size_t i = 0; i < record.loan->segments.size(); ++i) {
        if (i > 0) out += ',';
        AppendJsonObject(out, SegmentFields(record.loan->segments[i]));
      }
      out += ']';
    }
    OpenRows(out);
  }

  void Figures(std::string& out, std::span<const OutputField> lead,
               std::span<const OutputField> figures) override {
    Open(out, lead);
    AppendJsonMembers(out, figures);
    OpenRows(out);
  }

  void ScheduleRow(std::string& out, std::span<const OutputField> row) override {
    if (!firstRow_) out += ',';
    firstRow_ = false;
    AppendJsonObject(out, row);
  }

  void Payoff(std::string& out, std::span<const OutputField> start) override {
    out += ",\"payoff\":{";
    AppendJsonMembers(out, start);
    out += ",\"days\":[";
    payoff_ = true;
    firstRow_ = true;
  }

  void PayoffRow(std::string& out, std::span<const OutputField> day) override {
    ScheduleRow(out, day);
  }

  void EndRecord(std::string& out) override {
    if (!RowsName().empty()) out += ']';
    if (payoff_) out += "]}";
    payoff_ = false;
    Close(out, "\"error\":null");
  }

  void Refusal(std::string& out, std::span<const OutputField> lead,
               std::string_view reason) override {
    Open(out, lead);
    const OutputField error[] = {{kErrorField, FieldValue::Text(reason)}};
    AppendJsonMembers(out, error);
    out += '}';
  }

  void End(std::string& out) override {
    if (layout_.many) out += "\n]\n";
  }
  std::string_view Separator() const override { return layout_.many ? "," : ""; }
  bool RowIsWhole() const override { return false; }

 private:
  // Each object of an array follows the separator and a line break.
  std::string_view Opening() const { return layout_.many ? ",\n{" : "{"; }
  void Open(std::string& out, std::span<const OutputField> lead) const {
    out.append(Opening());
    if (!lead.empty()) {
      AppendJsonMembers(out, lead);
      out += ',';
    }
  }
  // The array a record's rows are written in, when they have one of their own.
  std::string_view RowsName() const {
    switch (layout_.rows) {
      case RecordRows::Schedule:
      case RecordRows::ExtrasSchedule:
      case RecordRows::Depreciation:
        return "schedule";
      case RecordRows::GridCells:
        return "cells";
      case RecordRows::Summary:
      case RecordRows::Payoff:
        break;
    }
    return {};
  }
  void OpenRows(std::string& out) {
    if (const std::string_view name = RowsName(); !name.empty()) {
      out += ",\"";
      out.append(name).append("\":[");
    }
    firstRow_ = true;
  }
  void Close(std::string& out, std::string_view error) const {
    if (layout_.errorColumn) out.append(",").append(error);
    out += layout_.many ? "}" : "}\n";
  }

  RecordLayout layout_;
  bool firstRow_ = true;
  bool payoff_ = false;
};

}  // namespace

std::unique_ptr<RecordWriter> MakeRecordWriter(OutputFormat format, const RecordLayout& layout) {
  if (format == OutputFormat::Json) return std::make_unique<JsonRecordWriter>(layout);
  return std::make_unique<CsvRecordWriter>(layout);
}

}  // namespace qm

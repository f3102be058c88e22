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
    // A schedule's or payoff's rows lead with the same values: kept once.
    prefix_.clear();
    Lead(prefix_, lead, false);
    if (layout_.rows != RecordRows::Summary) return;
    out += prefix_;
    AppendCsvRow(out, SummaryFields(*record.loan));
    out += ',';
    AppendCsvRow(out, FirstPaymentFields(record.firstPayment));
    if (layout_.loanDates) {
      out += ',';
      AppendCsvRow(out, LoanDateFields(*record.loan));
    }
    if (layout_.extras) {
      out += ',';
      if (record.extras != nullptr) {
        AppendCsvRow(out, ExtrasSummaryFields(*record.extras));
      } else {
        AppendCsvEmptyRow(out, ExtrasSummaryFields(LoanWithExtras{}));
      }
    }
    if (layout_.steps) {
      out += ',';
      const std::string steps = StepsText(*record.loan);
      AppendCsvRow(out, StepsFields(steps));
    }
    EndRow(out);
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
  void EndRow(std::string& out) const {
    if (layout_.errorColumn) out += ',';
    out += kCsvLineEnd;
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
    Open(out, lead);
    AppendJsonMembers(out, SummaryFields(*record.loan, record.inputs));
    out += ',';
    AppendJsonMembers(out, FirstPaymentFields(record.firstPayment));
    if (layout_.loanDates) {
      out += ',';
      AppendJsonMembers(out, LoanDateFields(*record.loan));
    }
    if (record.extras != nullptr) {
      out += ",\"extras\":";
      AppendJsonObject(out, ExtrasSummaryFields(*record.extras));
    }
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
  void Open(std::string& out, std::span<const OutputField> lead) const {
    out.append(Separator()).append(layout_.many ? "\n{" : "{");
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

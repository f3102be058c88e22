// One batch row at a time: its fields read into a loan, solved and written through the record
// writer, or refused with the reason; a thread of the batch owns one.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "cli/batch_columns.h"
#include "cli/csv_input.h"
#include "cli/output_record.h"
#include "cli/record_writer.h"
#include "finance/amortization.h"
#include "finance/loan_solution.h"

namespace qm {

// The output of rows, and how many of them were answered and refused since it was last handed
// on.
struct Piece {
  std::string bytes;
  int64_t answered = 0;
  int64_t refused = 0;
  int owner = -1;  // the thread whose buffer bytes is, which takes it back once written
};

// A call of the caller's function after each row written, without owning it.
class AfterRow {
 public:
  template <class F>
  explicit AfterRow(const F& function)
      : function_(&function), call_([](const void* f) { (*static_cast<const F*>(f))(); }) {}
  void operator()() const { call_(function_); }

 private:
  const void* function_;
  void (*call_)(const void*);
};

// Solves the rows of a batch and writes their output; one per thread, with its own buffers.
class RowWriter {
 public:
  RowWriter(const BatchLayout& layout, const BatchSettings& settings);

  // A record and what the reader said of it.
  struct Record {
    std::string_view text;
    RecordReader::RecordInfo info;
  };
  // The most records solved together: read and solved up to their walks, the walks made at
  // once, then written in turn.
  static constexpr size_t kTogether = 32;

  // The output of records, in order. afterRow is called after each whole row written, so that a
  // long schedule can be handed on as it grows.
  void Write(std::span<const Record> records, Piece& piece, AfterRow afterRow);
  void Write(std::string_view record, const RecordReader::RecordInfo& info, Piece& piece,
             AfterRow afterRow) {
    const Record one{record, info};
    Write(std::span<const Record>(&one, 1), piece, afterRow);
  }

  // The CSV header, or the JSON array's start.
  void WriteStart(std::string& out) { writer_->Begin(out); }
  // What follows the last row.
  void WriteEnd(std::string& out) { writer_->End(out); }
  // What each row's output but the first begins with.
  std::string_view Separator() const { return writer_->Separator(); }

 private:
  // One of the records solved together, from its reading to its output. Kept from record to
  // record: the options of the layout's columns are reset to their defaults before each, so that
  // a row builds no options of its own.
  struct Row {
    std::vector<OutputField> passThrough;
    std::vector<std::string_view> fields;
    std::string scratch;
    std::string error;
    CommandOptions loan;
    enum class State { Blank, Refused, Solving } state = State::Blank;
    std::string refusal;  // why the row gives no loan
    std::optional<LoanInSolving> solving;
  };

  // Reads a record into row and solves its loan up to the walk of its schedule; or says why
  // there is none.
  void Start(std::string_view record, const RecordReader::RecordInfo& info, Row& row);
  // Writes a row started: its loan solved, or its refusal.
  void Finish(Row& row, Piece& piece, AfterRow afterRow);
  // A row that gives no loan: its passed-through values, in CSV every other column empty, then
  // the reason.
  void Refuse(Row& row, Piece& piece, const std::string& reason);
  // Reads the row's loan columns into its loan, or says which figure is not one.
  std::optional<Failure> ReadLoan(Row& row);

  const BatchLayout& layout_;
  const BatchSettings& settings_;
  const ScheduleRows kept_;  // what each row's schedule keeps
  std::vector<Row> rows_;    // kTogether for summaries, else 1
  std::vector<AmortizationWalkTerms> walks_;
  std::vector<size_t> walkRows_;  // the row of each walk
  std::vector<AmortizationTotals> walked_;
  const CommandOptions defaults_;
  std::unique_ptr<RecordWriter> writer_;
};

}  // namespace qm

// One batch row at a time: its fields read into a loan, solved and written through the record
// writer, or refused with the reason; a thread of the batch owns one.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "cli/batch_columns.h"
#include "cli/csv_input.h"
#include "cli/output_record.h"
#include "cli/record_writer.h"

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

  // The output of one record. afterRow is called after each whole row written, so that a long
  // schedule can be handed on as it grows.
  void Write(std::string_view record, const RecordReader::RecordInfo& info, Piece& piece,
             AfterRow afterRow);

  // The CSV header, or the JSON array's start.
  void WriteStart(std::string& out) { writer_->Begin(out); }
  // What follows the last row.
  void WriteEnd(std::string& out) { writer_->End(out); }
  // What each row's output but the first begins with.
  std::string_view Separator() const { return writer_->Separator(); }

 private:
  // A row that gives no loan: its passed-through values, in CSV every other column empty, then
  // the reason.
  void Refuse(Piece& piece, const std::string& reason);
  // Reads the row's loan columns into loan_, or says which figure is not one.
  std::optional<Failure> ReadLoan();

  const BatchLayout& layout_;
  const BatchSettings& settings_;
  std::vector<OutputField> passThrough_;
  std::vector<std::string_view> fields_;
  std::string scratch_;
  std::string error_;
  // The loan of the row: kept from row to row, the options of the layout's columns reset to
  // their defaults before each, so that a row builds no options of its own.
  CommandOptions loan_;
  const CommandOptions defaults_;
  std::unique_ptr<RecordWriter> writer_;
};

}  // namespace qm

#include "cli/batch.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/command_output.h"
#include "cli/exported_schedule.h"
#include "cli/loan_command.h"
#include "cli/output_record.h"
#include "format/cp437.h"

namespace qm {

namespace {

// The output is handed on in pieces of about this size, each ending on a whole row.
constexpr size_t kPieceSize = 1 << 16;
// A chunk of rows given to one thread: at most so many rows (loans of a schedule) or bytes.
constexpr size_t kChunkRows = 256;
constexpr size_t kChunkSchedules = 4;
constexpr size_t kChunkBytes = 1 << 16;
constexpr size_t kChunkOutput = kPieceSize;
// The output of a chunk that may wait to be written, at most: its thread waits past it.
constexpr size_t kMostPending = 4 * kPieceSize;
// The chunks read and not yet written, at most, and the bytes of input and output they may hold,
// which bound the batch's memory whatever its rows.
constexpr size_t kMostChunksInFlight = 96;
constexpr size_t kMostBytesInFlight = 8 << 20;
// How often a waiting thread looks at the stop flag.
constexpr auto kStopPoll = std::chrono::milliseconds(50);

constexpr std::string_view kErrorColumn = "error";

// ---------------------------------------------------------------------------------------------
// The columns

enum class ColumnKind { Figure, Frequency, FirstPayment, Extra, ExtraFrom, PassThrough, Unnamed };

struct BatchColumn {
  ColumnKind kind = ColumnKind::Unnamed;
  std::optional<GivenFigure> CommandOptions::*figure = nullptr;
  std::string name;  // a pass-through column's, as the header writes it
};

// A header name as it is matched: without blanks around it, in lower case, '-' and blanks as
// '_'.
std::string NormalizedName(std::string_view name) {
  name = TrimBlanks(name, kCsvBlanks);
  std::string normalized;
  for (const char c : name) {
    if (c == '-' || c == ' ') {
      normalized += '_';
    } else {
      normalized += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  return normalized;
}

// The names the output itself writes, which a passed-through column may not take.
std::vector<std::string_view> OutputNames(const BatchSettings& settings) {
  std::vector<std::string_view> names = {kErrorColumn};
  if (!settings.schedule || settings.format == OutputFormat::Json) {
    for (const OutputField& field : SummaryFields(SolvedLoan{})) names.push_back(field.name);
  }
  if (settings.schedule) {
    for (const OutputField& field : ScheduleRowFields(ExportedRow{}, std::nullopt)) {
      names.push_back(field.name);
    }
    names.push_back("schedule");
  }
  return names;
}

struct BatchLayout {
  std::vector<BatchColumn> columns;
  std::vector<size_t> passThrough;  // the indexes of the passed-through columns
  bool extras = false;              // an extra or extra_from column: what extras do is written
};

Result<BatchLayout> LayoutOf(const std::vector<std::string_view>& names,
                             const BatchSettings& settings) {
  static constexpr std::string_view kColumnsRule =
      "the columns are frequency, amount, points, fees, rate, years, balloon, payment, "
      "first_payment, extra and extra_from";
  BatchLayout layout;
  std::vector<std::string> seen;
  bool anyLoanColumn = false;
  const std::vector<std::string_view> outputNames = OutputNames(settings);
  for (const std::string_view written : names) {
    const std::string name = NormalizedName(written);
    BatchColumn column;
    if (name.empty()) {
      layout.columns.push_back(column);
      continue;
    }
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
      return Failure{"the column " + PrintableText(written) + " is given twice"};
    }
    seen.push_back(name);
    column.kind = ColumnKind::PassThrough;
    if (name == "frequency") {
      column.kind = ColumnKind::Frequency;
    } else if (name == "first_payment") {
      column.kind = ColumnKind::FirstPayment;
    } else if (name == "extra" || name == "extra_from") {
      column.kind = name == "extra" ? ColumnKind::Extra : ColumnKind::ExtraFrom;
      layout.extras = true;
    }
    for (const LoanFigureOption& f : kLoanFigureOptions) {
      if (name == f.name) {
        column.kind = ColumnKind::Figure;
        column.figure = f.member;
      }
    }
    if (column.kind == ColumnKind::PassThrough) {
      if (std::find(outputNames.begin(), outputNames.end(), name) != outputNames.end()) {
        return Failure{"the column " + PrintableText(written) +
                       " has the name of a column of the output: rename it"};
      }
      column.name = std::string(TrimBlanks(written, kCsvBlanks));
      layout.passThrough.push_back(layout.columns.size());
    } else {
      anyLoanColumn = true;
    }
    layout.columns.push_back(std::move(column));
  }
  if (!anyLoanColumn) {
    return Failure{"the header names no loan figure (is the header row missing?): " +
                   std::string(kColumnsRule)};
  }
  return layout;
}

// ---------------------------------------------------------------------------------------------
// One row's output

// The output of rows, and how many of them were answered and refused since it was last handed
// on.
struct Piece {
  std::string bytes;
  int64_t answered = 0;
  int64_t refused = 0;
};

// Solves the rows of a batch and writes their output; one per thread, with its own buffers.
class RowWriter {
 public:
  RowWriter(const BatchLayout& layout, const BatchSettings& settings)
      : layout_(layout), settings_(settings) {
    passThrough_.resize(layout.passThrough.size());
    for (size_t i = 0; i < passThrough_.size(); ++i) {
      passThrough_[i].name = layout.columns[layout.passThrough[i]].name;
    }
  }

  // The output of one record. afterRow is called after each row written, so that a long
  // schedule can be handed on as it grows.
  template <class AfterRow>
  void Write(std::string_view record, const RecordReader::RecordInfo& info, Piece& piece,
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
    Result<CommandOptions> loan = LoanOf();
    if (!loan) return Refuse(piece, loan.error().reason);
    Result<SolvedLoan> solved = SolveGivenLoan(*loan, "");
    if (!solved) return Refuse(piece, solved.error().reason);
    const Result<std::optional<CalendarDate>> first =
        FirstPaymentOf(*solved, *loan, settings_.today, "");
    if (!first) return Refuse(piece, first.error().reason);
    const SolvedLoan& s = *solved;
    const LoanCalendar calendar{s.periodsPerYear, first->value_or(settings_.today),
                                settings_.today};
    std::optional<LoanWithExtras> withExtras;
    if (layout_.extras) {
      // Every row of a batch with extras is paid through them, none making the loan's own.
      Result<std::optional<LoanWithExtras>> paid =
          ExtrasOfLoan(*loan, s, calendar, kExtraColumnNames);
      if (!paid) return Refuse(piece, paid.error().reason);
      withExtras = paid->has_value() ? std::move(**paid)
                                     : PayWithExtras(s, ExtraPayments{}, calendar).value();
    }
    ++piece.answered;
    const bool json = settings_.format == OutputFormat::Json;
    if (!settings_.schedule) {
      if (json) {
        const auto inputs = InputFields(*loan);
        out += ",\n{";
        AppendPassThrough(out);
        AppendJsonMembers(out, SummaryFields(s, inputs));
        if (withExtras) {
          out += ",\"extras\":";
          AppendJsonObject(out, ExtrasSummaryFields(*withExtras));
        }
        out += ",\"error\":null}";
      } else {
        AppendPassThrough(out);
        AppendCsvRow(out, SummaryFields(s));
        out += ',';
        if (withExtras) {
          AppendCsvRow(out, ExtrasSummaryFields(*withExtras));
          out += ',';
        }
        out += kCsvLineEnd;
      }
      afterRow();
      return;
    }
    if (withExtras) {
      WriteExtrasSchedule(out, *loan, s, *withExtras, calendar, afterRow);
      return;
    }
    if (json) {
      const auto inputs = InputFields(*loan);
      out += ",\n{";
      AppendPassThrough(out);
      AppendJsonMembers(out, SummaryFields(s, inputs));
      out += ",\"schedule\":[";
      for (int i = 1; i <= s.paymentCount; ++i) {
        if (i > 1) out += ',';
        AppendJsonObject(out, ScheduleRowFields(ExportedRowOf(s, i), DueDateOf(s, *first, i)));
      }
      out += "],\"error\":null}";
      afterRow();
      return;
    }
    // The passed-through columns are the same in every row of the loan: written once.
    prefix_.clear();
    AppendPassThrough(prefix_);
    for (int i = 1; i <= s.paymentCount; ++i) {
      out += prefix_;
      AppendCsvRow(out, ScheduleRowFields(ExportedRowOf(s, i), DueDateOf(s, *first, i)));
      out += ',';
      out += kCsvLineEnd;
      afterRow();
    }
  }

  // The CSV header, or the JSON array's start.
  void WriteStart(std::string& out) const {
    if (settings_.format == OutputFormat::Json) {
      out += '[';
      return;
    }
    if (!passThrough_.empty()) {
      AppendCsvHeader(out, passThrough_);
      out += ',';
    }
    if (settings_.schedule && layout_.extras) {
      AppendCsvHeader(out, ExtraScheduleRowFields(0, ExtraPaymentRow{}, std::nullopt));
    } else if (settings_.schedule) {
      AppendCsvHeader(out, ScheduleRowFields(ExportedRow{}, std::nullopt));
    } else {
      AppendCsvHeader(out, SummaryFields(SolvedLoan{}));
      if (layout_.extras) {
        out += ',';
        AppendCsvHeader(out, ExtrasSummaryFields(LoanWithExtras{}));
      }
    }
    out += ',';
    out += kErrorColumn;
    out += kCsvLineEnd;
  }

 private:
  // A loan's schedule paid with its extras, each row carrying its extra part.
  template <class AfterRow>
  void WriteExtrasSchedule(std::string& out, const CommandOptions& loan, const SolvedLoan& s,
                           const LoanWithExtras& paid, const LoanCalendar& calendar,
                           AfterRow afterRow) {
    if (settings_.format == OutputFormat::Json) {
      const auto inputs = InputFields(loan);
      out += ",\n{";
      AppendPassThrough(out);
      AppendJsonMembers(out, SummaryFields(s, inputs));
      out += ",\"extras\":";
      AppendJsonObject(out, ExtrasSummaryFields(paid));
      out += ",\"schedule\":[";
      for (size_t i = 0; i < paid.rows.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        if (i > 0) out += ',';
        AppendJsonObject(
            out, ExtraScheduleRowFields(number, paid.rows[i], DateOfPayment(calendar, number).due));
      }
      out += "],\"error\":null}";
      afterRow();
      return;
    }
    for (size_t i = 0; i < paid.rows.size(); ++i) {
      const int number = static_cast<int>(i) + 1;
      AppendPassThrough(out);
      AppendCsvRow(
          out, ExtraScheduleRowFields(number, paid.rows[i], DateOfPayment(calendar, number).due));
      out += ',';
      out += kCsvLineEnd;
      afterRow();
    }
  }

  void AppendPassThrough(std::string& out) const {
    if (passThrough_.empty()) return;
    if (settings_.format == OutputFormat::Json) {
      AppendJsonMembers(out, passThrough_);
    } else {
      AppendCsvRow(out, passThrough_);
    }
    out += ',';
  }

  // A row that gives no loan: its passed-through values, in CSV every other column empty, then
  // the reason.
  void Refuse(Piece& piece, const std::string& reason) {
    std::string& out = piece.bytes;
    ++piece.refused;
    const OutputField error[] = {{kErrorColumn, FieldValue::Text(reason)}};
    if (settings_.format == OutputFormat::Json) {
      out += ",\n{";
      AppendPassThrough(out);
      AppendJsonMembers(out, error);
      out += '}';
      return;
    }
    AppendPassThrough(out);
    if (settings_.schedule && layout_.extras) {
      AppendCsvEmptyRow(out, ExtraScheduleRowFields(0, ExtraPaymentRow{}, std::nullopt));
    } else if (settings_.schedule) {
      AppendCsvEmptyRow(out, ScheduleRowFields(ExportedRow{}, std::nullopt));
    } else {
      AppendCsvEmptyRow(out, SummaryFields(SolvedLoan{}));
      if (layout_.extras) {
        out += ',';
        AppendCsvEmptyRow(out, ExtrasSummaryFields(LoanWithExtras{}));
      }
    }
    out += ',';
    AppendCsvRow(out, error);
    out += kCsvLineEnd;
  }

  // The loan of the row's loan columns, or the first figure that is not one.
  Result<CommandOptions> LoanOf() const {
    CommandOptions loan;
    for (size_t i = 0; i < layout_.columns.size(); ++i) {
      const std::string_view text = fields_[i];
      if (text.empty()) continue;
      const BatchColumn& column = layout_.columns[i];
      switch (column.kind) {
        case ColumnKind::Figure:
          for (const LoanFigureOption& f : kLoanFigureOptions) {
            if (f.member != column.figure) continue;
            loan.*column.figure = ReadFigure(text, f.unit);
            if (!(loan.*column.figure)) return Failure{OptionError(f.name, text, kNotANumber)};
          }
          break;
        case ColumnKind::Frequency: {
          const std::optional<Frequency> frequency = FrequencyNamed(text);
          if (!frequency) return Failure{OptionError("frequency", text, kFrequencyRule)};
          loan.frequency = *frequency;
          break;
        }
        case ColumnKind::FirstPayment: {
          const Result<CalendarDate> date = ReadDate(text);
          if (!date) return Failure{OptionError("first_payment", text, date.error().reason)};
          loan.firstPayment = GivenDate{std::string(text), *date};
          break;
        }
        case ColumnKind::Extra:
          loan.extra = std::string(text);
          break;
        case ColumnKind::ExtraFrom:
          loan.extraFrom = std::string(text);
          break;
        case ColumnKind::PassThrough:
        case ColumnKind::Unnamed:
          break;
      }
    }
    if (loan.firstPayment && !FrequencyInfo(loan.frequency).hasDueDates) {
      return Failure{OptionError("first_payment", loan.firstPayment->text, kDueDatesRule)};
    }
    return loan;
  }

  const BatchLayout& layout_;
  const BatchSettings& settings_;
  std::vector<OutputField> passThrough_;
  std::vector<std::string_view> fields_;
  std::string scratch_;
  std::string error_;
  std::string prefix_;
};

// ---------------------------------------------------------------------------------------------
// Writing in order

// Writes the pieces in order, the first JSON object without the comma before it, and counts
// their rows.
class OrderedOutput {
 public:
  OrderedOutput(ByteSink& sink, const BatchSettings& settings) : sink_(sink), settings_(settings) {}

  bool Write(std::string_view bytes) {
    if (!bytes.empty() && settings_.format == OutputFormat::Json && !wroteObject_ &&
        bytes.front() == ',') {
      bytes.remove_prefix(1);
      wroteObject_ = true;
    }
    if (bytes.empty()) return true;
    if (!sink_.Write(bytes)) {
      error_ = errno;
      return false;
    }
    return true;
  }
  bool Write(const Piece& piece) {
    if (!Write(piece.bytes)) return false;
    answered_ += piece.answered;
    refused_ += piece.refused;
    return true;
  }
  int64_t answered() const { return answered_; }
  int64_t refused() const { return refused_; }
  int error() const { return error_; }

 private:
  ByteSink& sink_;
  const BatchSettings& settings_;
  bool wroteObject_ = false;
  int64_t answered_ = 0;
  int64_t refused_ = 0;
  int error_ = 0;
};

// ---------------------------------------------------------------------------------------------
// The parallel batch

struct Chunk {
  struct Span {
    size_t begin = 0;
    size_t size = 0;
    RecordReader::RecordInfo info;
  };
  std::string records;
  std::vector<Span> spans;
  std::deque<Piece> pieces;  // written in turn by the writer
  size_t pendingBytes = 0;
  std::condition_variable drained;  // its thread's wait for its pieces to be written
  bool done = false;

  void Clear() {
    records.clear();
    spans.clear();
    pieces.clear();
    pendingBytes = 0;
    done = false;
  }
};

// The threads of a batch and what they share: the reader (the caller's thread) cuts the input
// into chunks, the workers solve them, and one writer writes their pieces in the input's order.
class Pipeline {
 public:
  Pipeline(RecordReader& reader, const BatchLayout& layout, const BatchSettings& settings,
           OrderedOutput& output, const std::atomic<bool>& stop)
      : reader_(reader), layout_(layout), settings_(settings), output_(output), stop_(stop) {}

  BatchResult::End Run(int jobs) {
    const size_t inFlight = std::min<size_t>(kMostChunksInFlight, 6 * static_cast<size_t>(jobs));
    spareLimit_ = static_cast<size_t>(jobs) + 2;
    std::vector<std::thread> workers;
    std::thread writer;
    try {
      writer = std::thread([this] {
        Guarded([this] { WriteChunks(); });
        std::lock_guard lock(mutex_);
        writerDone_ = true;
        roomReady_.notify_all();
      });
      for (int i = 0; i < jobs; ++i) {
        workers.emplace_back([this] { Guarded([this] { SolveChunks(); }); });
      }
    } catch (const std::system_error&) {
      // Fewer threads than asked: those started do the work, if any did.
      if (workers.empty()) Abort(BatchResult::End::OutOfMemory);
    }
    if (writer.joinable()) {
      Guarded([this, inFlight] { ReadChunks(inFlight); });
    } else {
      writerDone_ = true;
    }
    {
      std::unique_lock lock(mutex_);
      inputDone_ = true;
      workReady_.notify_all();
      writerReady_.notify_all();
      // Until the writer is done, a stop (a signal, seen only by this thread) is passed on.
      while (!writerDone_) {
        Stopping();
        roomReady_.wait_for(lock, kStopPoll);
      }
    }
    for (std::thread& worker : workers) worker.join();
    if (writer.joinable()) writer.join();
    return end_;
  }

  int readError() const { return readError_; }

 private:
  template <class Work>
  void Guarded(Work work) {
    try {
      work();
    } catch (const std::bad_alloc&) {
      Abort(BatchResult::End::OutOfMemory);
    }
  }

  // Ends the batch (under the lock): every thread stops at its next row.
  void EndWith(BatchResult::End end) {
    if (end_ == BatchResult::End::Finished) end_ = end;
    aborted_ = true;
    abortedFlag_.store(true, std::memory_order_relaxed);
    workReady_.notify_all();
    writerReady_.notify_all();
    roomReady_.notify_all();
    for (const std::unique_ptr<Chunk>& chunk : order_) chunk->drained.notify_all();
  }

  void Abort(BatchResult::End end) {
    std::lock_guard lock(mutex_);
    EndWith(end);
  }

  // Whether the batch is ending (under the lock), a stop asked for ending it.
  bool Stopping() {
    if (stop_.load() && !aborted_) EndWith(BatchResult::End::Stopped);
    return aborted_;
  }

  std::unique_ptr<Chunk> FreeChunk() {
    std::lock_guard lock(mutex_);
    if (free_.empty()) return std::make_unique<Chunk>();
    std::unique_ptr<Chunk> chunk = std::move(free_.back());
    free_.pop_back();
    chunk->Clear();
    return chunk;
  }

  // The caller's thread: cuts the input into chunks, keeping at most inFlight unwritten and
  // kMostBytesInFlight held.
  void ReadChunks(size_t inFlight) {
    for (;;) {
      // A chunk holds as many rows as give about two pieces of output, as the last chunk solved
      // wrote them (a schedule writes many rows of each loan), so that its output can wait to be
      // written without holding its thread.
      const size_t perRow = bytesPerRow_.load(std::memory_order_relaxed);
      const size_t rows = perRow == 0 ? (settings_.schedule ? kChunkSchedules : kChunkRows)
                                      : std::clamp<size_t>(kChunkOutput / perRow, 1, kChunkRows);
      {
        std::unique_lock lock(mutex_);
        while (!Stopping() && (order_.size() >= inFlight || bytesInFlight_ >= kMostBytesInFlight)) {
          roomReady_.wait_for(lock, kStopPoll);
        }
        if (aborted_) return;
      }
      std::unique_ptr<Chunk> chunk = FreeChunk();
      bool ended = false;
      while (chunk->spans.size() < rows && chunk->records.size() < kChunkBytes) {
        const size_t begin = chunk->records.size();
        RecordReader::RecordInfo info;
        // Waits only for a chunk's first row: what has come is solved while more arrives.
        const RecordReader::Status status =
            reader_.Next(chunk->records, info, chunk->spans.empty());
        if (status == RecordReader::Status::Record) {
          chunk->spans.push_back({begin, chunk->records.size() - begin, info});
          continue;
        }
        if (status == RecordReader::Status::WouldWait) break;
        ended = true;
        if (status == RecordReader::Status::Failed) {
          const int error = errno;
          std::lock_guard lock(mutex_);
          if (!Stopping()) {
            readError_ = error;
            EndWith(BatchResult::End::ReadFailed);
          }
        }
        break;
      }
      {
        std::lock_guard lock(mutex_);
        if (!chunk->spans.empty() && !aborted_) {
          bytesInFlight_ += chunk->records.size();
          work_.push_back(chunk.get());
          order_.push_back(std::move(chunk));
          workReady_.notify_one();
        }
      }
      if (ended) return;
    }
  }

  // Tells the writer of a change to the chunk it waits on (under the lock).
  void Changed(const Chunk* chunk) {
    if (!order_.empty() && order_.front().get() == chunk) writerReady_.notify_one();
  }

  // A worker: solves chunk after chunk, handing its output on in pieces.
  void SolveChunks() {
    RowWriter rows(layout_, settings_);
    for (;;) {
      Chunk* chunk = nullptr;
      {
        std::unique_lock lock(mutex_);
        while (!aborted_ && work_.empty() && !inputDone_) workReady_.wait(lock);
        if (aborted_ || work_.empty()) return;
        chunk = work_.front();
        work_.pop_front();
      }
      Piece piece;
      size_t written = 0;  // the chunk's output
      auto handOn = [&] {
        written += piece.bytes.size();
        std::unique_lock lock(mutex_);
        // Past its own bound, or past the batch's while it is not the oldest chunk (which is
        // always written), the chunk's output waits to be written.
        while (!aborted_ &&
               (chunk->pendingBytes >= kMostPending ||
                (bytesInFlight_ >= kMostBytesInFlight && order_.front().get() != chunk))) {
          chunk->drained.wait(lock);
        }
        chunk->pendingBytes += piece.bytes.size();
        bytesInFlight_ += piece.bytes.size();
        chunk->pieces.push_back(std::move(piece));
        // The next piece in a buffer already written, so that none is given back to the system
        // and taken again.
        piece = Piece();
        if (!spare_.empty()) {
          piece.bytes = std::move(spare_.back());
          spare_.pop_back();
        }
        Changed(chunk);
      };
      const auto handOnFull = [&] {
        if (piece.bytes.size() >= kPieceSize) handOn();
      };
      for (const Chunk::Span& span : chunk->spans) {
        if (abortedFlag_.load(std::memory_order_relaxed)) return;
        rows.Write(std::string_view(chunk->records).substr(span.begin, span.size), span.info, piece,
                   handOnFull);
        handOnFull();
      }
      if (!piece.bytes.empty() || piece.answered + piece.refused > 0) handOn();
      // The largest of late, slowly forgotten: rows vary (a schedule's length), and a chunk
      // sized by a short one would make its thread wait on its output.
      const size_t perRow = std::max<size_t>(1, written / chunk->spans.size());
      const size_t before = bytesPerRow_.load(std::memory_order_relaxed);
      bytesPerRow_.store(std::max(perRow, before - before / 8), std::memory_order_relaxed);
      std::lock_guard lock(mutex_);
      chunk->done = true;
      Changed(chunk);
    }
  }

  // The writer: the pieces of the oldest chunk as they come, then the next chunk's.
  void WriteChunks() {
    std::unique_lock lock(mutex_);
    for (;;) {
      while (!aborted_ && !(order_.empty() && inputDone_) &&
             (order_.empty() || (order_.front()->pieces.empty() && !order_.front()->done))) {
        writerReady_.wait(lock);
      }
      if (aborted_ || order_.empty()) return;
      Chunk* head = order_.front().get();
      if (!head->pieces.empty()) {
        Piece piece = std::move(head->pieces.front());
        head->pieces.pop_front();
        head->pendingBytes -= piece.bytes.size();
        const bool wasOver = bytesInFlight_ >= kMostBytesInFlight;
        bytesInFlight_ -= piece.bytes.size();
        // The oldest chunk's thread may go on; the others only once the batch's bound is met.
        head->drained.notify_one();
        if (wasOver && bytesInFlight_ < kMostBytesInFlight) {
          for (const std::unique_ptr<Chunk>& chunk : order_) chunk->drained.notify_one();
        }
        lock.unlock();
        const bool written = output_.Write(piece);
        piece.bytes.clear();
        lock.lock();
        if (!written) {
          EndWith(BatchResult::End::WriteFailed);
          return;
        }
        // A buffer that one long row grew is given back rather than kept.
        if (spare_.size() < spareLimit_ && piece.bytes.capacity() <= 2 * kPieceSize) {
          spare_.push_back(std::move(piece.bytes));
        }
        if (bytesInFlight_ < kMostBytesInFlight) roomReady_.notify_one();
        continue;
      }
      bytesInFlight_ -= head->records.size();
      free_.push_back(std::move(order_.front()));
      order_.pop_front();
      roomReady_.notify_one();
      if (!order_.empty()) order_.front()->drained.notify_one();  // the new oldest chunk
    }
  }

  RecordReader& reader_;
  const BatchLayout& layout_;
  const BatchSettings& settings_;
  OrderedOutput& output_;
  const std::atomic<bool>& stop_;

  std::mutex mutex_;
  std::condition_variable workReady_;         // a chunk to solve, or the end
  std::condition_variable writerReady_;       // the oldest chunk has a piece or is done
  std::condition_variable roomReady_;         // a chunk was written, or the writer is done
  std::deque<std::unique_ptr<Chunk>> order_;  // read and not yet written, in the input's order
  std::deque<Chunk*> work_;                   // waiting for a worker
  std::vector<std::unique_ptr<Chunk>> free_;
  std::vector<std::string> spare_;  // the buffers of pieces written, at most spareLimit_
  size_t spareLimit_ = 0;
  size_t bytesInFlight_ = 0;  // the records and pending output of the chunks in order_
  bool inputDone_ = false;
  bool writerDone_ = false;
  bool aborted_ = false;
  std::atomic<bool> abortedFlag_ = false;
  std::atomic<size_t> bytesPerRow_ = 0;  // of the last chunk solved; 0 before the first
  BatchResult::End end_ = BatchResult::End::Finished;
  int readError_ = 0;
};

// ---------------------------------------------------------------------------------------------
// One thread

BatchResult::End RunOnOneThread(RecordReader& reader, const BatchLayout& layout,
                                const BatchSettings& settings, OrderedOutput& output,
                                const std::atomic<bool>& stop, int& readError) {
  RowWriter rows(layout, settings);
  Piece piece;
  std::string record;
  auto flush = [&] {
    const bool written = output.Write(piece);
    piece.bytes.clear();
    piece.answered = piece.refused = 0;
    return written;
  };
  for (;;) {
    if (stop.load()) return BatchResult::End::Stopped;
    record.clear();
    RecordReader::RecordInfo info;
    // What is solved is written before waiting for more input.
    const RecordReader::Status status = reader.Next(record, info, piece.bytes.empty());
    switch (status) {
      case RecordReader::Status::Record: {
        bool written = true;
        const auto flushFull = [&] {
          if (written && piece.bytes.size() >= kPieceSize && !stop.load()) written = flush();
        };
        rows.Write(record, info, piece, flushFull);
        flushFull();
        if (!written) return BatchResult::End::WriteFailed;
        break;
      }
      case RecordReader::Status::WouldWait:
        if (!flush()) return BatchResult::End::WriteFailed;
        break;
      case RecordReader::Status::End:
        return flush() ? BatchResult::End::Finished : BatchResult::End::WriteFailed;
      case RecordReader::Status::Failed:
        if (stop.load()) return BatchResult::End::Stopped;
        readError = errno;
        return BatchResult::End::ReadFailed;
    }
  }
}

}  // namespace

BatchResult RunBatch(ByteSource& input, ByteSink& output, const BatchSettings& settings,
                     const std::atomic<bool>& stop) {
  BatchResult result;
  try {
    RecordReader reader(input, kLongestBatchRow, kLongestQuotedField);
    // The header: the first row that is not blank.
    std::string header;
    std::vector<std::string_view> names;
    std::string scratch, error;
    for (;;) {
      header.clear();
      RecordReader::RecordInfo info;
      const RecordReader::Status status = reader.Next(header, info, true);
      if (status == RecordReader::Status::Failed) {
        result.error = errno;
        result.end = stop.load() ? BatchResult::End::Stopped : BatchResult::End::ReadFailed;
        return result;
      }
      if (status == RecordReader::Status::End) {
        result.end = BatchResult::End::BadInput;
        result.message = "no header row: the input is empty";
        return result;
      }
      if (header.starts_with("\xFF\xFE") || header.starts_with("\xFE\xFF")) {
        result.end = BatchResult::End::BadInput;
        result.message = "the input is UTF-16: save it as CSV in UTF-8";
        return result;
      }
      if (info.overlong) {
        result.end = BatchResult::End::BadInput;
        result.message =
            "the header row is longer than " + std::to_string(kLongestBatchRow) + " bytes";
        return result;
      }
      if (info.unclosed || !SplitRecord(header, names, scratch, error)) {
        result.end = BatchResult::End::BadInput;
        result.message = "the header row: " + (info.unclosed ? std::string(kUnclosedQuote) : error);
        return result;
      }
      if (!std::all_of(names.begin(), names.end(),
                       [](std::string_view name) { return name.empty(); })) {
        break;
      }
    }
    Result<BatchLayout> layout = LayoutOf(names, settings);
    if (!layout) {
      result.end = BatchResult::End::BadInput;
      result.message = layout.error().reason;
      return result;
    }

    OrderedOutput ordered(output, settings);
    std::string start;
    RowWriter(*layout, settings).WriteStart(start);
    if (!ordered.Write(start)) {
      result.end = BatchResult::End::WriteFailed;
      result.error = ordered.error();
      return result;
    }
    int readError = 0;
    if (settings.jobs <= 1) {
      result.end = RunOnOneThread(reader, *layout, settings, ordered, stop, readError);
    } else {
      Pipeline pipeline(reader, *layout, settings, ordered, stop);
      result.end = pipeline.Run(settings.jobs);
      readError = pipeline.readError();
    }
    result.answered = ordered.answered();
    result.refused = ordered.refused();
    if (result.end == BatchResult::End::Finished && reader.unclosedRecord() != 0) {
      result.end = BatchResult::End::Unclosed;
      result.message = "row " + std::to_string(reader.unclosedRecord()) +
                       " opens a quoted field that " +
                       (reader.cutOff() ? "runs past " + std::to_string(kLongestQuotedField) +
                                              " bytes without closing: the rest of the input "
                                              "was not read"
                                        : "the input does not close");
    }
    if (result.end == BatchResult::End::ReadFailed) result.error = readError;
    if (result.end == BatchResult::End::WriteFailed) {
      result.error = ordered.error();
      return result;
    }
    // The array is closed, however it ended, so that what was written is whole.
    if (settings.format == OutputFormat::Json && !ordered.Write("\n]\n")) {
      result.end = BatchResult::End::WriteFailed;
      result.error = ordered.error();
    }
  } catch (const std::bad_alloc&) {
    result.end = BatchResult::End::OutOfMemory;
  }
  return result;
}

}  // namespace qm

#include "cli/batch.h"

#include <algorithm>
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

#include "cli/batch_columns.h"
#include "cli/batch_rows.h"

namespace qm {

namespace {

// The output is handed on in pieces of about this size, each ending on a whole row, in buffers
// taken with room for the row that passes it. Each worker owns its buffers: they come back to it
// once written, and it waits for one when all of its are still to be written, so that no buffer
// is given back to the system and taken again, and the output held is bounded by the workers'.
constexpr size_t kPieceSize = 1 << 16;
constexpr size_t kPieceBuffer = kPieceSize + kPieceSize / 8;
// A buffer that grew past this (a row far longer than most) is not kept.
constexpr size_t kLargestKept = 4 * kPieceSize;
// The output of every worker's chunks, shared out: each worker's chunk writes about its share
// (between one piece and kLongestChunkOutput), and holds twice as many buffers as that takes,
// at least two. Where chunks are at their longest (up to 16 jobs), a worker holds so many more,
// so that it can run further ahead of the oldest chunk before it waits for it to be written.
constexpr size_t kOutputBudget = 4 << 20;
constexpr size_t kLongestChunkOutput = 4 * kPieceSize;
constexpr size_t kLeastBuffers = 2;
constexpr size_t kBuffersAhead = 4;
// The writer writes what is ready in order at once, up to so many bytes; on one thread, the
// output is written in blocks of about that size.
constexpr size_t kGatheredBytes = 1 << 20;
constexpr size_t kGatheredPieces = 64;
// A chunk of rows given to one thread: at most so many rows (loans of a schedule) or bytes.
constexpr size_t kChunkRows = 256;
constexpr size_t kChunkSchedules = 4;
constexpr size_t kChunkBytes = 1 << 16;
// The chunks read and not yet written, at most, and the bytes of input they may hold.
constexpr size_t kMostChunksInFlight = 96;
constexpr size_t kMostBytesInFlight = 8 << 20;
// How often a waiting thread looks at the stop flag.
constexpr auto kStopPoll = std::chrono::milliseconds(50);

// ---------------------------------------------------------------------------------------------
// Writing in order

// Writes the pieces in order, the first row's output without the separator before it, and
// counts their rows.
class OrderedOutput {
 public:
  OrderedOutput(ByteSink& sink, std::string_view separator) : sink_(sink), separator_(separator) {}

  bool Write(std::string_view bytes) {
    if (!separator_.empty() && !wroteRow_ && bytes.starts_with(separator_)) {
      bytes.remove_prefix(separator_.size());
      wroteRow_ = true;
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
  // The pieces in turn, in one write where the sink can.
  bool Write(const std::vector<Piece>& pieces) {
    parts_.clear();
    for (const Piece& piece : pieces) {
      std::string_view bytes = piece.bytes;
      if (!separator_.empty() && !wroteRow_ && bytes.starts_with(separator_)) {
        bytes.remove_prefix(separator_.size());
        wroteRow_ = true;
      }
      if (!bytes.empty()) parts_.push_back(bytes);
    }
    if (!parts_.empty() && !sink_.WriteGathered(parts_)) {
      error_ = errno;
      return false;
    }
    for (const Piece& piece : pieces) {
      answered_ += piece.answered;
      refused_ += piece.refused;
    }
    return true;
  }
  int64_t answered() const { return answered_; }
  int64_t refused() const { return refused_; }
  int error() const { return error_; }

 private:
  ByteSink& sink_;
  std::string_view separator_;
  bool wroteRow_ = false;
  std::vector<std::string_view> parts_;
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
  bool done = false;

  void Clear() {
    records.clear();
    spans.clear();
    pieces.clear();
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
    chunkOutput_ =
        std::clamp(kOutputBudget / static_cast<size_t>(jobs), kPieceSize, kLongestChunkOutput);
    buffersPerWorker_ = std::max(kLeastBuffers, 2 * chunkOutput_ / kPieceSize) +
                        (chunkOutput_ == kLongestChunkOutput ? kBuffersAhead : 0);
    for (int i = 0; i < jobs; ++i) buffers_.push_back(std::make_unique<WorkerBuffers>());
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
        workers.emplace_back([this, i] { Guarded([this, i] { SolveChunks(i); }); });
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
    for (const std::unique_ptr<WorkerBuffers>& own : buffers_) {
      // A worker waiting for a buffer sees the flag, or is waiting when it is told.
      { const std::lock_guard ownLock(own->mutex); }
      own->returned.notify_all();
    }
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

  // Whether the reader that waits for room has it (under the lock).
  bool Refilled() const {
    return order_.size() <= refillAt_ &&
           bytesInFlight_ <= kMostBytesInFlight - kMostBytesInFlight / 4;
  }

  // A written chunk to fill again (under the lock), or none.
  std::unique_ptr<Chunk> FreeChunk() {
    if (free_.empty()) return nullptr;
    std::unique_ptr<Chunk> chunk = std::move(free_.back());
    free_.pop_back();
    return chunk;
  }

  // The caller's thread: cuts the input into chunks, keeping at most inFlight unwritten and
  // kMostBytesInFlight held.
  void ReadChunks(size_t inFlight) {
    for (;;) {
      // A chunk holds as many rows as give about a worker's share of the output, as the last
      // chunk solved wrote them (a schedule writes many rows of each loan), so that its output
      // can wait to be written without holding its thread.
      const size_t perRow = bytesPerRow_.load(std::memory_order_relaxed);
      const size_t rows = perRow == 0 ? (settings_.schedule ? kChunkSchedules : kChunkRows)
                                      : std::clamp<size_t>(chunkOutput_ / perRow, 1, kChunkRows);
      std::unique_ptr<Chunk> chunk;
      {
        std::unique_lock lock(mutex_);
        // Once the chunks in flight are at their bound, the reader waits until a quarter of them
        // are written, rather than waking for each.
        if (!Stopping() && (order_.size() >= inFlight || bytesInFlight_ >= kMostBytesInFlight)) {
          refillAt_ = inFlight - inFlight / 4;
          while (!Stopping() && !Refilled()) roomReady_.wait_for(lock, kStopPoll);
          refillAt_ = 0;
        }
        if (aborted_) return;
        chunk = FreeChunk();
      }
      if (chunk) {
        chunk->Clear();
      } else {
        chunk = std::make_unique<Chunk>();
      }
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
      bool queued = false;
      {
        std::lock_guard lock(mutex_);
        if (!chunk->spans.empty() && !aborted_) {
          bytesInFlight_ += chunk->records.size();
          work_.push_back(chunk.get());
          order_.push_back(std::move(chunk));
          queued = true;
        }
      }
      if (queued) workReady_.notify_one();
      if (ended) return;
    }
  }

  // Whether the writer waits on chunk, the oldest (under the lock): it is told of a change once
  // the lock is let go, so that it does not wake only to wait for the lock.
  bool Oldest(const Chunk* chunk) const { return !order_.empty() && order_.front().get() == chunk; }

  // A buffer of worker's for its output, under the worker's own lock alone: one of its written
  // ones, a new one while it has fewer than its share, or once all are taken, the first to come
  // back. False when the batch ends first.
  bool TakeBuffer(int worker, Piece& piece) {
    WorkerBuffers& own = *buffers_[static_cast<size_t>(worker)];
    std::unique_lock ownLock(own.mutex);
    const auto ending = [this] { return abortedFlag_.load(std::memory_order_relaxed); };
    while (!ending() && own.free.empty() && own.taken >= buffersPerWorker_) {
      own.returned.wait(ownLock);
    }
    if (ending()) return false;
    piece = Piece{};
    piece.owner = worker;
    if (!own.free.empty()) {
      piece.bytes = std::move(own.free.back());
      own.free.pop_back();
    } else {
      piece.bytes.reserve(kPieceBuffer);
    }
    ++own.taken;
    return true;
  }

  // A worker: solves chunk after chunk, handing its output on in pieces.
  void SolveChunks(int worker) {
    RowWriter rows(layout_, settings_);
    std::vector<RowWriter::Record> records;
    records.reserve(RowWriter::kTogether);
    Piece piece;  // the output not yet handed on, kept from chunk to chunk
    for (;;) {
      Chunk* chunk = nullptr;
      {
        std::unique_lock lock(mutex_);
        while (!aborted_ && work_.empty() && !inputDone_) workReady_.wait(lock);
        if (aborted_ || work_.empty()) return;
        chunk = work_.front();
        work_.pop_front();
      }
      if (piece.owner < 0 && !TakeBuffer(worker, piece)) return;
      size_t written = 0;  // the chunk's output
      auto handOn = [&] {
        written += piece.bytes.size();
        bool oldest = false;
        {
          std::lock_guard lock(mutex_);
          if (aborted_) {
            piece.bytes.clear();  // the rest of the row, which is not written
            return;
          }
          chunk->pieces.push_back(std::move(piece));
          oldest = Oldest(chunk);
        }
        if (oldest) writerReady_.notify_one();
        // The chunk's output waits to be written once all of its thread's buffers hold some.
        TakeBuffer(worker, piece);
      };
      const auto handOnFull = [&] {
        if (piece.bytes.size() >= kPieceSize) handOn();
      };
      // The rows in turn, as many at once as the writer solves together.
      for (size_t from = 0; from < chunk->spans.size(); from += RowWriter::kTogether) {
        if (abortedFlag_.load(std::memory_order_relaxed)) return;
        records.clear();
        const size_t to = std::min(chunk->spans.size(), from + RowWriter::kTogether);
        for (size_t i = from; i < to; ++i) {
          const Chunk::Span& span = chunk->spans[i];
          records.push_back(
              {std::string_view(chunk->records).substr(span.begin, span.size), span.info});
        }
        rows.Write(records, piece, AfterRow(handOnFull));
        handOnFull();
      }
      if (!piece.bytes.empty() || piece.answered + piece.refused > 0) handOn();
      // The largest of late, slowly forgotten: rows vary (a schedule's length), and a chunk
      // sized by a short one would make its thread wait on its output.
      const size_t perRow = std::max<size_t>(1, written / chunk->spans.size());
      const size_t before = bytesPerRow_.load(std::memory_order_relaxed);
      bytesPerRow_.store(std::max(perRow, before - before / 8), std::memory_order_relaxed);
      bool oldest = false;
      {
        std::lock_guard lock(mutex_);
        chunk->done = true;
        oldest = Oldest(chunk);
      }
      if (oldest) writerReady_.notify_one();
    }
  }

  // A written piece's buffer back to its thread, under the thread's own lock, kept unless it
  // grew too large.
  void Keep(Piece piece) {
    if (piece.owner < 0) return;
    WorkerBuffers& own = *buffers_[static_cast<size_t>(piece.owner)];
    {
      const std::lock_guard ownLock(own.mutex);
      --own.taken;
      if (piece.bytes.capacity() <= kLargestKept) {
        piece.bytes.clear();
        own.free.push_back(std::move(piece.bytes));
      }
    }
    own.returned.notify_one();
  }

  // The writer: what is ready of the oldest chunks, in order, written at once: the pieces of
  // the oldest as they come, and past a chunk done, the next one's.
  void WriteChunks() {
    std::vector<Piece> ready;
    std::unique_lock lock(mutex_);
    for (;;) {
      while (!aborted_ && !(order_.empty() && inputDone_) &&
             (order_.empty() || (order_.front()->pieces.empty() && !order_.front()->done))) {
        writerReady_.wait(lock);
      }
      if (aborted_ || order_.empty()) return;
      size_t gathered = 0;
      bool room = false;  // the reader waits, and has room
      while (!order_.empty() && gathered < kGatheredBytes && ready.size() < kGatheredPieces) {
        Chunk* head = order_.front().get();
        if (!head->pieces.empty()) {
          Piece& piece = head->pieces.front();
          gathered += piece.bytes.size();
          ready.push_back(std::move(piece));
          head->pieces.pop_front();
          continue;
        }
        if (!head->done) break;
        bytesInFlight_ -= head->records.size();
        free_.push_back(std::move(order_.front()));
        order_.pop_front();
        room = room || (refillAt_ != 0 && Refilled());
      }
      if (ready.empty()) continue;
      lock.unlock();
      if (room) roomReady_.notify_one();
      // The written buffers go back to their threads without the batch's lock.
      const bool written = output_.Write(ready);
      if (written) {
        for (Piece& piece : ready) Keep(std::move(piece));
      }
      ready.clear();
      lock.lock();
      if (!written) {
        EndWith(BatchResult::End::WriteFailed);
        return;
      }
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
  // A worker's buffers, under their own lock: those written, ready to be filled again, and how
  // many of its own are in use (being filled, or waiting to be written), at most
  // buffersPerWorker_.
  struct WorkerBuffers {
    std::mutex mutex;
    std::vector<std::string> free;
    size_t taken = 0;
    std::condition_variable returned;
  };
  std::vector<std::unique_ptr<WorkerBuffers>> buffers_;
  size_t buffersPerWorker_ = kLeastBuffers;
  size_t chunkOutput_ = kPieceSize;  // the output a chunk is sized to write
  size_t bytesInFlight_ = 0;         // the records of the chunks in order_
  size_t refillAt_ = 0;  // while the reader waits for room: the chunks in flight it waits for
  bool inputDone_ = false;
  bool writerDone_ = false;
  bool aborted_ = false;
  // Read by every worker at each row, and set by them at each chunk: apart from the lock and
  // from each other.
  alignas(64) std::atomic<bool> abortedFlag_ = false;
  alignas(64) std::atomic<size_t> bytesPerRow_ = 0;  // of the last chunk solved; 0 before the first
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
  piece.bytes.reserve(kGatheredBytes + kPieceSize);
  // The records read and not yet solved, solved together once there are as many as the writer
  // takes, or before waiting for more input.
  std::vector<std::string> texts(RowWriter::kTogether);
  std::vector<RowWriter::Record> records;
  records.reserve(RowWriter::kTogether);
  auto flush = [&] {
    const bool written = output.Write(piece);
    piece.bytes.clear();
    piece.answered = piece.refused = 0;
    return written;
  };
  const auto solve = [&] {
    bool written = true;
    const auto flushFull = [&] {
      if (written && piece.bytes.size() >= kGatheredBytes && !stop.load()) written = flush();
    };
    rows.Write(records, piece, AfterRow(flushFull));
    records.clear();
    flushFull();
    return written;
  };
  for (;;) {
    if (stop.load()) return BatchResult::End::Stopped;
    std::string& record = texts[records.size()];
    record.clear();
    RecordReader::RecordInfo info;
    // What is solved is written before waiting for more input.
    const RecordReader::Status status =
        reader.Next(record, info, piece.bytes.empty() && records.empty());
    switch (status) {
      case RecordReader::Status::Record:
        records.push_back({record, info});
        if (records.size() == RowWriter::kTogether && !solve()) {
          return BatchResult::End::WriteFailed;
        }
        break;
      case RecordReader::Status::WouldWait:
        if (!solve() || !flush()) return BatchResult::End::WriteFailed;
        break;
      case RecordReader::Status::End:
        if (!solve()) return BatchResult::End::WriteFailed;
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

    // The output's start and end, written around the rows.
    RowWriter ends(*layout, settings);
    OrderedOutput ordered(output, ends.Separator());
    std::string start;
    ends.WriteStart(start);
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
    // The output is closed (a JSON array), however it ended, so that what was written is whole.
    std::string end;
    ends.WriteEnd(end);
    if (!ordered.Write(end)) {
      result.end = BatchResult::End::WriteFailed;
      result.error = ordered.error();
    }
  } catch (const std::bad_alloc&) {
    result.end = BatchResult::End::OutOfMemory;
  }
  return result;
}

}  // namespace qm

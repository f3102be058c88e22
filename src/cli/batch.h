// The batch command: CSV rows of loans in, a summary or schedule per row out, streamed over
// threads in input order; and the byte sinks it writes to.
#pragma once

// The loan batch: one loan per CSV row, as spreadsheets write it, read, solved and written as a
// stream in memory that does not grow with the batch, over as many threads as asked, the output
// in the input's order.

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cli/command_options.h"
#include "cli/csv_input.h"
#include "finance/calendar.h"

namespace qm {

// Where a batch's output goes.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes all of bytes; false with errno set when they cannot be written.
  virtual bool Write(std::string_view bytes) = 0;
  // Writes all of the parts in turn, as one write where the sink can.
  virtual bool WriteGathered(std::span<const std::string_view> parts) {
    for (const std::string_view part : parts) {
      if (!Write(part)) return false;
    }
    return true;
  }
};

// A sink that keeps what is written, for a text in memory.
class TextSink : public ByteSink {
 public:
  bool Write(std::string_view bytes) override {
    text.append(bytes);
    return true;
  }
  std::string text;
};

struct BatchSettings {
  OutputFormat format = OutputFormat::Csv;
  bool schedule = false;  // every loan's schedule rows instead of its summary
  int jobs = 1;           // threads solving rows; 1 works on the caller's thread alone
  CalendarDate today;     // a monthly loan's first payment when its row gives none
};

// How a batch ended, and the rows it wrote: answered with a loan, or refused with the reason in
// the error column.
struct BatchResult {
  enum class End {
    Finished,     // the whole input was read and every row written
    Stopped,      // stop was set: what was written ends on a whole row
    BadInput,     // the header is refused (message says why): nothing was written
    ReadFailed,   // the input could not be read (error is the errno)
    WriteFailed,  // the output could not be written (error is the errno)
    OutOfMemory,  // memory ran out
    Unclosed,     // a row's quoted field did not close (message says which): it was refused,
                  // and nothing after it read
  };
  End end = End::Finished;
  int64_t answered = 0;
  int64_t refused = 0;
  std::string message;
  int error = 0;
};

// A batch row may be no longer than this; a longer one is refused, without being held.
inline constexpr size_t kLongestBatchRow = 4096;
// A quoted field of a row too long to hold is looked through for its closing quote this far at
// most: past it, the field is taken as never closed.
inline constexpr size_t kLongestQuotedField = 1 << 20;

// The batch of input to output. The header names the columns: the loan's figures as the options
// name them (frequency, amount, points, fees, rate, years, balloon, payment, first_payment), in
// any order and letter case, with blanks around them and '-' or a blank for '_'; any other
// column is passed through into every output row of its row, and one without a name is left out.
// Blank rows are skipped. stop, once set (by a signal), ends the batch at a whole row.
BatchResult RunBatch(ByteSource& input, ByteSink& output, const BatchSettings& settings,
                     const std::atomic<bool>& stop);

}  // namespace qm

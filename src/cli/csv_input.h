// Reading CSV as spreadsheets write it: byte sources, records cut as the input arrives, fields
// split from them.
#pragma once

// CSV as spreadsheets write it, read as a stream: records cut from the input as it arrives, each
// record split into its fields afterwards.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The blanks trimmed from around a field and a header's name.
inline constexpr std::string_view kCsvBlanks = " \t";
// The refusal of a record whose quoted field the input ends in.
inline constexpr std::string_view kUnclosedQuote = "a quoted field is not closed";

// Where a batch's input comes from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to size bytes into buffer: how many were read, 0 at the end of the input, or -1 with
  // errno set when the input cannot be read (EINTR when the reading was stopped).
  virtual ssize_t Read(char* buffer, size_t size) = 0;
};

// A source of the bytes of a text in memory, given a few at a time or all at once.
class TextSource : public ByteSource {
 public:
  explicit TextSource(std::string_view text, size_t piece = 1 << 16) : text_(text), piece_(piece) {}
  ssize_t Read(char* buffer, size_t size) override;

 private:
  std::string_view text_;
  size_t piece_;
};

// Cuts the input into records: fields split at commas; a field may be quoted (after blanks),
// holding commas, line breaks and doubled quotes; a record ends at LF, CRLF or a lone CR outside
// quotes, or at the end of the input. A UTF-8 byte-order mark at the start is skipped. A record
// longer than longestRecord is not held: it is passed over to its end, quotes respected, and given
// as overlong. While it is passed over, a quoted field longer than longestQuoted is taken as never
// closed. Reading ends with a record whose quoted field did not close, at the end of the input or
// cut off there.
class RecordReader {
 public:
  RecordReader(ByteSource& source, size_t longestRecord, size_t longestQuoted);

  enum class Status {
    Record,     // one record's bytes were appended, without its line end
    End,        // the input has ended, or reading did with an unclosed record
    WouldWait,  // nothing more is buffered, and waiting was not allowed
    Failed,     // the input cannot be read: errno says why (EINTR when stopped)
  };
  struct RecordInfo {
    bool overlong = false;
    bool unclosed = false;  // a quoted field did not close: nothing after it is read
  };
  // The next record, its bytes appended to into. With mayWait false it reads only what is
  // already buffered.
  Status Next(std::string& into, RecordInfo& info, bool mayWait);

  // The number of the unclosed record that reading ended with (the first record being 1), 0 when
  // none did; cutOff when its quoted field ran past longestQuoted, the input after it unread.
  size_t unclosedRecord() const { return unclosedRecord_; }
  bool cutOff() const { return cutOff_; }

 private:
  enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted, AfterQuoted };
  bool Fill();
  Status EndRecord(RecordInfo& info);

  ByteSource& source_;
  size_t longest_;
  size_t longestQuoted_;
  std::vector<char> buffer_;
  size_t position_ = 0;
  size_t filled_ = 0;
  uint64_t offset_ = 0;  // of the buffer's first byte in the input
  bool ended_ = false;
  bool started_ = false;   // the byte-order mark is looked for
  bool afterCr_ = false;   // a line feed just after a CR belongs to it
  bool skipping_ = false;  // an overlong record's rest, up to its end
  bool inRecord_ = false;  // some bytes of a record are held in current_, or passed over
  State state_ = State::FieldStart;
  uint64_t quoteOpened_ = 0;  // the input offset just after the last opening quote
  size_t records_ = 0;
  size_t unclosedRecord_ = 0;
  bool cutOff_ = false;
  std::string current_;
};

// The fields of one record: a field outside quotes is trimmed of blanks (spaces and tabs); a
// quoted field keeps what is inside its quotes, a doubled quote being one, and may have blanks
// around its quotes. The views point into record or into scratch. False with the reason when a
// quoted field is followed by more than blanks and a comma.
bool SplitRecord(std::string_view record, std::vector<std::string_view>& fields,
                 std::string& scratch, std::string& error);

}  // namespace qm

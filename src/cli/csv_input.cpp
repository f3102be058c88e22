#include "cli/csv_input.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "format/cp437.h"

namespace qm {

namespace {

constexpr size_t kBufferSize = 1 << 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Two compares in the record reader's byte loop.
static_assert(kCsvBlanks.size() == 2);
bool IsBlank(char c) {
  return c == kCsvBlanks[0] || c == kCsvBlanks[1];
}

// The bytes that end an unquoted field: a comma and the line ends.
constexpr std::array<bool, 256> kEndsUnquoted = [] {
  std::array<bool, 256> ends{};
  ends[','] = ends['\n'] = ends['\r'] = true;
  return ends;
}();

}  // namespace

ssize_t TextSource::Read(char* buffer, size_t size) {
  const size_t count = std::min({size, piece_, text_.size()});
  std::memcpy(buffer, text_.data(), count);
  text_.remove_prefix(count);
  return static_cast<ssize_t>(count);
}

RecordReader::RecordReader(ByteSource& source, size_t longestRecord, size_t longestQuoted)
    : source_(source),
      longest_(longestRecord),
      longestQuoted_(longestQuoted),
      buffer_(kBufferSize) {}

// Reads more input after what is buffered; false when it cannot be read.
bool RecordReader::Fill() {
  if (position_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + position_, filled_ - position_);
    filled_ -= position_;
    offset_ += position_;
    position_ = 0;
  }
  const ssize_t got = source_.Read(buffer_.data() + filled_, buffer_.size() - filled_);
  if (got < 0) return false;
  if (got == 0) ended_ = true;
  filled_ += static_cast<size_t>(got);
  return true;
}

// Ends the record under way, its bytes already given; an unclosed one ends the reading.
RecordReader::Status RecordReader::EndRecord(RecordInfo& info) {
  info.overlong = skipping_;
  current_.clear();
  skipping_ = false;
  inRecord_ = false;
  state_ = State::FieldStart;
  ++records_;
  if (info.unclosed) unclosedRecord_ = records_;
  return Status::Record;
}

RecordReader::Status RecordReader::Next(std::string& into, RecordInfo& info, bool mayWait) {
  info = RecordInfo{};
  if (unclosedRecord_ != 0) return Status::End;
  // The byte-order mark: the first three bytes, once they are in.
  while (!started_) {
    const std::string_view held(buffer_.data() + position_, filled_ - position_);
    if (held.size() >= kByteOrderMark.size() || ended_ ||
        !kByteOrderMark.starts_with(held.substr(0, kByteOrderMark.size()))) {
      if (held.starts_with(kByteOrderMark)) position_ += kByteOrderMark.size();
      started_ = true;
      break;
    }
    if (!mayWait) return Status::WouldWait;
    if (!Fill()) return Status::Failed;
  }
  for (;;) {
    // The record's bytes from start on, appended to current_ when the buffer runs out first. The
    // hot loop works on copies of the members, written back when it ends.
    const char* const data = buffer_.data();
    size_t position = position_;
    if (afterCr_ && position < filled_) {
      afterCr_ = false;
      if (data[position] == '\n') ++position;  // the rest of a CRLF, at the record's start
    }
    const size_t start = position;
    const size_t limit = start + (longest_ - current_.size());  // the last byte that may be held
    State state = state_;
    bool skipping = skipping_;
    bool ended = false;
    while (position < filled_) {
      if (state == State::Unquoted || state == State::AfterQuoted) {
        // Bytes that change nothing outside quotes, at once, up to the last that may be held.
        const size_t stop = skipping ? filled_ : std::min(filled_, limit);
        while (position < stop && !kEndsUnquoted[static_cast<unsigned char>(data[position])]) {
          ++position;
        }
        if (position == filled_) break;
      }
      const char c = data[position++];
      const bool lineEnd = c == '\n' || c == '\r';
      switch (state) {
        case State::FieldStart:
          if (c == '"') {
            state = State::Quoted;
            quoteOpened_ = offset_ + position;
          } else if (lineEnd) {
            ended = true;
          } else if (c != ',' && !IsBlank(c)) {
            state = State::Unquoted;
          }
          break;
        case State::Unquoted:
        case State::AfterQuoted:
          if (c == ',') {
            state = State::FieldStart;
          } else if (lineEnd) {
            ended = true;
          }
          break;
        case State::Quoted:
          if (c == '"') state = State::QuoteInQuoted;
          break;
        case State::QuoteInQuoted:
          if (c == '"') {
            state = State::Quoted;
          } else if (c == ',') {
            state = State::FieldStart;
          } else if (lineEnd) {
            ended = true;
          } else {
            state = State::AfterQuoted;
          }
          break;
      }
      if (ended) break;
      if (skipping) {
        if (state == State::Quoted && offset_ + position - quoteOpened_ > longestQuoted_) {
          position_ = position;
          cutOff_ = true;
          info.unclosed = true;
          return EndRecord(info);
        }
      } else if (position > limit) {
        // Too long to hold: the rest of the record is passed over.
        current_.clear();
        skipping = skipping_ = true;
      }
    }
    position_ = position;
    state_ = state;
    if (ended) {
      afterCr_ = data[position - 1] == '\r';
      if (!skipping) {
        into.append(current_);
        into.append(data + start, position - 1 - start);
      }
      return EndRecord(info);
    }
    if (position > start) inRecord_ = true;
    if (!skipping) current_.append(data + start, position - start);
    if (ended_) {
      if (!inRecord_) return Status::End;
      info.unclosed = state_ == State::Quoted;
      if (!skipping) into.append(current_);
      return EndRecord(info);
    }
    if (!mayWait) return Status::WouldWait;
    if (!Fill()) return Status::Failed;
  }
}

bool SplitRecord(std::string_view record, std::vector<std::string_view>& fields,
                 std::string& scratch, std::string& error) {
  fields.clear();
  scratch.clear();
  // Unquoted fields need no copy; a quoted one's content is gathered here, which never grows
  // past the record, so that the views stay where they point.
  scratch.reserve(record.size());
  size_t i = 0;
  for (;;) {
    while (i < record.size() && IsBlank(record[i])) ++i;
    if (i < record.size() && record[i] == '"') {
      const size_t begin = scratch.size();
      ++i;
      for (;;) {
        if (i >= record.size()) break;  // not closed: the input ended inside it
        if (record[i] == '"') {
          if (i + 1 < record.size() && record[i + 1] == '"') {
            scratch += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        scratch += record[i++];
      }
      fields.emplace_back(scratch.data() + begin, scratch.size() - begin);
      while (i < record.size() && IsBlank(record[i])) ++i;
      if (i < record.size() && record[i] != ',') {
        error = "a quoted field is followed by more than a comma";
        fields.clear();
        return false;
      }
    } else {
      // Up to the comma, without the blanks that end the field.
      const size_t begin = i;
      size_t end = i;
      while (i < record.size() && record[i] != ',') {
        if (!IsBlank(record[i++])) end = i;
      }
      fields.emplace_back(record.data() + begin, end - begin);
    }
    if (i >= record.size()) return true;
    ++i;  // the comma
  }
}

}  // namespace qm

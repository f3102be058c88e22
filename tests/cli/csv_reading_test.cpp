// The record reader and the field splitter against their definitions: the byte-by-byte reading
// they replace, kept here as it was, over many random inputs read in pieces of every size.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "cli/csv_input.h"
#include "format/cp437.h"

namespace qm {
namespace {

// Far larger than the limits the test below uses, and than its texts, though the reader works for
// records that span several fills.
constexpr size_t kBufferSize = 1 << 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Looks at the first two characters of kCsvBlanks and no further, so a third one added there would
// have to be added here too.
bool IsBlank(char c) {
  return c == kCsvBlanks[0] || c == kCsvBlanks[1];
}

using Status = RecordReader::Status;
using RecordInfo = RecordReader::RecordInfo;

// The reader by definition: each byte through the state machine.
class ReaderByDefinition {
 public:
  ReaderByDefinition(ByteSource& source, size_t longestRecord, size_t longestQuoted);
  // Appends the next record to into, leaving what it already holds. WouldWait is returned only
  // when mayWait is false; the members keep the half-read record, and the next call goes on from
  // there.
  Status Next(std::string& into, RecordInfo& info, bool mayWait);
  size_t unclosedRecord() const { return unclosedRecord_; }
  bool cutOff() const { return cutOff_; }

 private:
  // QuoteInQuoted is a quote seen inside quotes whose meaning is still open: a second quote makes
  // it a doubled one, anything else makes it the close. As a state of its own it outlasts a refill
  // between the two quotes. AfterQuoted lets stray bytes after a close pass up to the comma or
  // line end; refusing them is left to the splitter.
  enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted, AfterQuoted };
  bool Fill();
  Status EndRecord(RecordInfo& info);

  ByteSource& source_;
  size_t longest_;
  size_t longestQuoted_;
  std::vector<char> buffer_;
  // The unread bytes are those from position_ up to filled_. offset_ is the place in the input of
  // the buffer's first byte, so offset_ + position_ stays true when bytes are moved.
  size_t position_ = 0;
  size_t filled_ = 0;
  uint64_t offset_ = 0;
  bool ended_ = false;
  bool started_ = false;
  // A CR ends its record at once. Whether an LF follows may not be known until a later read, so
  // the question is carried over.
  bool afterCr_ = false;
  bool skipping_ = false;
  // Tells a last record without a line end from an input that simply ended after one.
  bool inRecord_ = false;
  State state_ = State::FieldStart;
  // The input offset just past the opening quote. An offset into the buffer would be wrong after a
  // refill.
  uint64_t quoteOpened_ = 0;
  size_t records_ = 0;
  size_t unclosedRecord_ = 0;
  bool cutOff_ = false;
  // The part of the record from earlier fills. It never exceeds longest_, and it is empty while a
  // record is passed over.
  std::string current_;
};

ReaderByDefinition::ReaderByDefinition(ByteSource& source, size_t longestRecord,
                                       size_t longestQuoted)
    : source_(source),
      longest_(longestRecord),
      longestQuoted_(longestQuoted),
      buffer_(kBufferSize) {}

// Returns false only when the source fails. The end of the input is a success that sets ended_, so
// that the bytes still held are dealt with first.
bool ReaderByDefinition::Fill() {
  if (position_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + position_, filled_ - position_);
    filled_ -= position_;
    offset_ += position_;
    position_ = 0;
  }
  // By now everything is used up except at most two bytes that may begin a mark, so there is
  // always room, and a result of 0 means the end and not a full buffer.
  const ssize_t got = source_.Read(buffer_.data() + filled_, buffer_.size() - filled_);
  if (got < 0) return false;
  if (got == 0) ended_ = true;
  filled_ += static_cast<size_t>(got);
  return true;
}

// Resets the state for the next record but leaves afterCr_, which belongs to the line end just
// read. The caller must have set info.unclosed, since the record's number is kept from it here.
Status ReaderByDefinition::EndRecord(RecordInfo& info) {
  info.overlong = skipping_;
  current_.clear();
  skipping_ = false;
  inRecord_ = false;
  state_ = State::FieldStart;
  ++records_;
  if (info.unclosed) unclosedRecord_ = records_;
  return Status::Record;
}

Status ReaderByDefinition::Next(std::string& into, RecordInfo& info, bool mayWait) {
  info = RecordInfo{};
  // After an unclosed quote there is no telling where a record starts, so nothing more is read.
  if (unclosedRecord_ != 0) return Status::End;
  // The byte-order mark: the first three bytes, once they are in.
  while (!started_) {
    const std::string_view held(buffer_.data() + position_, filled_ - position_);
    // The question is settled once three bytes are in, the input has ended, or the bytes differ
    // from the mark. A text starting with "a" is settled at once, while EF BB alone has to wait,
    // and is data if the input ends there.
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
      // Skipped before start is taken, so this LF is neither part of the record nor counted, and a
      // final CRLF does not leave an empty record behind.
      if (data[position] == '\n') ++position;  // the rest of a CRLF, at the record's start
    }
    const size_t start = position;
    // With longest_ 16 and 10 bytes in current_, six more may come from this buffer. The
    // subtraction cannot wrap, as current_ is never longer than longest_.
    const size_t limit = start + (longest_ - current_.size());  // the last byte that may be held
    State state = state_;
    bool skipping = skipping_;
    bool ended = false;
    while (position < filled_) {
      const char c = data[position++];
      const bool lineEnd = c == '\n' || c == '\r';
      switch (state) {
        case State::FieldStart:
          if (c == '"') {
            state = State::Quoted;
            quoteOpened_ = offset_ + position;
          } else if (lineEnd) {
            // Commas and blanks leave the state at FieldStart, which is why a quote after blanks
            // still opens a field.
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
      // Leaves before the length checks, so the line end does not count: a record of exactly
      // longest_ bytes is kept.
      if (ended) break;
      if (skipping) {
        // Checked only in the state Quoted, so a quote that may be the close is not cut off. With
        // a limit of 8, the ninth byte after the opening quote gives 9 > 8 and ends the reading.
        if (state == State::Quoted && offset_ + position - quoteOpened_ > longestQuoted_) {
          // This return skips the write-back below the loop, so the position is stored here;
          // EndRecord resets the rest.
          position_ = position;
          cutOff_ = true;
          info.unclosed = true;
          return EndRecord(info);
        }
      } else if (position > limit) {
        // Too long to hold: the rest of the record is passed over.
        current_.clear();
        // The local copy steers this loop, and the member carries the fact to EndRecord and over
        // refills.
        skipping = skipping_ = true;
      }
    }
    position_ = position;
    state_ = state;
    if (ended) {
      afterCr_ = data[position - 1] == '\r';
      if (!skipping) {
        into.append(current_);
        // One byte less than was read, to leave out the line end.
        into.append(data + start, position - 1 - start);
      }
      return EndRecord(info);
    }
    if (position > start) inRecord_ = true;
    if (!skipping) current_.append(data + start, position - start);
    // The buffer is used up and no more will come, so what is held is the last record, or there is
    // none.
    if (ended_) {
      if (!inRecord_) return Status::End;
      // A quote as the very last byte leaves QuoteInQuoted, which counts as closed.
      info.unclosed = state_ == State::Quoted;
      if (!skipping) into.append(current_);
      return EndRecord(info);
    }
    if (!mayWait) return Status::WouldWait;
    if (!Fill()) return Status::Failed;
  }
}

// The fields are views, either into record or into scratch, so both must stay alive and unchanged
// while they are used. On success error is left as it was.
bool SplitByDefinition(std::string_view record, std::vector<std::string_view>& fields,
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
            // Two quotes in the record stand for one in the field.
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
        // The fields before the bad one go too: "a"b,c gives none at all.
        fields.clear();
        return false;
      }
    } else {
      // No quotes are looked at here, so 5'11" passes unchanged. The leading blanks are already
      // behind i.
      const size_t comma = record.find(',', i);
      const size_t end = comma == std::string_view::npos ? record.size() : comma;
      fields.push_back(TrimBlanks(record.substr(i, end - i), kCsvBlanks));
      i = end;
    }
    if (i >= record.size()) return true;
    // When the comma was the last byte, the next round adds an empty field, so "a," has two.
    ++i;  // the comma
  }
}

// A text of the bytes that matter to CSV, mostly plain: commas, quotes, blanks, line ends, and
// now and then a byte-order mark at the start.
std::string RandomCsv(std::mt19937_64& random) {
  // Commas, quotes, blanks and CR are repeated to come up more often than one plain byte would.
  static constexpr std::string_view kBytes = "0123456789ab,,,\"\"  \t\n\r\r\n.";
  std::string text;
  // One to three bytes of the mark, so a cut one is met as well as a whole one.
  if (random() % 8 == 0) text.append(kByteOrderMark.substr(0, 1 + random() % 3));
  const size_t length = random() % 200;
  for (size_t i = 0; i < length; ++i) {
    // Runs of plain bytes, as rows of figures have them.
    text += random() % 2 == 0 ? static_cast<char>('0' + random() % 10)
                              : kBytes[random() % kBytes.size()];
  }
  return text;
}

TEST(CsvReading, RecordsAndFieldsAreTheDefinitionsOverRandomInputs) {
  std::mt19937_64 random(31);
  for (int n = 0; n < 30000; ++n) {
    const std::string text = RandomCsv(random);
    const size_t piece = 1 + random() % 40;
    // Limits of 1 to 48 against texts of about 200 bytes at most make overlong records and cut-off
    // quotes frequent.
    const size_t longest = 1 + random() % 48;
    const size_t longestQuoted = 1 + random() % 48;
    // Reading uses up a source, so each reader has its own. The pieces are equal so that both run
    // out of buffered bytes at the same calls.
    TextSource source(text, piece), definitionSource(text, piece);
    RecordReader reader(source, longest, longestQuoted);
    ReaderByDefinition definition(definitionSource, longest, longestQuoted);
    SCOPED_TRACE(::testing::Message() << "input " << n << ", pieces of " << piece << ", longest "
                                      << longest << ", quoted " << longestQuoted);
    for (int record = 0;; ++record) {
      const bool mayWait = random() % 4 != 0;
      // Text put there beforehand shows that a record is appended and that an overlong one adds
      // nothing.
      std::string into = "kept", expectedInto = "kept";
      RecordInfo info, expectedInfo;
      const Status status = reader.Next(into, info, mayWait);
      const Status expected = definition.Next(expectedInto, expectedInfo, mayWait);
      ASSERT_EQ(status, expected) << "record " << record;
      ASSERT_EQ(into, expectedInto) << "record " << record;
      ASSERT_EQ(info.overlong, expectedInfo.overlong) << "record " << record;
      ASSERT_EQ(info.unclosed, expectedInfo.unclosed) << "record " << record;
      if (status == Status::End) break;
      // A call that would have waited has no record to split; the loop asks again.
      if (status != Status::Record) continue;
      std::vector<std::string_view> fields, expectedFields;
      std::string scratch, expectedScratch, error, expectedError;
      // The text still starts with "kept", so the first field is unquoted here, and quoted ones
      // come after a comma.
      ASSERT_EQ(SplitRecord(into, fields, scratch, error),
                SplitByDefinition(into, expectedFields, expectedScratch, expectedError))
          << into;
      ASSERT_EQ(std::vector<std::string>(fields.begin(), fields.end()),
                std::vector<std::string>(expectedFields.begin(), expectedFields.end()))
          << into;
      ASSERT_EQ(error, expectedError);
    }
    // Compared after the end, when both readers have settled these for the whole input.
    ASSERT_EQ(reader.unclosedRecord(), definition.unclosedRecord());
    ASSERT_EQ(reader.cutOff(), definition.cutOff());
  }
}

}  // namespace
}  // namespace qm

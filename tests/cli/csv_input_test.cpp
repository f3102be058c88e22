/*
 * Reads CSV text through the record reader and then splits records into fields, each against a
 * table of expected results. The text source hands out a chosen number of bytes at a time, so that
 * line ends, quote pairs and the byte-order mark fall across two reads as well as inside one. The
 * reader carries its state from call to call, and so each run starts with a new source and a new
 * reader. The length limits are small, which lets short texts reach the paths for overlong and
 * unclosed records.
 */
#include "cli/csv_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

// What one call of the reader gave. An overlong record has no bytes, only its flag; both flags are
// set when such a record also never closes its quote. The defaulted comparison covers bytes and
// flags together.
struct Read {
  std::string bytes;
  bool overlong = false;
  bool unclosed = false;
  bool operator==(const Read&) const = default;
};

// GoogleTest prints records through this when an expectation fails; it has to be in the namespace
// of Read to be found.
std::ostream& operator<<(std::ostream& out, const Read& read) {
  return out << '"' << read.bytes << '"' << (read.overlong ? " overlong" : "")
             << (read.unclosed ? " unclosed" : "");
}

// Reads the whole text and returns its records in order. The limits count a record's bytes without
// its line end, so 16 bytes and a line feed still fit the default.
std::vector<Read> Records(std::string_view text, size_t piece, size_t longest = 16,
                          size_t longestQuoted = 64) {
  TextSource source(text, piece);
  RecordReader reader(source, longest, longestQuoted);
  std::vector<Read> records;
  for (;;) {
    // Next appends, so each record needs an empty string.
    std::string into;
    RecordReader::RecordInfo info;
    const RecordReader::Status status = reader.Next(into, info, true);
    if (status != RecordReader::Status::Record) {
      // Waiting is allowed here, so only the end may stop the loop. Any other status fails the
      // test, and returning at once keeps the loop from running on.
      EXPECT_EQ(status, RecordReader::Status::End);
      return records;
    }
    records.push_back({into, info.overlong, info.unclosed});
  }
}

TEST(CsvInput, RecordsEndAtEachKindOfLineEndOutsideQuotes) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<Read> records;
  };
  // A quote opens a quoted field only at the field's start or after blanks; elsewhere it is an
  // ordinary byte and does not hide a line end. The mark is dropped only when whole and at the
  // very start of the input.
  const Case cases[] = {
      {"LF", "a,b\nc\n", {{"a,b"}, {"c"}}},
      {"CRLF, the last line end missing", "a,b\r\nc", {{"a,b"}, {"c"}}},
      {"a lone CR", "a\rb\r", {{"a"}, {"b"}}},
      {"CR CR is a blank line between", "a\r\rb", {{"a"}, {""}, {"b"}}},
      {"blank lines", "\n\na\n", {{""}, {""}, {"a"}}},
      {"a byte-order mark",
       "\xEF\xBB\xBF"
       "a\n",
       {{"a"}}},
      {"a mark's bytes later are data", "a\n\xEF\xBB\xBF\n", {{"a"}, {"\xEF\xBB\xBF"}}},
      {"a part of a mark alone", "\xEF\xBB", {{"\xEF\xBB"}}},
      {"line breaks inside quotes", "\"a\r\nb\",\"c\rd\"\ne", {{"\"a\r\nb\",\"c\rd\""}, {"e"}}},
      {"doubled quotes", "\"a\"\"\nb\"\n", {{"\"a\"\"\nb\""}}},
      {"a quote inside an unquoted field is a byte", "5'11\",x\ny", {{"5'11\",x"}, {"y"}}},
      {"a quote after blanks opens", "  \"a\nb\"\n", {{"  \"a\nb\""}}},
      {"unclosed at the end", "a\n\"b\nc", {{"a"}, {"\"b\nc", false, true}}},
      {"exactly the longest", "0123456789abcdef\nx", {{"0123456789abcdef"}, {"x"}}},
      // Too long: refused, and read again after the record's end, quotes respected.
      {"one byte too long", "0123456789abcdefg\nx", {{"", true}, {"x"}}},
      {"too long at the end", "0123456789abcdefghij", {{"", true}}},
      {"too long, then CRLF", "0123456789abcdefghij\r\nx", {{"", true}, {"x"}}},
      {"too long, line breaks in quotes", "\"0123456789abcdef\nx\"\ny\n", {{"", true}, {"y"}}},
      {"too long, CRLF in quotes and after",
       "\"0123456789\r\nabcdef\r\nx\",1\r\ny\r\n",
       {{"", true}, {"y"}}},
      {"too long, CR in quotes and after", "\"0123456789\rabcdef\rx\",1\ry\r", {{"", true}, {"y"}}},
      {"too long, doubled quotes before a line break",
       "\"0123456789abcdef\"\"\n\"\"x\"\ny",
       {{"", true}, {"y"}}},
      {"too long, a second quoted field with a line break",
       "\"0123456789abcdef\",\"a\nb\"\ny",
       {{"", true}, {"y"}}},
      {"too long, a quote inside an unquoted field is a byte",
       "0123456789abcdef5'11\",x\ny",
       {{"", true}, {"y"}}},
      {"too long, never closed", "a\n\"0123456789abcdef\nx\ny", {{"a"}, {"", true, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One byte at a time puts a read between CR and LF and inside the mark and each doubled quote;
    // the largest piece takes the whole text in one read.
    for (const size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{1} << 16}) {
      EXPECT_EQ(Records(c.text, piece), c.records) << "read " << piece << " at a time";
    }
  }
}

TEST(CsvInput, ALongLineIsNotHeld) {
  // The line is 4,194,304 bytes, or 64 full pieces, and passes the limit of 4,096 within the
  // first. The short record behind it shows that reading picks up again at the right place.
  const std::string line = std::string(1 << 22, 'x') + "\nok\n";
  EXPECT_EQ(Records(line, 1 << 16, 4096), (std::vector<Read>{{"", true}, {"ok"}}));
}

// A quoted field in a record passed over is looked through so far for its close, then taken as
// never closed, and nothing after it is read.
TEST(CsvInput, AQuotedFieldThatRunsOnIsCutOff) {
  struct Case {
    const char* what;
    size_t longest;
    std::string text;
    std::vector<Read> records;
    // The number of the unclosed record counted from 1, or 0 when there is none.
    size_t unclosedRecord;
    // True only when the reader gave up on a quoted field, not when the input ended inside one.
    bool cutOff;
  };
  // Quoted fields are looked through 8 bytes for their close.
  const Case cases[] = {
      {"the longest field looked through",
       4,
       "a\nb,\"12345678\",cd\nok\n",
       {{"a"}, {"", true}, {"ok"}},
       0,
       false},
      {"one byte longer", 4, "a\nb,\"123456789\",cd\nok\n", {{"a"}, {"", true, true}}, 2, true},
      {"line breaks and doubled quotes in it",
       4,
       "\"1\n\"\"\r\n56789\nok\"\nok\n",
       {{"", true, true}},
       1,
       true},
      {"a record held is not cut off",
       16,
       "\"123456789\nx\n",
       {{"\"123456789\nx\n", false, true}},
       1,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const size_t piece : {size_t{1}, size_t{3}, size_t{1} << 16}) {
      TextSource source(c.text, piece);
      // With a limit of 8, eight bytes and then the closing quote pass, but a ninth byte inside
      // the quotes ends the reading. Both quotes of a doubled pair count, as do line breaks. The
      // limit applies only once the record is too long to hold: the last case has 13 bytes against
      // a longest of 16, so it is kept whole.
      RecordReader reader(source, c.longest, 8);
      std::vector<Read> records;
      std::string into;
      RecordReader::RecordInfo info;
      RecordReader::Status status;
      while ((status = reader.Next(into, info, true)) == RecordReader::Status::Record) {
        records.push_back({into, info.overlong, info.unclosed});
        // The same string serves every call, and Next would add the next record to this one.
        into.clear();
      }
      EXPECT_EQ(status, RecordReader::Status::End);
      EXPECT_EQ(records, c.records) << "read " << piece << " at a time";
      EXPECT_EQ(reader.unclosedRecord(), c.unclosedRecord);
      EXPECT_EQ(reader.cutOff(), c.cutOff);
    }
  }
}

TEST(CsvInput, WithoutWaitingOnlyWhatIsBufferedIsRead) {
  TextSource source("a\nb", 2);  // "a\n", then "b"
  RecordReader reader(source, 16, 64);
  std::string into;
  RecordReader::RecordInfo info;
  // Nothing is buffered yet and the call may not read, so it has no record to give and must leave
  // the reader able to go on.
  EXPECT_EQ(reader.Next(into, info, false), RecordReader::Status::WouldWait);
  EXPECT_EQ(reader.Next(into, info, true), RecordReader::Status::Record);
  EXPECT_EQ(into, "a");
  into.clear();
  EXPECT_EQ(reader.Next(into, info, false), RecordReader::Status::WouldWait);
  // This takes two reads: one brings "b", and the next finds the end of the input, which closes a
  // record that has no line end.
  EXPECT_EQ(reader.Next(into, info, true), RecordReader::Status::Record);
  EXPECT_EQ(into, "b");
  EXPECT_EQ(reader.Next(into, info, true), RecordReader::Status::End);
}

TEST(CsvInput, FieldsAreTrimmedAndUnquoted) {
  struct Case {
    std::string record;
    std::vector<std::string> fields;
    std::string error;
  };
  // An empty record is one empty field, and a lone comma makes two. Blanks are trimmed outside
  // quotes and kept inside them. Text after a closing quote refuses the whole record, so no fields
  // are left.
  const Case cases[] = {
      {"", {""}, ""},
      {"a,b,,c", {"a", "b", "", "c"}, ""},
      {" a ,\tb\t, ", {"a", "b", ""}, ""},
      {"\" a \",\"\"", {" a ", ""}, ""},
      {"  \"x,y\"  ,z", {"x,y", "z"}, ""},
      {"\"say \"\"hi\"\"\",\"line\r\nbreak\"", {"say \"hi\"", "line\r\nbreak"}, ""},
      {"5'11\",a\"b", {"5'11\"", "a\"b"}, ""},
      {"\"a\"b,c", {}, "a quoted field is followed by more than a comma"},
      {",", {"", ""}, ""},
  };
  // These are shared by all cases, so a split must also clear away the fields of the case before
  // it.
  std::vector<std::string_view> fields;
  std::string scratch, error;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    error.clear();
    const bool split = SplitRecord(c.record, fields, scratch, error);
    EXPECT_EQ(split, c.error.empty());
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.end()), c.fields);
  }
}

}  // namespace
}  // namespace qm

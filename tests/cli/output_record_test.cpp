/*
 * Checks how a single value, and then a list of named fields, is written as CSV and as JSON. The
 * writers append to a string the caller owns, so the helpers start from an empty one and return
 * what was added. The first test holds each kind of value to its two texts. The second passes one
 * list through the header, row, empty row and object writers, which must agree on which fields
 * appear and in what order, and then tries lists with awkward ends, names that need quoting and no
 * fields.
 */
#include "cli/output_record.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace qm {
namespace {

std::string Csv(const FieldValue& value) {
  std::string out;
  value.AppendCsv(out);
  return out;
}

std::string Json(const FieldValue& value) {
  std::string out;
  value.AppendJson(out);
  return out;
}

TEST(OutputRecord, EachKindOfValueInCsvAndJson) {
  const std::array<OutputField, 2> inner = {{
      {"a", FieldValue::Integer(1)},
      {"b", FieldValue()},
  }};
  struct Case {
    const char* what;
    FieldValue value;
    std::string csv;
    std::string json;
  };
  // Nothing and empty text look the same in CSV, but JSON tells them apart as null and "". A
  // figure keeps its typed form in CSV, while JSON allows neither a leading zero, a bare point at
  // the end nor one at the start: "012." becomes 12 and "-.50" becomes -0.50. In CSV, line breaks
  // and tabs stay as they are inside the quotes, and other control bytes are spelled out, as \x01.
  const Case cases[] = {
      {"nothing", FieldValue(), "", "null"},
      {"money", FieldValue::Money(1234.5), "1234.50", "1234.50"},
      {"money below 1", FieldValue::Money(-0.25), "-0.25", "-0.25"},
      {"money of zero", FieldValue::Money(0.0), "0.00", "0.00"},
      {"money rounded half away", FieldValue::Money(0.005), "0.01", "0.01"},
      {"money too wide for a float", FieldValue::Money(99999999999.99), "99999999999.99",
       "99999999999.99"},
      // A float's cents come from its 7-digit text: 1.005f is 1.00499999523 as a double.
      {"single money", FieldValue::Money(1.005f), "1.01", "1.01"},
      {"the same as a double", FieldValue::Money(static_cast<double>(1.005f)), "1.00", "1.00"},
      {"integer", FieldValue::Integer(-2600), "-2600", "-2600"},
      {"true", FieldValue::Boolean(true), "true", "true"},
      {"false", FieldValue::Boolean(false), "false", "false"},
      {"date", FieldValue::Date(CalendarDate{992, 2, 9}), "0992-02-09", "\"0992-02-09\""},
      {"plain text", FieldValue::Text("semi-monthly"), "semi-monthly", "\"semi-monthly\""},
      {"empty text", FieldValue::Text(""), "", "\"\""},
      {"text with a comma", FieldValue::Text("amount 10,000: not a number"),
       "\"amount 10,000: not a number\"", "\"amount 10,000: not a number\""},
      {"text with quotes and a backslash", FieldValue::Text("a \"b\" \\c"), "\"a \"\"b\"\" \\c\"",
       "\"a \\\"b\\\" \\\\c\""},
      {"text with line breaks and controls", FieldValue::Text("1\r\n2\t\x01\x7f"),
       "\"1\r\n2\t\\x01\\x7f\"", "\"1\\r\\n2\\t\\u0001\\u007f\""},
      // A byte that is not UTF-8 is kept in CSV, replaced in JSON.
      {"text above 127", FieldValue::Text("\x9c"), "\x9c", "\"\xEF\xBF\xBD\""},
      {"cents", FieldValue::Cents(-123456), "-1234.56", "-1234.56"},
      {"exact", FieldValue::Exact(0.1), "0.1", "0.1"},
      {"figure", FieldValue::Figure("012."), "012.", "12"},
      {"figure below 1", FieldValue::Figure("-.50"), "-.50", "-0.50"},
      {"object", FieldValue::Object(inner), "", "{\"a\":1,\"b\":null}"},
      {"empty object", FieldValue::Object({}), "", "{}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Csv(c.value), c.csv);
    EXPECT_EQ(Json(c.value), c.json);
  }
}

TEST(OutputRecord, OneListGivesTheHeaderTheRowsAndTheObject) {
  const std::array<OutputField, 2> nested = {{
      {"x", FieldValue::Figure("5")},
      {"y", FieldValue()},
  }};
  // Two of the five fields are for JSON alone, which leaves three CSV columns. The field "due" has
  // no value but still holds its place, blank in the row and null in the object.
  const std::array<OutputField, 5> fields = {{
      {"name", FieldValue::Text("a,b")},
      {"inputs", FieldValue::Object(nested), FieldIn::JsonOnly},
      {"due", FieldValue()},
      {"differs", FieldValue::Boolean(true), FieldIn::JsonOnly},
      {"amount", FieldValue::Money(2.0)},
  }};
  struct Case {
    const char* what;
    // The five writers share this signature, so one loop can run them over the same list.
    void (*write)(std::string&, std::span<const OutputField>);
    std::string expected;
  };
  // An empty row still has the header's three columns, hence two commas. The members are the
  // object's text without its braces.
  const Case cases[] = {
      {"header", AppendCsvHeader, "name,due,amount"},
      {"row", AppendCsvRow, "\"a,b\",,2.00"},
      {"empty row", AppendCsvEmptyRow, ",,"},
      {"object", AppendJsonObject,
       "{\"name\":\"a,b\",\"inputs\":{\"x\":5,\"y\":null},\"due\":null,\"differs\":true,"
       "\"amount\":2.00}"},
      {"members", AppendJsonMembers,
       "\"name\":\"a,b\",\"inputs\":{\"x\":5,\"y\":null},\"due\":null,\"differs\":true,"
       "\"amount\":2.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Text already in the string must survive, since the writers add to the end and don't start
    // afresh.
    std::string out = "before;";
    c.write(out, fields);
    EXPECT_EQ(out, "before;" + c.expected);
  }

  // A JSON-only field first or last leaves no stray comma; a name that needs it is quoted.
  const std::array<OutputField, 3> edges = {{
      {"first", FieldValue::Integer(1), FieldIn::JsonOnly},
      {"a \"quoted\", name", FieldValue::Integer(2)},
      {"last", FieldValue::Integer(3), FieldIn::JsonOnly},
  }};
  std::string header, row, empty, object;
  AppendCsvHeader(header, edges);
  AppendCsvRow(row, edges);
  AppendCsvEmptyRow(empty, edges);
  AppendJsonObject(object, edges);
  EXPECT_EQ(header, "\"a \"\"quoted\"\", name\"");
  EXPECT_EQ(row, "2");
  // With a single CSV column there is nothing to separate, so an empty row is an empty string.
  EXPECT_EQ(empty, "");
  EXPECT_EQ(object, "{\"first\":1,\"a \\\"quoted\\\", name\":2,\"last\":3}");
  // A name read while the program runs (a batch's column) is quoted as it needs to be.
  const std::string read = "read \"name\"";
  const std::array<OutputField, 2> given = {{{FieldName::Given(read), FieldValue::Integer(4)},
                                             {FieldName::Given("plain"), FieldValue::Integer(5)}}};
  std::string readObject;
  AppendJsonObject(readObject, given);
  EXPECT_EQ(readObject, "{\"read \\\"name\\\"\":4,\"plain\":5}");

  // The same string serves all three calls: the header and the members must add nothing, so that
  // the object's braces stand alone at the end.
  std::string none;
  AppendCsvHeader(none, {});
  AppendJsonMembers(none, {});
  EXPECT_EQ(none, "");
  AppendJsonObject(none, {});
  EXPECT_EQ(none, "{}");
}

}  // namespace
}  // namespace qm

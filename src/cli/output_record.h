#pragma once

// One output record as a list of named values, from which its CSV header, its CSV row and its
// JSON object are all written.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "finance/calendar.h"

namespace qm {

struct OutputField;

// A field's value and how it is written.
//   kind      CSV                          JSON
//   nothing   empty                        null
//   money     -1234.50                     -1234.50
//   integer   42                           42
//   boolean   true / false                 true / false
//   text      as is, quoted when needed    a string, escaped
//   date      1992-02-29                   "1992-02-29"
//   figure    the typed text, as text      the typed text as a number ("12." is 12)
//   object    empty                        the fields' object
class FieldValue {
 public:
  constexpr FieldValue() : kind_(Kind::Nothing), value_{.integer = 0} {}

  // Two decimals without grouping, the cents the screen's pictures show.
  static constexpr FieldValue Money(double value) { return FieldValue(Kind::Money, value); }
  // A single-precision figure's cents, through its 7-digit text.
  static constexpr FieldValue Money(float value) { return FieldValue(Kind::SingleMoney, value); }
  static constexpr FieldValue Integer(int value) { return FieldValue(Kind::Integer, value); }
  static constexpr FieldValue Boolean(bool value) { return FieldValue(Kind::Boolean, value); }
  static constexpr FieldValue Date(const CalendarDate& date) {
    return FieldValue(Kind::Date, date);
  }
  // The text is not copied: it must outlive the value.
  static constexpr FieldValue Text(std::string_view text) { return FieldValue(Kind::Text, text); }
  static constexpr FieldValue Figure(std::string_view text) {
    return FieldValue(Kind::Figure, text);
  }
  // The fields are not copied: they must outlive the value.
  static constexpr FieldValue Object(std::span<const OutputField> fields) {
    return FieldValue(Kind::Object, fields);
  }

  void AppendCsv(std::string& out) const;
  void AppendJson(std::string& out) const;

 private:
  enum class Kind : uint8_t {
    Nothing,
    Money,
    SingleMoney,
    Integer,
    Boolean,
    Date,
    Text,
    Figure,
    Object,
  };
  // Trivial members only, so that a field list is a plain array of small values.
  union Value {
    double money;
    float singleMoney;
    int integer;
    bool boolean;
    CalendarDate date;
    struct {
      const char* data;
      size_t size;
    } text;
    struct {
      const OutputField* data;
      size_t size;
    } fields;
  };
  // Each writes its member in place, so that a list is built without copying half-set unions.
  constexpr FieldValue(Kind kind, double money) : kind_(kind), value_{.money = money} {}
  constexpr FieldValue(Kind kind, float money) : kind_(kind), value_{.singleMoney = money} {}
  constexpr FieldValue(Kind kind, int integer) : kind_(kind), value_{.integer = integer} {}
  constexpr FieldValue(Kind kind, bool boolean) : kind_(kind), value_{.boolean = boolean} {}
  constexpr FieldValue(Kind kind, const CalendarDate& date) : kind_(kind), value_{.date = date} {}
  constexpr FieldValue(Kind kind, std::string_view text)
      : kind_(kind), value_{.text = {text.data(), text.size()}} {}
  constexpr FieldValue(Kind kind, std::span<const OutputField> fields)
      : kind_(kind), value_{.fields = {fields.data(), fields.size()}} {}

  Kind kind_;
  Value value_;
};

// Where a field is written: a JSON-only field has no CSV column.
enum class FieldIn : uint8_t { CsvAndJson, JsonOnly };

struct OutputField {
  std::string_view name;
  FieldValue value;
  FieldIn in = FieldIn::CsvAndJson;
};

// The names of the CSV columns, comma-separated, without the line end.
void AppendCsvHeader(std::string& out, std::span<const OutputField> fields);
// The values of the CSV columns, comma-separated, without the line end.
void AppendCsvRow(std::string& out, std::span<const OutputField> fields);
// A row of the same columns with every value empty: only its commas.
void AppendCsvEmptyRow(std::string& out, std::span<const OutputField> fields);
// {"name":value,...} of every field.
void AppendJsonObject(std::string& out, std::span<const OutputField> fields);
// The object's members without its braces, for an object that goes on.
void AppendJsonMembers(std::string& out, std::span<const OutputField> fields);

}  // namespace qm

// The command line's output records (summary, schedule row, payoff row, depreciation row, grid
// cell, extras) as lists of named values, written as CSV and JSON from one description.
#pragma once

// One output record as a list of named values, from which its CSV header, its CSV row and its
// JSON object are all written.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/command_options.h"
#include "cli/exported_schedule.h"
#include "finance/calendar.h"
#include "finance/extra_payments.h"
#include "finance/loan_solution.h"

namespace qm {

struct OutputField;

// A field's value and how it is written.
//   kind      CSV                          JSON
//   nothing   empty                        null
//   money     -1234.50                     -1234.50
//   cents     -1234.50                     -1234.50
//   exact     0.009999999776482582         0.009999999776482582
//   integer   42                           42
//   boolean   true / false                 true / false
//   text      as is, quoted when needed    a string, escaped
//   date      1992-02-29                   "1992-02-29"
//   figure    the number given, as text    the number given ("12." is 12)
//   object    empty                        the fields' object
class FieldValue {
 public:
  constexpr FieldValue() : kind_(Kind::Nothing), value_{.integer = 0} {}

  // Two decimals without grouping, the cents the screen's pictures show.
  static constexpr FieldValue Money(double value) { return FieldValue(Kind::Money, value); }
  // A single-precision figure's cents, through its 7-digit text.
  static constexpr FieldValue Money(float value) { return FieldValue(Kind::SingleMoney, value); }
  // Whole cents, written straight from the integer.
  static constexpr FieldValue Cents(int64_t cents) { return FieldValue(Kind::Cents, cents); }
  // A double to full precision: the shortest text that reads back as the same value.
  static constexpr FieldValue Exact(double value) { return FieldValue(Kind::Exact, value); }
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

  // An object's fields, none for any other value.
  constexpr bool IsObject() const { return kind_ == Kind::Object; }
  std::span<const OutputField> ObjectFields() const;

  void AppendCsv(std::string& out) const;
  void AppendJson(std::string& out) const;
  // The same written at a place with room for kLongestValueText bytes, returning the end of what
  // was written; nullptr for a value whose text has no such bound (a text, a figure, an object,
  // money written through its text), which the Append forms write.
  static constexpr size_t kLongestValueText = 48;
  char* WriteCsv(char* at) const;
  char* WriteJson(char* at) const;

 private:
  enum class Kind : uint8_t {
    Nothing,
    Money,
    SingleMoney,
    Cents,
    Exact,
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
    int64_t cents;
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
  constexpr FieldValue(Kind kind, int64_t cents) : kind_(kind), value_{.cents = cents} {}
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

// Whether a name's JSON string is the name between quotes: printable ASCII without a quote or a
// backslash.
constexpr bool PlainJsonText(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') return false;
  }
  return true;
}

// A field's name, with whether JSON writes it as it is: found when the program is compiled for a
// name written in it, and once by Given for a name read (a batch's column).
class FieldName {
 public:
  constexpr FieldName() = default;
  consteval FieldName(const char* name) : FieldName(std::string_view(name), 0) {}
  consteval FieldName(std::string_view name) : FieldName(name, 0) {}
  static constexpr FieldName Given(std::string_view name) { return FieldName(name, 0); }

  constexpr std::string_view Text() const { return text_; }
  constexpr operator std::string_view() const { return text_; }
  constexpr bool Plain() const { return plain_; }
  friend constexpr bool operator==(const FieldName& name, std::string_view text) {
    return name.text_ == text;
  }

 private:
  constexpr FieldName(std::string_view name, int)
      : text_(name), plain_(name.size() < 64 && PlainJsonText(name)) {}

  std::string_view text_;
  bool plain_ = true;
};

// Where a field is written: a JSON-only field has no CSV column.
enum class FieldIn : uint8_t { CsvAndJson, JsonOnly };

struct OutputField {
  FieldName name;
  FieldValue value;
  FieldIn in = FieldIn::CsvAndJson;
};

// The line end of CSV, as RFC 4180 has it.
inline constexpr std::string_view kCsvLineEnd = "\r\n";

// The names of the CSV columns, comma-separated, without the line end.
void AppendCsvHeader(std::string& out, std::span<const OutputField> fields);
// The values of the CSV columns, comma-separated, without the line end.
void AppendCsvRow(std::string& out, std::span<const OutputField> fields);
// The values of several lists of fields as one CSV row, each list's columns after the one's
// before, then end (the line end) appended: built in one piece.
void AppendCsvLine(std::string& out, std::span<const std::span<const OutputField>> lists,
                   std::string_view end);
// A row of the same columns with every value empty: only its commas.
void AppendCsvEmptyRow(std::string& out, std::span<const OutputField> fields);
// {"name":value,...} of every field.
void AppendJsonObject(std::string& out, std::span<const OutputField> fields);
// The object's members without its braces, for an object that goes on.
void AppendJsonMembers(std::string& out, std::span<const OutputField> fields);
// before, then the members of several lists of fields, the lists' comma-separated: built in one
// piece.
void AppendJsonMemberLists(std::string& out, std::string_view before,
                           std::span<const std::span<const OutputField>> lists);

// The records of the commands, each one list of fields.

// The loan figures of the options as typed, nothing for one not given: a loan's JSON inputs.
// The values point into the options' texts.
std::array<OutputField, 7> InputFields(const CommandOptions& options);
// A solved loan's summary: the rate shown beside the rate per period the schedule runs at, to
// full precision; in JSON also the inputs it was solved from (the fields of InputFields, which
// must outlive the list).
std::array<OutputField, 18> SummaryFields(const SolvedLoan& loan,
                                          std::span<const OutputField> inputs = {});
// A dated loan's fields beside its first payment's date: the loan date, how its odd days are
// dealt with, what payment 1 comes to and the interest prepaid at the loan date; nothing for a
// loan without a loan date.
std::array<OutputField, 4> LoanDateFields(const SolvedLoan& loan);
// One row of a schedule as exported; the due date is a monthly or a dated loan's only.
std::array<OutputField, 6> ScheduleRowFields(const ExportedRow& row,
                                             const std::optional<CalendarDate>& dueDate);
// A payoff table's start: the payment number asked and the schedule row whose balance the days
// start from.
std::array<OutputField, 3> PayoffFields(int start, int balanceRow, double startingBalance);
// The payoff amount on day d (from 1).
std::array<OutputField, 2> PayoffRowFields(int day, float amount);
// A depreciation's figures, before its schedule.
std::array<OutputField, 5> DepreciationFields(Frequency frequency, double price, int life,
                                              double scrap, double straightLinePerPeriod);
// Period i of a depreciation schedule (from 1).
std::array<OutputField, 3> DepreciationRowFields(int period, double straightLine,
                                                 double sumOfDigits);
// A comparison's figures, before its cells: the entered amount, the middle column's amount
// financed, the rate, the payments and the balloon.
std::array<OutputField, 6> ComparisonFields(Frequency frequency, double amount,
                                            double amountFinanced, float rate, int paymentCount,
                                            double balloon);
// One cell of the comparison grid: the payment of an amount financed at a rate.
std::array<OutputField, 3> GridCellFields(float rate, double amount, double payment);

// What the extras do to a loan, beside its own summary: the payments, the interest paid and
// saved, the last payment's date.
std::array<OutputField, 4> ExtrasSummaryFields(const LoanWithExtras& paid);
// Payment `number` of a schedule with extras: what is paid, its extra part and the rest.
std::array<OutputField, 7> ExtraScheduleRowFields(int number, const ExtraPaymentRow& row,
                                                  const std::optional<CalendarDate>& dueDate);

// The runs of payments of a loan whose terms change, as one CSV column: each run's payments,
// rate and payment, "1-60 at 6.50%: 1083.33 interest only; 61-359 at 6.50%: 1350.41" (runs of
// no payment left out); empty for any other loan.
std::string StepsText(const SolvedLoan& loan);
// The column of that text, which must outlive the list; nothing for an empty one.
std::array<OutputField, 1> StepsFields(std::string_view text);
// One run as a JSON object of the "steps" array: its first payment, count, rate and payment.
std::array<OutputField, 5> SegmentFields(const TermsSegment& segment);
}  // namespace qm

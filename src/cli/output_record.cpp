/*
 * Turns lists of named values into CSV text and JSON members, and builds those lists for loans,
 * schedules, payoffs, depreciations and comparisons. The functions at the end pick each column's
 * name, its order and the kind its value is written as. The Append functions for rows gather a
 * line in a RowText buffer: a value's Write form is tried in place first, and when it returns
 * nullptr the matching Append form writes to the output string instead. Values hold pointers to
 * texts and nested lists, so what they point to must live until the record is written. The output
 * string is complete only once the RowText is destroyed.
 */
#include "cli/output_record.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "calendar/dates.h"
#include "cli/command_output.h"

namespace qm {

namespace {

// A date within the years a date has, as YYYY-MM-DD; nullptr for any other.
char* WriteIsoDate(char* at, const CalendarDate& date) {
  // These are limits of width, not of the calendar: a month of 13 or a day of 0 still passes and
  // is written as it stands. A negative part would give characters below '0', and a part of three
  // digits would lose its first one.
  if (date.year < 0 || date.year > kLastYear || date.month < 0 || date.month > 99 || date.day < 0 ||
      date.day > 99) {
    return nullptr;
  }
  // Keeps only the last decimal digit, so the quotients below need no reduction first: for 1992,
  // year / 100 is 19 and gives '9', and year / 10 is 199 and gives '9'.
  const auto digit = [](int value) { return static_cast<char>('0' + value % 10); };
  const char text[10] = {digit(date.year / 1000),
                         digit(date.year / 100),
                         digit(date.year / 10),
                         digit(date.year),
                         '-',
                         digit(date.month / 10),
                         digit(date.month),
                         '-',
                         digit(date.day / 10),
                         digit(date.day)};
  return std::copy_n(text, sizeof text, at);
}

// Appends any date at all: the ten-character form when WriteIsoDate accepts it, and the longer
// printf form otherwise, so this one has no failure to report.
void AppendIsoDate(std::string& out, const CalendarDate& date) {
  char text[10];
  if (char* end = WriteIsoDate(text, date)) {
    out.append(text, end);
    return;
  }
  // Three ints of at most 11 characters each, two dashes and the terminator come to 36 bytes, so
  // the text is never cut short.
  char wide[48];
  const int length =
      std::snprintf(wide, sizeof wide, "%04d-%02d-%02d", date.year, date.month, date.day);
  // snprintf returns a negative number on an error; taken as 0, it appends nothing instead of
  // becoming a huge size.
  out.append(wide, static_cast<size_t>(std::max(0, length)));
}

// The one test of what has a CSV column. The header, the rows and the empty row all use it, which
// keeps their columns lined up.
bool InCsv(const OutputField& field) {
  return field.in == FieldIn::CsvAndJson;
}

// Whether a CSV field of text is the text itself: printable ASCII without a comma or a quote,
// neither beginning nor ending with a blank.
bool PlainCsvText(std::string_view text) {
  // The empty text is let through before front() and back() are called, since both need at least
  // one character.
  return (text.empty() || (text.front() != ' ' && text.back() != ' ')) &&
         std::all_of(text.begin(), text.end(), [](char c) {
           // Where char is signed, a byte of 0x80 or more is negative; as unsigned it fails the
           // upper bound. Line breaks and tabs fail the lower one, so they are left to
           // AppendCsvField.
           const auto byte = static_cast<unsigned char>(c);
           return byte >= 0x20 && byte < 0x7F && c != ',' && c != '"';
         });
}

// A text copied to at in pieces of fixed sizes, the last overlapping the one before, which the
// compiler writes as moves rather than a call (a call costs more than a name's bytes); the end of
// the copy.
char* CopyShort(char* at, std::string_view text) {
  const size_t size = text.size();
  const char* from = text.data();
  if (size >= 16) {
    // Stops before the last full block, which the copy below makes from the end. For 40 bytes the
    // loop copies 0-15 and 16-31, then the tail copies 24-39; for exactly 16 the loop does not
    // run. No byte outside the text is read or written.
    for (size_t done = 0; done + 16 < size; done += 16) std::memcpy(at + done, from + done, 16);
    std::memcpy(at + size - 16, from + size - 16, 16);
  } else if (size >= 8) {
    std::memcpy(at, from, 8);
    // For 11 bytes the two copies cover 0-7 and 3-10; the shared bytes are written twice with the
    // same values.
    std::memcpy(at + size - 8, from + size - 8, 8);
  } else if (size >= 4) {
    std::memcpy(at, from, 4);
    std::memcpy(at + size - 4, from + size - 4, 4);
  } else {
    // An empty view may hold a null pointer, and this loop then touches nothing.
    for (size_t i = 0; i < size; ++i) at[i] = from[i];
  }
  return at + size;
}

// A row's text built in place and appended to out in one piece, values of unbounded text
// appended as they come.
class RowText {
 public:
  explicit RowText(std::string& out) : out_(out) {}
  ~RowText() { Flush(); }
  RowText(const RowText&) = delete;
  RowText& operator=(const RowText&) = delete;

  // Room for size bytes at the returned place; Used(end) takes what was written up to end.
  char* Room(size_t size) {
    // A flush makes room only for sizes up to that of text_, so no caller may ask for more than
    // 512 bytes. The place returned is good until the next flush; asking for it commits nothing,
    // and without a call of Used the next Room returns the same place or an earlier one.
    if (used_ + size > sizeof text_) Flush();
    return text_ + used_;
  }
  // Sets the length from the end pointer rather than adding to it, so end must come from writing
  // at the place Room last returned.
  void Used(const char* end) { used_ = static_cast<size_t>(end - text_); }
  void Put(char c) { *Room(1) = c, ++used_; }
  void Put(std::string_view text) {
    // Beyond 256 bytes the text goes straight to out, after what was built before it. This also
    // keeps the request to Room below within the buffer.
    if (text.size() > sizeof text_ / 2) {
      Out().append(text);
      return;
    }
    Used(CopyShort(Room(text.size()), text));
  }
  // out, with what was built so far appended, for a value appended by its own writer.
  std::string& Out() {
    // The flush must come first, or the value appended by the caller would land before the text
    // that precedes it.
    Flush();
    return out_;
  }

 private:
  void Flush() {
    out_.append(text_, used_);
    used_ = 0;
  }
  std::string& out_;
  char text_[512];
  size_t used_ = 0;
};

void PutJsonName(RowText& row, const FieldName& name) {
  // A plain name is shorter than 64 bytes, so it fits the buffer with its two quotes. Any other
  // name is escaped, with no bound on its length, straight into out.
  if (name.Plain()) {
    char* at = row.Room(name.Text().size() + 2);
    *at++ = '"';
    at = CopyShort(at, name.Text());
    *at++ = '"';
    row.Used(at);
  } else {
    AppendJsonString(row.Out(), name);
  }
}

void PutCsv(RowText& row, const FieldValue& value) {
  // Whatever a failed WriteCsv left at this place is dropped, because Used is not called for it;
  // AppendCsv then writes the value from its start.
  char* const at = row.Room(FieldValue::kLongestValueText);
  if (char* end = value.WriteCsv(at)) {
    row.Used(end);
  } else {
    value.AppendCsv(row.Out());
  }
}

// Declared ahead because PutJson and PutJsonMembers call each other for nested objects.
void PutJsonMembers(RowText& row, std::span<const OutputField> fields);

void PutJson(RowText& row, const FieldValue& value) {
  if (value.IsObject()) {
    // An object's members go on in the same row's text.
    row.Put('{');
    PutJsonMembers(row, value.ObjectFields());
    row.Put('}');
    return;
  }
  char* const at = row.Room(FieldValue::kLongestValueText);
  if (char* end = value.WriteJson(at)) {
    row.Used(end);
  } else {
    value.AppendJson(row.Out());
  }
}

void PutJsonMembers(RowText& row, std::span<const OutputField> fields) {
  bool first = true;
  for (const OutputField& field : fields) {
    const std::string_view name = field.name.Text();
    // The short way, for names and values of bounded length: at most 63 bytes of name, 4 for the
    // comma, two quotes and colon, and 48 of value make 115, well within the buffer. Objects and
    // names that need escaping take the piecewise way below.
    if (field.name.Plain() && !field.value.IsObject()) {
      // The comma, the quoted name, the colon and a value of bounded text, in the room taken
      // once.
      char* at = row.Room(name.size() + 4 + FieldValue::kLongestValueText);
      if (!first) *at++ = ',';
      first = false;
      *at++ = '"';
      at = CopyShort(at, name);
      *at++ = '"';
      *at++ = ':';
      if (char* end = field.value.WriteJson(at)) {
        row.Used(end);
      } else {
        // Commits the comma, name and colon but not the value's failed attempt. It has to come
        // before Out(), which flushes only what was committed.
        row.Used(at);
        field.value.AppendJson(row.Out());
      }
      continue;
    }
    if (!first) row.Put(',');
    first = false;
    PutJsonName(row, field.name);
    row.Put(':');
    PutJson(row, field.value);
  }
}

}  // namespace

std::span<const OutputField> FieldValue::ObjectFields() const {
  // The union holds a field list only for this kind; for any other kind, reading it would be
  // reading a different member.
  if (kind_ != Kind::Object) return {};
  return {value_.fields.data, value_.fields.size};
}

char* FieldValue::WriteCsv(char* at) const {
  switch (kind_) {
    case Kind::Nothing:
      // Returning the start means an empty text was written, which is a success; only nullptr
      // sends the caller to AppendCsv.
      return at;
    case Kind::Money:
      return WriteMoney(at, value_.money);
    case Kind::SingleMoney:
      return WriteMoney(at, value_.singleMoney);
    case Kind::Cents:
      return WriteCents(at, value_.cents);
    case Kind::Exact:
      return WriteExactNumber(at, value_.money);
    case Kind::Integer:
      return WriteInteger(at, value_.integer);
    case Kind::Boolean:
      return value_.boolean ? std::copy_n("true", 4, at) : std::copy_n("false", 5, at);
    case Kind::Date:
      return WriteIsoDate(at, value_.date);
    case Kind::Text:
    case Kind::Figure: {
      const std::string_view text(value_.text.data, value_.text.size);
      // A text that needs quoting can grow, so only a plain one within the room is copied here;
      // AppendCsvField deals with the others.
      if (text.size() > kLongestValueText || !PlainCsvText(text)) return nullptr;
      return CopyShort(at, text);
    }
    case Kind::Object:
      break;
  }
  return nullptr;
}

char* FieldValue::WriteJson(char* at) const {
  switch (kind_) {
    case Kind::Nothing:
      return std::copy_n("null", 4, at);
    case Kind::Date: {
      *at = '"';
      char* end = WriteIsoDate(at + 1, value_.date);
      // The opening quote is already written by now, but the caller drops it with the rest and
      // AppendJson starts over.
      if (end == nullptr) return nullptr;
      *end = '"';
      return end + 1;
    }
    case Kind::Text: {
      const std::string_view text(value_.text.data, value_.text.size);
      // Two bytes are kept back for the quotes, so the longest text written here has 46 bytes.
      if (text.size() > kLongestValueText - 2 || !PlainJsonText(text)) return nullptr;
      *at = '"';
      char* end = CopyShort(at + 1, text);
      *end = '"';
      return end + 1;
    }
    case Kind::Figure: {
      const std::string_view text(value_.text.data, value_.text.size);
      if (text.size() >= kLongestValueText) return nullptr;
      return WriteJsonNumber(at, text);
    }
    case Kind::Object:
      return nullptr;
    case Kind::Money:
    case Kind::SingleMoney:
    case Kind::Cents:
    case Kind::Exact:
    case Kind::Integer:
    case Kind::Boolean:
      return WriteCsv(at);  // a number or a literal, the same in both
  }
  return nullptr;
}

// Writes every kind without a bound on length, including those WriteCsv refuses. Nothing and
// objects append no text, but their column remains, since the separating comma comes from the
// caller.
void FieldValue::AppendCsv(std::string& out) const {
  switch (kind_) {
    case Kind::Nothing:
    case Kind::Object:
      return;
    case Kind::Money:
      AppendMoney(out, value_.money);
      return;
    case Kind::SingleMoney:
      AppendMoney(out, value_.singleMoney);
      return;
    case Kind::Cents:
      AppendCents(out, value_.cents);
      return;
    case Kind::Exact:
      AppendExactNumber(out, value_.money);
      return;
    case Kind::Integer:
      AppendInteger(out, value_.integer);
      return;
    case Kind::Boolean:
      out += value_.boolean ? "true" : "false";
      return;
    case Kind::Date:
      AppendIsoDate(out, value_.date);
      return;
    case Kind::Text:
    case Kind::Figure:
      AppendCsvField(out, std::string_view(value_.text.data, value_.text.size));
      return;
  }
}

void FieldValue::AppendJson(std::string& out) const {
  switch (kind_) {
    case Kind::Nothing:
      out += "null";
      return;
    case Kind::Date:
      out += '"';
      AppendIsoDate(out, value_.date);
      out += '"';
      return;
    case Kind::Text:
      AppendJsonString(out, std::string_view(value_.text.data, value_.text.size));
      return;
    case Kind::Figure:
      out += JsonNumberOf(std::string_view(value_.text.data, value_.text.size));
      return;
    case Kind::Object:
      // Reached when an object value is appended on its own. Within a row, PutJson writes the
      // members into the row's buffer instead, without a second RowText.
      AppendJsonObject(out, std::span(value_.fields.data, value_.fields.size));
      return;
    case Kind::Money:
    case Kind::SingleMoney:
    case Kind::Cents:
    case Kind::Exact:
    case Kind::Integer:
    case Kind::Boolean:
      AppendCsv(out);  // a number or a literal, the same in both
      return;
  }
}

void AppendCsvHeader(std::string& out, std::span<const OutputField> fields) {
  bool first = true;
  for (const OutputField& field : fields) {
    if (!InCsv(field)) continue;
    // The flag is cleared only by a field that is written, so a JSON-only field at the front
    // leaves no leading comma.
    if (!first) out += ',';
    first = false;
    AppendCsvField(out, field.name);
  }
}

void AppendCsvRow(std::string& out, std::span<const OutputField> fields) {
  RowText row(out);
  bool first = true;
  for (const OutputField& field : fields) {
    if (!InCsv(field)) continue;
    if (!first) row.Put(',');
    first = false;
    PutCsv(row, field.value);
  }
}

void AppendCsvLine(std::string& out, std::span<const std::span<const OutputField>> lists,
                   std::string_view end) {
  RowText row(out);
  bool firstList = true;
  for (const std::span<const OutputField> fields : lists) {
    // The comma between lists is written whatever the lists hold, so a list without CSV fields
    // still takes up one empty column. The inner flag starts afresh for each list, because its
    // first field already has this comma before it.
    if (!firstList) row.Put(',');
    firstList = false;
    bool first = true;
    for (const OutputField& field : fields) {
      if (!InCsv(field)) continue;
      // The comma and a value of bounded text in the room taken once.
      char* at = row.Room(1 + FieldValue::kLongestValueText);
      if (!first) *at++ = ',';
      first = false;
      if (char* written = field.value.WriteCsv(at)) {
        row.Used(written);
      } else {
        // Keeps the comma written above, so that it reaches out before the value does.
        row.Used(at);
        field.value.AppendCsv(row.Out());
      }
    }
  }
  row.Put(end);
}

// Gives one comma fewer than there are columns: the six fields of a schedule row make five commas,
// and a single column makes none.
void AppendCsvEmptyRow(std::string& out, std::span<const OutputField> fields) {
  bool first = true;
  for (const OutputField& field : fields) {
    if (!InCsv(field)) continue;
    if (!first) out += ',';
    first = false;
  }
}

void AppendJsonObject(std::string& out, std::span<const OutputField> fields) {
  out += '{';
  AppendJsonMembers(out, fields);
  out += '}';
}

void AppendJsonMembers(std::string& out, std::span<const OutputField> fields) {
  RowText row(out);
  PutJsonMembers(row, fields);
}

void AppendJsonMemberLists(std::string& out, std::string_view before,
                           std::span<const std::span<const OutputField>> lists) {
  RowText row(out);
  row.Put(before);
  bool first = true;
  for (const std::span<const OutputField> fields : lists) {
    // Separates the lists without looking into them, so each list needs at least one field, or two
    // commas would meet in the JSON.
    if (!first) row.Put(',');
    first = false;
    PutJsonMembers(row, fields);
  }
}

namespace {

// The names are string literals, so the FieldValue that points to them stays valid for the whole
// run.
std::string_view SolvedName(SolvedFigure figure) {
  switch (figure) {
    case SolvedFigure::Payment:
      return "payment";
    case SolvedFigure::Amount:
      return "amount";
    case SolvedFigure::Rate:
      return "rate";
    case SolvedFigure::Term:
      return "term";
  }
  return "";
}

}  // namespace

std::array<OutputField, 7> InputFields(const CommandOptions& options) {
  std::array<OutputField, 7> fields;
  // Adding or removing a loan figure option stops the build here until the array size, and with it
  // the record, is changed to match.
  static_assert(std::size(kLoanFigureOptions) == fields.size());
  // Built once at compile time through Given, as the names come from a table rather than from
  // literals in place, which the consteval constructors take.
  static constexpr std::array<FieldName, 7> kNames = [] {
    std::array<FieldName, 7> names;
    for (size_t i = 0; i < names.size(); ++i)
      names[i] = FieldName::Given(kLoanFigureOptions[i].name);
    return names;
  }();
  for (size_t i = 0; i < fields.size(); ++i) {
    // The member pointer in the table picks the option's field, so names and values follow the
    // same order. The reference avoids a copy, which would leave the Figure pointing to a text
    // that ends with the loop step.
    const std::optional<GivenFigure>& given = options.*kLoanFigureOptions[i].member;
    fields[i] = {kNames[i], given ? FieldValue::Figure(given->number) : FieldValue()};
  }
  return fields;
}

std::array<OutputField, 18> SummaryFields(const SolvedLoan& loan,
                                          std::span<const OutputField> inputs) {
  const LoanSummaryFigures& s = loan.summary;
  // The last payment goes under final_payment or balloon_payment, whichever applies, and the other
  // is left as nothing. Both names are present either way, so the CSV columns do not depend on the
  // loan; only inputs has no column there.
  const FieldValue last = FieldValue::Money(s.lastPayment);
  return {{
      {"frequency", FieldValue::Text(FrequencyOptionName(loan.frequency))},
      {"inputs", FieldValue::Object(inputs), FieldIn::JsonOnly},
      {"solved", FieldValue::Text(SolvedName(loan.solved))},
      {"net_amount", FieldValue::Money(loan.netAmount)},
      {"loan_fees", FieldValue::Money(loan.loanFees)},
      {"amount_financed", FieldValue::Money(loan.amountFinanced)},
      {"rate", FieldValue::Money(loan.annualRatePercent)},
      {"periodic_rate", FieldValue::Exact(loan.periodicRateFraction)},
      {"finance_charges", FieldValue::Money(s.financeCharges)},
      {"total_of_payments", FieldValue::Money(s.totalOfPayments)},
      {"apr", FieldValue::Money(s.aprPercent)},
      {"apr_over", FieldValue::Boolean(s.aprOver)},
      {"payment_count", FieldValue::Integer(loan.paymentCount)},
      {"payment", FieldValue::Money(loan.payment)},
      {"actual_payment_differs", FieldValue::Boolean(loan.actualPaymentDiffers)},
      {"equal_payments", FieldValue::Integer(s.equalPayments)},
      {"final_payment", s.balloon ? FieldValue() : last},
      {"balloon_payment", s.balloon ? last : FieldValue()},
  }};
}

std::array<OutputField, 4> LoanDateFields(const SolvedLoan& loan) {
  // Payment 1 is exported below, so the loan needs a first payment and a schedule of at least two
  // rows as well as a loan date. Otherwise the same four names are returned in the same order with
  // nothing as values, which keeps the columns alike for all loans.
  if (!loan.oddFirstPeriod || loan.paymentCount < 1 || loan.schedule.rows.size() < 2) {
    return {{{"loan_date", FieldValue()},
             {"odd_days", FieldValue()},
             {"first_payment_amount", FieldValue()},
             {"prepaid_interest", FieldValue()}}};
  }
  const OddFirstPeriod& period = *loan.oddFirstPeriod;
  return {{
      {"loan_date", FieldValue::Date(period.loanDate)},
      {"odd_days", FieldValue::Text(OddDaysName(period.oddDays))},
      {"first_payment_amount", FieldValue::Cents(ExportedRowOf(loan, 1).payment)},
      {"prepaid_interest", FieldValue::Money(period.prepaidInterest)},
  }};
}

std::array<OutputField, 6> ScheduleRowFields(const ExportedRow& row,
                                             const std::optional<CalendarDate>& dueDate) {
  // A missing due date gives an empty CSV column and a JSON null, not a shorter record.
  return {{
      {"number", FieldValue::Integer(row.number)},
      {"due_date", dueDate ? FieldValue::Date(*dueDate) : FieldValue()},
      {"payment", FieldValue::Cents(row.payment)},
      {"principal", FieldValue::Cents(row.principal)},
      {"interest", FieldValue::Cents(row.interest)},
      {"balance", FieldValue::Cents(row.balance)},
  }};
}

std::array<OutputField, 3> PayoffFields(int start, int balanceRow, double startingBalance) {
  return {{
      {"start", FieldValue::Integer(start)},
      {"balance_after_payment", FieldValue::Integer(balanceRow)},
      {"starting_balance", FieldValue::Money(startingBalance)},
  }};
}

std::array<OutputField, 2> PayoffRowFields(int day, float amount) {
  // The float argument selects the single-precision form of Money. Widening it to double on the
  // way would change which text its cents are taken from.
  return {{
      {"day", FieldValue::Integer(day)},
      {"payoff_amount", FieldValue::Money(amount)},
  }};
}

std::array<OutputField, 5> DepreciationFields(Frequency frequency, double price, int life,
                                              double scrap, double straightLinePerPeriod) {
  return {{
      {"frequency", FieldValue::Text(FrequencyOptionName(frequency))},
      {"price", FieldValue::Money(price)},
      {"life", FieldValue::Integer(life)},
      {"scrap", FieldValue::Money(scrap)},
      {"straight_line_per_period", FieldValue::Money(straightLinePerPeriod)},
  }};
}

std::array<OutputField, 3> DepreciationRowFields(int period, double straightLine,
                                                 double sumOfDigits) {
  return {{
      {"period", FieldValue::Integer(period)},
      {"straight_line", FieldValue::Money(straightLine)},
      {"sum_of_digits", FieldValue::Money(sumOfDigits)},
  }};
}

std::array<OutputField, 6> ComparisonFields(Frequency frequency, double amount,
                                            double amountFinanced, float rate, int paymentCount,
                                            double balloon) {
  // The rate is a float and the amounts are doubles, so the two forms of Money are both used
  // within this one record.
  return {{
      {"frequency", FieldValue::Text(FrequencyOptionName(frequency))},
      {"amount", FieldValue::Money(amount)},
      {"amount_financed", FieldValue::Money(amountFinanced)},
      {"rate", FieldValue::Money(rate)},
      {"payment_count", FieldValue::Integer(paymentCount)},
      {"balloon_payment", FieldValue::Money(balloon)},
  }};
}

std::array<OutputField, 3> GridCellFields(float rate, double amount, double payment) {
  return {{
      {"rate", FieldValue::Money(rate)},
      {"amount", FieldValue::Money(amount)},
      {"payment", FieldValue::Money(payment)},
  }};
}

// What the extras do to the loan, beside its own summary.
std::array<OutputField, 4> ExtrasSummaryFields(const LoanWithExtras& paid) {
  return {{
      {"payments_with_extras", FieldValue::Integer(paid.paymentCount)},
      {"interest_with_extras", FieldValue::Money(paid.interestPaid)},
      {"interest_saved", FieldValue::Money(paid.interestSaved)},
      {"last_payment_date",
       paid.lastPaymentDate ? FieldValue::Date(*paid.lastPaymentDate) : FieldValue()},
  }};
}

// Payment `number` of a schedule with extras: what is paid, its extra part and the rest.
std::array<OutputField, 7> ExtraScheduleRowFields(int number, const ExtraPaymentRow& row,
                                                  const std::optional<CalendarDate>& dueDate) {
  // Amounts go through Money here, whereas ScheduleRowFields writes its own from whole cents.
  return {{
      {"number", FieldValue::Integer(number)},
      {"due_date", dueDate ? FieldValue::Date(*dueDate) : FieldValue()},
      {"payment", FieldValue::Money(row.payment)},
      {"extra", FieldValue::Money(row.extra)},
      {"principal", FieldValue::Money(row.principal)},
      {"interest", FieldValue::Money(row.interest)},
      {"balance", FieldValue::Money(row.balance)},
  }};
}

std::string StepsText(const SolvedLoan& loan) {
  std::string text;
  for (const TermsSegment& segment : loan.segments) {
    // Skipped before the separator is added, so a run of no payments leaves no stray "; " behind.
    if (segment.count == 0) continue;
    if (!text.empty()) text += "; ";
    AppendInteger(text, segment.firstPayment);
    // A run of one payment shows its number alone. For longer runs the last number is inclusive,
    // hence the minus 1: a run from 61 of 299 payments ends at 61 + 299 - 1 = 359.
    if (segment.count > 1) {
      text += '-';
      AppendInteger(text, segment.firstPayment + segment.count - 1);
    }
    text += " at ";
    AppendMoney(text, segment.annualRatePercent);
    text += "%: ";
    AppendMoney(text, segment.payment);
    if (segment.interestOnly) text += " interest only";
  }
  return text;
}

std::array<OutputField, 1> StepsFields(std::string_view text) {
  // Nothing rather than an empty text: CSV shows the same empty column for both, but JSON gets
  // null instead of "".
  return {{{"steps", text.empty() ? FieldValue() : FieldValue::Text(text)}}};
}

// Gives the count rather than the last payment's number, and writes a run of no payments like any
// other; leaving such runs out, as StepsText does, is up to the caller.
std::array<OutputField, 5> SegmentFields(const TermsSegment& segment) {
  return {{
      {"from_payment", FieldValue::Integer(segment.firstPayment)},
      {"count", FieldValue::Integer(segment.count)},
      {"rate", FieldValue::Money(segment.annualRatePercent)},
      {"payment", FieldValue::Money(segment.payment)},
      {"interest_only", FieldValue::Boolean(segment.interestOnly)},
  }};
}

}  // namespace qm

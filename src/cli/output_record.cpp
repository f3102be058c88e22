#include "cli/output_record.h"

#include <cstdio>

#include "cli/command_output.h"

namespace qm {

namespace {

void AppendInteger(std::string& out, int value) {
  char digits[16];
  const int length = std::snprintf(digits, sizeof digits, "%d", value);
  out.append(digits, static_cast<size_t>(length));
}

void AppendIsoDate(std::string& out, const CalendarDate& date) {
  char text[32];
  const int length =
      std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  out.append(text, static_cast<size_t>(length));
}

bool InCsv(const OutputField& field) {
  return field.in == FieldIn::CsvAndJson;
}

}  // namespace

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
      AppendJsonObject(out, std::span(value_.fields.data, value_.fields.size));
      return;
    case Kind::Money:
    case Kind::SingleMoney:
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
    if (!first) out += ',';
    first = false;
    AppendCsvField(out, field.name);
  }
}

void AppendCsvRow(std::string& out, std::span<const OutputField> fields) {
  bool first = true;
  for (const OutputField& field : fields) {
    if (!InCsv(field)) continue;
    if (!first) out += ',';
    first = false;
    field.value.AppendCsv(out);
  }
}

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
  bool first = true;
  for (const OutputField& field : fields) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, field.name);
    out += ':';
    field.value.AppendJson(out);
  }
}

}  // namespace qm

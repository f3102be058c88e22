#include "cli/command_output.h"

#include <algorithm>

#include "format/number_text.h"
#include "format/picture.h"

namespace qm {

namespace {

constexpr std::string_view kMoneyPicture = "#.##";

void AppendRendered(std::string& out, const std::string& numberText) {
  bool valid = false;
  const std::string shown = RenderPictureUncut(numberText, kMoneyPicture, valid);
  const size_t first = shown.find_first_not_of(' ');
  if (first == std::string::npos) return;
  // The picture leaves out the 0 before the point of an amount below 1.
  if (shown[first] == '.') {
    out += '0';
  } else if (shown[first] == '-' && first + 1 < shown.size() && shown[first + 1] == '.') {
    out += "-0";
    out.append(shown, first + 1);
    return;
  }
  out.append(shown, first);
}

}  // namespace

void AppendMoney(std::string& out, double value) {
  AppendRendered(out, NumberText(value));
}

void AppendMoney(std::string& out, float value) {
  AppendRendered(out, NumberText(value));
}

std::string MoneyText(double value) {
  std::string out;
  AppendMoney(out, value);
  return out;
}

std::string MoneyText(float value) {
  std::string out;
  AppendMoney(out, value);
  return out;
}

void AppendCsvField(std::string& out, std::string_view field) {
  // One pass over the field: find_first_of would search the four bytes for each of its bytes.
  const bool quoted = std::ranges::any_of(
      field, [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
  if (!quoted) {
    out.append(field);
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

std::string JsonNumberOf(std::string_view figureText) {
  std::string out;
  std::string_view text = figureText;
  if (!text.empty() && text.front() == '-') {
    out += '-';
    text.remove_prefix(1);
  }
  const size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
  while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
  out.append(whole.empty() ? "0" : whole);
  if (!fraction.empty()) out.append(".").append(fraction);
  if (out == "-0" || (out.starts_with("-") && out.find_first_not_of("-0.") == std::string::npos)) {
    out.erase(0, 1);
  }
  return out;
}

bool CsvReader::Next(std::vector<std::string>& fields, std::string& error) {
  fields.clear();
  error.clear();
  if (position_ >= text_.size()) return false;
  ++record_;
  const size_t start = position_;
  std::string field;
  bool quoted = false;
  bool afterQuote = false;
  while (true) {
    if (position_ - start > longest_) {
      position_ = start;
      SkipRecord();
      fields.clear();
      error = "the row is longer than " + std::to_string(longest_) + " bytes";
      return true;
    }
    if (position_ >= text_.size()) {
      if (quoted) {
        fields.clear();
        error = "a quoted field is not closed";
        return true;
      }
      fields.push_back(std::move(field));
      return true;
    }
    const char c = text_[position_++];
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (position_ < text_.size() && text_[position_] == '"') {
        field += '"';
        ++position_;
      } else {
        quoted = false;
        afterQuote = true;
      }
      continue;
    }
    if (c == ',') {
      fields.push_back(std::move(field));
      field.clear();
      afterQuote = false;
    } else if (c == '\n' || (c == '\r' && position_ < text_.size() && text_[position_] == '\n')) {
      if (c == '\r') ++position_;
      fields.push_back(std::move(field));
      return true;
    } else if (afterQuote) {
      position_ = start;
      SkipRecord();
      fields.clear();
      error = "a quoted field is followed by more than a comma";
      return true;
    } else if (c == '"' && field.empty()) {
      quoted = true;
    } else {
      field += c;
    }
  }
}

// To the start of the next line that a record could begin on: past the next line feed outside
// quotes, or past the next line feed at all when the quotes never close.
void CsvReader::SkipRecord() {
  const size_t start = position_;
  bool quoted = false;
  for (size_t i = start; i < text_.size(); ++i) {
    if (text_[i] == '"') quoted = !quoted;
    if (text_[i] == '\n' && !quoted) {
      position_ = i + 1;
      return;
    }
  }
  const size_t feed = text_.find('\n', start);
  position_ = feed == std::string_view::npos ? text_.size() : feed + 1;
}

}  // namespace qm

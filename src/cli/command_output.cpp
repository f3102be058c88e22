/*
 * Turns amounts, numbers and text into the bytes of the command line's output, with separate
 * quoting and escaping for CSV, JSON and plain text. The Write functions put a number at a pointer
 * the caller provides and return the position after its last byte; the Append functions run them
 * on a local buffer, or build the text directly, and add the result to a string. Money takes one
 * of two paths: where the whole cents can be told from the value they are written by integer
 * arithmetic, and otherwise the value goes through its number text and the money picture. The
 * WriteMoney functions cover only the first path and return null for the rest, while AppendMoney
 * covers both.
 */
#include "cli/command_output.h"

#include "format/cp437.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "format/cents.h"
#include "format/number_text.h"
#include "format/picture.h"

namespace qm {

namespace {

constexpr std::string_view kMoneyPicture = "#.##";
constexpr char kHex[] = "0123456789abcdef";
// "00" to "99", each number's two digits.
constexpr std::array<char, 200> kDigitPairs = [] {
  // A number n below 100 has its digits at 2n and 2n + 1, so 47 is read from indexes 94 and 95.
  std::array<char, 200> pairs{};
  for (size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The money picture's rendering of a number text, with the 0 before the point that the picture
// leaves out of an amount below 1.
void AppendRendered(std::string& out, const std::string& numberText) {
  bool valid = false;
  const std::string shown = RenderPictureUncut(numberText, kMoneyPicture, valid);
  // The picture's leading spaces are dropped, and a rendering of nothing but spaces adds nothing.
  // ".50" becomes "0.50" and "-.50" becomes "-0.50".
  const size_t first = shown.find_first_not_of(' ');
  if (first == std::string::npos) return;
  if (shown[first] == '.') {
    out += '0';
  } else if (shown[first] == '-' && first + 1 < shown.size() && shown[first + 1] == '.') {
    out += "-0";
    out.append(shown, first + 1);
    return;
  }
  out.append(shown, first);
}

// The cents of a single-precision value as its 7-digit text rounds them, where the value alone
// decides them: below 10^4 the text keeps at least three decimals, so it lies within 0.05 of a
// cent of the value, and away from a half cent both round alike.
bool SingleCents(float value, int64_t& cents) {
  const double magnitude = std::fabs(static_cast<double>(value));
  // Written as a negated comparison so that a NaN, which compares false with everything, is turned
  // away too, before the cast to an integer.
  if (!(magnitude < 1e4)) return false;
  const double hundredths = magnitude * 100;
  const auto whole = static_cast<int64_t>(hundredths);
  const double fraction = hundredths - static_cast<double>(whole);
  // The margin of 0.06 is a little wider than the 0.05 of a cent by which the text may differ.
  // 12.337 gives 1233.7 hundredths and so 1234 cents, while 12.345 lies too near the half and is
  // left to the slower path.
  if (std::fabs(fraction - 0.5) < 0.06) return false;
  cents = fraction > 0.5 ? whole + 1 : whole;
  if (value < 0) cents = -cents;
  return true;
}

void AppendHexEscape(std::string& out, unsigned char byte) {
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

bool IsControl(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F;
}

// A C1 control in UTF-8: U+0080 to U+009F.
bool IsC1(std::string_view text, size_t at) {
  return static_cast<unsigned char>(text[at]) == 0xC2 && at + 1 < text.size() &&
         static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
         static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

}  // namespace

// Writes cents with a point and at least one digit before it: -123456 gives "-1234.56" and 5 gives
// "0.05". The caller must leave kLongestNumberText bytes at the pointer even for a short amount,
// because a fixed-size block is copied. No terminating zero is added.
char* WriteCents(char* at, int64_t cents) {
  // Negating in unsigned arithmetic keeps the lowest int64_t defined, whose magnitude does not fit
  // the signed type.
  uint64_t magnitude = cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
  if (cents < 0) *at++ = '-';
  // The digits from the last, two at a time, ending at the middle of a scratch; the text (at
  // most 20 bytes) is then copied from it in one piece of a fixed size, the bytes past its end
  // falling in the room the caller gives.
  constexpr size_t kCopied = 24;
  // The room must hold the sign, written separately, and the whole copied block.
  static_assert(kCopied + 1 <= kLongestNumberText);
  char scratch[2 * kCopied];
  char* const end = scratch + kCopied;
  char* first = end - 2;
  std::memcpy(first, &kDigitPairs[2 * (magnitude % 100)], 2);
  *--first = '.';
  magnitude /= 100;
  while (magnitude >= 100) {
    first -= 2;
    std::memcpy(first, &kDigitPairs[2 * (magnitude % 100)], 2);
    magnitude /= 100;
  }
  // One or two digits are left here. A pair is used only for two, so that 5 dollars does not
  // become "05"; an amount below one dollar gets its single 0 from the other branch.
  if (magnitude >= 10) {
    first -= 2;
    std::memcpy(first, &kDigitPairs[2 * magnitude], 2);
  } else {
    *--first = static_cast<char>('0' + magnitude);
  }
  std::memcpy(at, first, kCopied);
  return at + (end - first);
}

void AppendCents(std::string& out, int64_t cents) {
  char digits[kLongestNumberText];
  out.append(digits, WriteCents(digits, cents));
}

// Null means that nothing was written: either the cents could not be told from the value or they
// came to zero. The caller must test for it before using the result as an end, and can take the
// text from AppendMoney instead.
char* WriteMoney(char* at, double value) {
  int64_t cents = 0;
  return WholeCentsOf(value, cents) && cents != 0 ? WriteCents(at, cents) : nullptr;
}

char* WriteMoney(char* at, float value) {
  int64_t cents = 0;
  return SingleCents(value, cents) && cents != 0 ? WriteCents(at, cents) : nullptr;
}

char* WriteExactNumber(char* at, double value) {
  // JSON has no way to write an infinity or a NaN, so its null stands in for them.
  if (!std::isfinite(value)) return std::copy_n("null", 4, at);
  // Without a precision, to_chars gives the shortest digits that read back as the same double.
  return std::to_chars(at, at + kLongestNumberText, value).ptr;
}

char* WriteInteger(char* at, int64_t value) {
  return std::to_chars(at, at + kLongestNumberText, value).ptr;
}

void AppendTrimmedLines(std::string& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    const size_t end = line.find_last_not_of(' ');
    // A line that is empty or only spaces still yields its newline, so the line count is kept.
    if (end != std::string::npos) out.append(line, 0, end + 1);
    out += '\n';
  }
}

void AppendMoney(std::string& out, double value) {
  // A zero of either sign, and what rounds to it, keep the picture's own form.
  int64_t cents = 0;
  if (WholeCentsOf(value, cents) && cents != 0) {
    AppendCents(out, cents);
    return;
  }
  // The most common of them, a plain 0, is rendered once.
  if (std::bit_cast<uint64_t>(value) == 0) {
    // The bit comparison lets only positive zero in here; a negative zero has its sign bit set and
    // goes on to the picture.
    static const std::string zero = [] {
      std::string text;
      AppendRendered(text, NumberText(0.0));
      return text;
    }();
    out += zero;
    return;
  }
  AppendRendered(out, NumberText(value));
}

void AppendMoney(std::string& out, float value) {
  int64_t cents = 0;
  if (SingleCents(value, cents) && cents != 0) {
    AppendCents(out, cents);
    return;
  }
  if (std::bit_cast<uint32_t>(value) == 0) {
    static const std::string zero = [] {
      std::string text;
      AppendRendered(text, NumberText(0.0f));
      return text;
    }();
    out += zero;
    return;
  }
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

void AppendExactNumber(std::string& out, double value) {
  char digits[kLongestNumberText];
  out.append(digits, WriteExactNumber(digits, value));
}

void AppendInteger(std::string& out, int64_t value) {
  char digits[kLongestNumberText];
  out.append(digits, WriteInteger(digits, value));
}

// Quotes a field only where needed and doubles the quotes inside it, so a,"b" becomes "a,""b""".
// Tabs and line breaks stay as they are, while other control characters become visible \x escapes,
// which alone do not call for quotes.
void AppendCsvField(std::string& out, std::string_view field) {
  // Blanks at either end are quoted because some CSV readers trim them from a bare field.
  bool quoted = !field.empty() && (field.front() == ' ' || field.front() == '\t' ||
                                   field.back() == ' ' || field.back() == '\t');
  bool escaped = false;
  for (size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    if (c == ',' || c == '"' || c == '\r' || c == '\n') quoted = true;
    const auto byte = static_cast<unsigned char>(c);
    if ((IsControl(byte) && c != '\t' && c != '\r' && c != '\n') || IsC1(field, i)) escaped = true;
  }
  if (!quoted && !escaped) {
    out.append(field);
    return;
  }
  if (quoted) out += '"';
  for (size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"') {
      out += "\"\"";
    } else if (IsControl(byte) && c != '\t' && c != '\r' && c != '\n') {
      AppendHexEscape(out, byte);
    } else if (IsC1(field, i)) {
      AppendHexEscape(out, byte);
      // The increment consumes the second byte of the pair, which would otherwise be handled again
      // as a character of its own.
      AppendHexEscape(out, static_cast<unsigned char>(field[++i]));
    } else {
      out += c;
    }
  }
  if (quoted) out += '"';
}

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  size_t i = 0;
  while (i < text.size()) {
    // A run of printable ASCII that needs no escape, at once.
    size_t plain = i;
    while (plain < text.size()) {
      const auto byte = static_cast<unsigned char>(text[plain]);
      if (byte < 0x20 || byte >= 0x7F || byte == '"' || byte == '\\') break;
      ++plain;
    }
    out.append(text, i, plain - i);
    i = plain;
    if (i == text.size()) break;
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
      ++i;
      continue;
    }
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (IsControl(byte) || IsC1(text, i)) {
      const unsigned char code = IsC1(text, i) ? static_cast<unsigned char>(text[++i]) : byte;
      out += "\\u00";
      out += kHex[code >> 4];
      out += kHex[code & 15];
    } else if (const size_t length = Utf8SequenceLength(text.substr(i)); length > 0) {
      out.append(text, i, length);
      i += length;
      continue;
    } else {
      // Only one byte is passed over for each replacement character, so reading resumes at the
      // very next byte.
      out += "\xEF\xBF\xBD";  // U+FFFD
    }
    ++i;
  }
  out += '"';
}

// Makes text fit to show on one line of a terminal: control characters, line breaks and tabs
// included, and bytes that begin no UTF-8 sequence appear as \x escapes, and other sequences are
// copied whole.
std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (IsControl(byte)) {
      AppendHexEscape(out, byte);
      ++i;
    } else if (IsC1(text, i)) {
      AppendHexEscape(out, byte);
      AppendHexEscape(out, static_cast<unsigned char>(text[i + 1]));
      i += 2;
    } else if (const size_t length = Utf8SequenceLength(text.substr(i)); length > 0) {
      out.append(text, i, length);
      i += length;
    } else {
      AppendHexEscape(out, byte);
      ++i;
    }
  }
  return out;
}

// Reshapes a plain decimal text to JSON's number grammar, keeping the fraction's digits as given:
// "-.5" becomes "-0.5", "007." becomes "7" and "-0.00" becomes "0.00". The characters are not
// checked, so the text must already be free of signs of money and grouping commas. The result can
// be one byte longer than the text.
char* WriteJsonNumber(char* at, std::string_view figureText) {
  char* const start = at;
  std::string_view text = figureText;
  if (!text.empty() && text.front() == '-') {
    *at++ = '-';
    text.remove_prefix(1);
  }
  const size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
  at = whole.empty() ? std::copy_n("0", 1, at) : std::copy(whole.begin(), whole.end(), at);
  if (!fraction.empty()) {
    *at++ = '.';
    at = std::copy(fraction.begin(), fraction.end(), at);
  }
  // A negative zero is a zero.
  if (*start == '-' && std::all_of(start + 1, at, [](char c) { return c == '0' || c == '.'; })) {
    // Moves the digits one place left over the minus; copying forward is defined here because the
    // destination starts before the source.
    at = std::copy(start + 1, at, start);
  }
  return at;
}

std::string JsonNumberOf(std::string_view figureText) {
  // The extra byte is for the 0 put before a bare point, as when ".5" grows to "0.5".
  std::string out(figureText.size() + 1, ' ');
  out.resize(static_cast<size_t>(WriteJsonNumber(out.data(), figureText) - out.data()));
  return out;
}

}  // namespace qm

/*
 * Turns numbers into fixed-layout text by two separate routes. FormatPicture and
 * RenderPictureUncut take a number already written as text: ParsePicture reads the layout,
 * ParseNumberText undoes the exponent, Render rounds and writes the digits, and its caller pads,
 * cuts or lets the result run wide. FormatReportPicture starts from the double instead, rounds its
 * 17 digits with the number_text functions and sets the figure among the literal text itself. The
 * two routes round from different digits and read commas differently, so a change to one does not
 * carry over to the other.
 */
#include "format/picture.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

// Applied after every exponent digit, this keeps the int arithmetic far from overflow and bounds
// the zeros written out: "1E99999" asks for about 4096 of them.
constexpr int kExponentLimit = 4096;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

struct Picture {
  bool valid = true;
  bool plus = false;
  bool dollar = false;
  char fill = ' ';
  bool hasPoint = false;
  int decimals = 0;
  // True for exactly one comma: "#,###" groups, while "#,###,###" does not.
  bool grouping = false;
  // Set by "$$", "**", a comma or a '#' before the point. It lets Render write a 0 where the
  // number has no integer digits: .5 gives "0.50" through "#.##" but ".50" through ".##".
  bool integerPositions = false;
};

Picture ParsePicture(std::string_view text) {
  Picture picture;
  size_t i = 0;
  if (i < text.size() && text[i] == '+') {
    picture.plus = true;
    ++i;
  }
  // i is at most text.size() here, so substr cannot throw; close to the end it gives a shorter
  // text that matches neither prefix.
  if (text.substr(i, 2) == "$$") {
    picture.dollar = true;
    picture.integerPositions = true;
    i += 2;
  } else if (text.substr(i, 2) == "**") {
    picture.fill = '*';
    picture.integerPositions = true;
    i += 2;
    if (i < text.size() && text[i] == '$') {
      picture.dollar = true;
      ++i;
    }
  }
  int commas = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '#') {
      if (picture.hasPoint) {
        ++picture.decimals;
      } else {
        picture.integerPositions = true;
      }
    } else if (c == ',') {
      ++commas;
      picture.integerPositions = true;
    } else if (c == '.' && !picture.hasPoint) {
      picture.hasPoint = true;
    } else {
      // A second point, a lone '$' and a '+' that is not first all end up here.
      picture.valid = false;
    }
  }
  picture.grouping = commas == 1;
  return picture;
}

// A number text as the plain digits it stands for: exponent applied, integer digits without
// leading zeros (none below 1), fraction digits as written.
struct PlainNumber {
  bool valid = false;
  bool negative = false;
  std::string integer;
  std::string fraction;
};

// Gathers the digits without their point and remembers where it stood, so that an exponent only
// has to move that position. valid stays false when there are no digits; text after the number is
// ignored.
PlainNumber ParseNumberText(std::string_view text) {
  PlainNumber number;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) number.negative = text[i++] == '-';
  std::string digits;
  int pointAt = 0;
  while (i < text.size() && IsDigit(text[i])) digits += text[i++];
  pointAt = static_cast<int>(digits.size());
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) digits += text[i++];
  }
  if (digits.empty()) return number;
  number.valid = true;

  if (i < text.size() && (text[i] == 'E' || text[i] == 'D' || text[i] == 'e' || text[i] == 'd')) {
    size_t j = i + 1;
    bool negativeExponent = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) negativeExponent = text[j++] == '-';
    int exponent = 0;
    while (j < text.size() && IsDigit(text[j])) {
      exponent = std::min(exponent * 10 + (text[j] - '0'), kExponentLimit);
      ++j;
    }
    // "1.234568E+07" has seven digits and pointAt 1, which becomes 8: one zero is appended and the
    // integer part is 12345680. "1D-03" goes from 1 to -2, giving the fraction 001.
    pointAt += negativeExponent ? -exponent : exponent;
  }

  const int count = static_cast<int>(digits.size());
  if (pointAt <= 0) {
    number.fraction.assign(static_cast<size_t>(-pointAt), '0');
    number.fraction += digits;
  } else if (pointAt >= count) {
    number.integer = digits;
    number.integer.append(static_cast<size_t>(pointAt - count), '0');
  } else {
    number.integer = digits.substr(0, static_cast<size_t>(pointAt));
    number.fraction = digits.substr(static_cast<size_t>(pointAt));
  }
  const size_t firstSignificant = number.integer.find_first_not_of('0');
  // For an integer part of zeros only, find_first_not_of gives npos; the min turns that into the
  // whole length, so zero ends up with no integer digits.
  number.integer.erase(0, std::min(firstSignificant, number.integer.size()));
  return number;
}

// The full rendering of a number through a picture, without the fill, left to right.
std::string Render(const PlainNumber& number, const Picture& picture) {
  // Going from the last digit to the first lets a rounding carry travel left in the same pass, and
  // lets commas be counted from the point.
  std::string out;  // built right to left
  bool carry = false;
  auto put = [&](char digit) {
    if (!carry) {
      out += digit;
    } else if (digit == '9') {
      out += '0';
    } else {
      out += static_cast<char>(digit + 1);
      carry = false;
    }
  };

  const size_t decimals = static_cast<size_t>(picture.decimals);
  const std::string& fraction = number.fraction;
  if (fraction.size() > decimals) {
    // The first dropped digit alone decides the rounding. 9.996 through "##.##" sets the carry on
    // the 6, turns 9, 9 and 9 into zeros and leaves the carry for the extra 1 below: "10.00".
    carry = fraction[decimals] >= '5';
    for (size_t i = decimals; i > 0; --i) put(fraction[i - 1]);
  } else {
    // The padding zeros go in before the digits because the text is still reversed. Nothing is
    // dropped here, so there is no carry.
    out.append(decimals - fraction.size(), '0');
    for (size_t i = fraction.size(); i > 0; --i) out += fraction[i - 1];
  }
  if (picture.hasPoint) out += '.';

  int sinceComma = 0;
  auto putInteger = [&](char digit) {
    if (picture.grouping && sinceComma == 3) {
      out += ',';
      sinceComma = 0;
    }
    put(digit);
    ++sinceComma;
  };
  const std::string& integer = number.integer;
  for (size_t i = integer.size(); i > 0; --i) putInteger(integer[i - 1]);
  if (!integer.empty()) {
    if (carry) {
      // Cleared first, or put would raise this 1 to a 2. Going through putInteger keeps the
      // grouping right: 999.995 through "#,###.##" becomes "1,000.00".
      carry = false;
      putInteger('1');
    }
  } else if (picture.integerPositions || carry) {
    // A carry out of the fraction needs its 1 even without integer positions: .996 through ".##"
    // gives "1.00".
    out += carry ? '1' : '0';
  }

  // Appended last, the dollar sign and then the sign come out leftmost after the reversal, as in
  // "-$12.00"; the fill goes to the left of both.
  if (picture.dollar) out += '$';
  if (number.negative) {
    out += '-';
  } else if (picture.plus) {
    out += '+';
  }
  std::reverse(out.begin(), out.end());
  return out;
}

// The field of a labelled picture as [begin, end); begin == end when there is none.
struct Field {
  size_t begin = 0;
  size_t end = 0;
};

// A lone '$' or '*' is label text, but any '.' opens a field, so a label in front of the field
// must not contain one. In "Rate ##.## pct" the field is [5, 10).
Field FindField(std::string_view text) {
  Field field;
  size_t i = 0;
  for (; i < text.size(); ++i) {
    if (text[i] == '#' || text[i] == '.') break;
    if ((text[i] == '$' || text[i] == '*') && i + 1 < text.size() && text[i + 1] == text[i]) break;
  }
  if (i == text.size()) return field;
  field.begin = (i > 0 && text[i - 1] == '+') ? i - 1 : i;
  // The prefix is stepped over first because the loop below accepts only '#', ',' and one '.'.
  if (text[i] == '$') {
    i += 2;
  } else if (text[i] == '*') {
    i += 2;
    if (i < text.size() && text[i] == '$') ++i;
  }
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') {
      if (point) break;
      point = true;
    } else if (c != '#' && c != ',') {
      break;
    }
  }
  field.end = i;
  return field;
}

}  // namespace

std::string FormatPicture(std::string_view numberText, std::string_view picture) {
  const size_t width = picture.size();
  const Picture parsed = ParsePicture(picture);
  const PlainNumber number = ParseNumberText(numberText);
  if (!parsed.valid || !number.valid) return std::string(width, '%');
  const std::string body = Render(number, parsed);
  if (body.size() <= width) return std::string(width - body.size(), parsed.fill) + body;
  // Without this, width - 1 below would wrap around. For 1234.5 through "###.##" the rendering
  // "1234.50" is one cell too long, and the result is '%' and its last five cells: "%34.50".
  if (width == 0) return {};
  return "%" + body.substr(body.size() - (width - 1));
}

// Only the number text decides valid; the picture's own check is not consulted, so pass a bare
// field such as FindPictureField marks out.
std::string RenderPictureUncut(std::string_view numberText, std::string_view picture, bool& valid) {
  const Picture parsed = ParsePicture(picture);
  const PlainNumber number = ParseNumberText(numberText);
  valid = number.valid;
  if (!valid) return std::string(picture.size(), '%');
  const std::string body = Render(number, parsed);
  if (body.size() >= picture.size()) return body;
  return std::string(picture.size() - body.size(), parsed.fill) + body;
}

PictureField FindPictureField(std::string_view labelledPicture) {
  const Field field = FindField(labelledPicture);
  return PictureField{field.begin, field.end};
}

std::string FormatReportPicture(double value, std::string_view reportPicture) {
  const size_t begin = reportPicture.find_first_of("#,.");
  if (begin == std::string_view::npos) return std::string(reportPicture);
  size_t end = begin;
  size_t point = std::string_view::npos;
  for (; end < reportPicture.size(); ++end) {
    const char c = reportPicture[end];
    if (c == '.') {
      if (point != std::string_view::npos) break;
      point = end;
    } else if (c != '#' && c != ',') {
      break;
    }
  }
  const std::string_view field = reportPicture.substr(begin, end - begin);
  const size_t pointInField = point == std::string_view::npos ? field.size() : point - begin;
  const std::string_view integerPart = field.substr(0, pointInField);
  const std::string_view fractionPart = field.substr(pointInField);
  const bool hasPoint = point != std::string_view::npos;
  // Any comma before the point groups here, unlike in Render, where there must be exactly one.
  const bool grouping = integerPart.find(',') != std::string_view::npos;
  const int decimals = static_cast<int>(std::count(fractionPart.begin(), fractionPart.end(), '#'));

  std::string text(reportPicture.substr(0, begin));
  const std::string_view trailing = reportPicture.substr(end);
  if (!std::isfinite(value)) {
    text += '%';
    // Drops the blank sign position of " INF" and " NAN" but keeps the minus, giving "%INF",
    // "%NAN" or "%-INF". The field's width is not applied to these.
    text += NumberText(value, Precision::Double).substr(value < 0 ? 0 : 1);
    text += trailing;
    return text;
  }

  // The 17 digits show what the double really holds: 2.675 is 2.6749999999999998 and prints as
  // 2.67 with two decimals.
  DecimalDigits rounded = SeventeenDigits(value);
  RoundDigitsAtPower(rounded, -decimals);
  std::string integerDigits;
  std::string fractionDigits;
  if (!rounded.digits.empty()) {
    const int count = static_cast<int>(rounded.digits.size());
    // The number of digits left of the point. 1234.5 is 12345 x 10^-1, so four; 1200 is 12 x 10^2,
    // also four, with two zeros appended; 0.05 is 5 x 10^-2, so -1, which puts one zero before the
    // 5.
    const int integerCount = count + rounded.exponent;
    if (integerCount > 0) {
      integerDigits = rounded.digits.substr(0, static_cast<size_t>(std::min(count, integerCount)));
      integerDigits.append(static_cast<size_t>(std::max(0, rounded.exponent)), '0');
      if (integerCount < count)
        fractionDigits = rounded.digits.substr(static_cast<size_t>(integerCount));
    } else {
      fractionDigits.assign(static_cast<size_t>(-integerCount), '0');
      fractionDigits += rounded.digits;
    }
  }
  // Only ever lengthens: rounding left no digit below 10^-decimals, but it trimmed the trailing
  // zeros that are put back here.
  fractionDigits.resize(static_cast<size_t>(decimals), '0');

  const bool negative = value < 0;
  std::string number(negative ? "-" : "");
  if (grouping) {
    for (size_t i = 0; i < integerDigits.size(); ++i) {
      if (i > 0 && (integerDigits.size() - i) % 3 == 0) number += ',';
      number += integerDigits[i];
    }
  } else {
    number += integerDigits;
  }
  // For -0.5 through "#.##" the minus takes the single integer position, so the result is "-.50";
  // 0.5 gives "0.50".
  const size_t signCells = negative ? 1 : 0;
  // A field without a point always shows a digit; with one, a 0 needs a spare integer position.
  if (integerDigits.empty() && (!hasPoint || integerPart.size() > signCells)) number += '0';
  if (hasPoint) number += "." + fractionDigits;

  if (number.size() <= field.size()) {
    text.append(field.size() - number.size(), ' ');
  } else {
    // Too wide: the number runs on over the blanks before the field, so that every digit is
    // printed and the figure ends where its field ends; past them it widens the line, leaving
    // the label's words whole.
    size_t excess = number.size() - field.size();
    // 1234.5 in "Total   #.##" is three cells too wide and uses up the three blanks:
    // "Total1234.50".
    while (excess > 0 && !text.empty() && text.back() == ' ') {
      text.pop_back();
      --excess;
    }
  }
  text += number;
  text += trailing;
  return text;
}

}  // namespace qm

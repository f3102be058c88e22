/*
 * Holds the text that commands print against independent definitions of it: money, whole cents,
 * CSV fields, JSON strings and numbers, and messages. Money goes the long way round as well,
 * through the number's own text and a picture, and both ways must agree over fixed and random
 * values. Whole cents are checked against plain integer arithmetic, and the escaping rules against
 * tables of exact bytes. The random generators have fixed seeds, so a failing value comes up again
 * on the next run.
 */
#include "cli/command_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "format/number_text.h"
#include "format/picture.h"

namespace qm {
namespace {

// Money by its definition: the number's text through the picture "#.##", with the 0 before the
// point that the picture leaves out.
std::string MoneyByPicture(const std::string& numberText) {
  bool valid = false;
  std::string shown = RenderPictureUncut(numberText, "#.##", valid);
  // The picture may pad on the left, so the blanks go first; the two checks below look at the very
  // start of the text.
  shown.erase(0, shown.find_first_not_of(' '));
  if (shown.starts_with(".")) shown.insert(0, "0");
  // The 0 goes in after the sign: "-.25" becomes "-0.25".
  if (shown.starts_with("-.")) shown.insert(1, "0");
  return shown;
}

TEST(CommandOutput, MoneyFromWholeCentsIsThePicturesMoney) {
  struct Case {
    double value;
    std::string text;
  };
  // Half cents round away from zero, and by the decimal text: the double nearest 2.675 lies just
  // below it, yet 2.68 is expected. A zero shows no sign, even when it is -0.0.
  const Case cases[] = {
      {0.0, "0.00"},
      {-0.0, "0.00"},
      {0.005, "0.01"},
      {-0.005, "-0.01"},
      {0.004, "0.00"},
      {-0.25, "-0.25"},
      {1234567.125, "1234567.13"},
      {99999999999.99, "99999999999.99"},
      {2.675, "2.68"},
      {1e-9, "0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(MoneyText(c.value), c.text);
    EXPECT_EQ(MoneyText(c.value), MoneyByPicture(NumberText(c.value)));
    // Narrowing changes the number, so the expected text comes from the float itself and not from
    // the table: 99999999999.99 becomes 99999997952 as a float.
    const auto single = static_cast<float>(c.value);
    EXPECT_EQ(MoneyText(single), MoneyByPicture(NumberText(single)));
  }
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 200000; ++i) {
    // The exponent runs from -3 to 10, so values go from fractions of a cent up to about ten
    // thousand million, with the sign alternating.
    const double scale = std::pow(10.0, unit(random) * 13 - 3);
    double value = unit(random) * scale * (i % 2 == 0 ? 1 : -1);
    if (i % 3 == 0) value = std::nearbyint(value * 100) / 100;      // whole cents
    // Ties are where two ways of rounding would part. This line comes last, so an index divisible
    // by 15 ends on a half cent and not on a whole one.
    if (i % 5 == 0) value = (std::floor(value * 100) + 0.5) / 100;  // half cents
    ASSERT_EQ(MoneyText(value), MoneyByPicture(NumberText(value))) << value;
    const auto single = static_cast<float>(value);
    ASSERT_EQ(MoneyText(single), MoneyByPicture(NumberText(single))) << single;
  }
  // AppendCents adds to what is there, so one string gathers all five results with a blank after
  // each.
  std::string cents;
  for (const int64_t c :
       {int64_t{0}, int64_t{5}, int64_t{-5}, int64_t{-123450}, int64_t{9999999999999}}) {
    AppendCents(cents, c);
    cents += ' ';
  }
  EXPECT_EQ(cents, "0.00 0.05 -0.05 -1234.50 99999999999.99 ");
}

TEST(CommandOutput, WholeCentsOfEveryMagnitudeAreTheirDigits) {
  // By definition: the sign, the whole units' decimal digits, the point and two digits.
  const auto byDefinition = [](int64_t cents) {
    // The negation is done unsigned because the smallest int64_t has no positive counterpart; here
    // it gives 2^63 without overflow.
    const uint64_t magnitude =
        cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    // For -5 the magnitude is 5, the units 0 and the fraction 5, which gives "-0.05". The sign is
    // taken from the cents, since a quotient of 0 would lose it.
    const uint64_t fraction = magnitude % 100;
    return std::string(cents < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." +
           static_cast<char>('0' + fraction / 10) + static_cast<char>('0' + fraction % 10);
  };
  // The values on both sides of a new digit, and the two ends of the type's range.
  std::vector<int64_t> values = {0,
                                 1,
                                 -1,
                                 9,
                                 10,
                                 99,
                                 100,
                                 -100,
                                 999,
                                 1000,
                                 9999,
                                 10000,
                                 99999,
                                 100000,
                                 std::numeric_limits<int64_t>::max(),
                                 std::numeric_limits<int64_t>::min()};
  std::mt19937_64 random(7);
  for (int i = 0; i < 100000; ++i) {
    // Every number of digits alike.
    const auto value = static_cast<int64_t>(random() >> (random() % 64));
    values.push_back(i % 2 == 0 ? value : -value);
  }
  for (const int64_t cents : values) {
    std::string text;
    AppendCents(text, cents);
    ASSERT_EQ(text, byDefinition(cents)) << cents;
  }
}

TEST(CommandOutput, CsvJsonAndMessagesNeverCarryARawControlByte) {
  struct Case {
    std::string text;
    std::string csv;
    std::string json;
    std::string message;
  };
  // Each output has its own rule for the same bytes. CSV keeps tab, CR and LF inside a quoted
  // field and writes other control characters as \x and two hex digits. JSON uses its own escapes
  // and puts one U+FFFD for each byte that is not UTF-8, so a three-byte surrogate gives three. A
  // message shows such bytes, and all control characters, in hex.
  const Case cases[] = {
      {"plain", "plain", "\"plain\"", "plain"},
      {"a \"b\", c", "\"a \"\"b\"\", c\"", "\"a \\\"b\\\", c\"", "a \"b\", c"},
      {" blank ", "\" blank \"", "\" blank \"", " blank "},
      {"1\r\n2\t", "\"1\r\n2\t\"", "\"1\\r\\n2\\t\"", "1\\x0d\\x0a2\\x09"},
      {"\x1b[31mred\x07", "\\x1b[31mred\\x07", "\"\\u001b[31mred\\u0007\"", "\\x1b[31mred\\x07"},
      {"del\x7f", "del\\x7f", "\"del\\u007f\"", "del\\x7f"},
      // U+009B, the one-byte CSI, as UTF-8.
      {"c1\xC2\x9B", "c1\\xc2\\x9b", "\"c1\\u009b\"", "c1\\xc2\\x9b"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
       "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"",
       "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      // Bytes that are not UTF-8: a lone continuation, a cut sequence, an overlong form, a
      // surrogate, a code above U+10FFFF.
      {"\x9c|\xE2\x82|\xC0\xAF|\xED\xA0\x80|\xF4\x90\x80\x80",
       "\x9c|\xE2\x82|\xC0\xAF|\xED\xA0\x80|\xF4\x90\x80\x80",
       "\"\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD"
       "\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"",
       "\\x9c|\\xe2\\x82|\\xc0\\xaf|\\xed\\xa0\\x80|\\xf4\\x90\\x80\\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string csv, json;
    AppendCsvField(csv, c.text);
    AppendJsonString(json, c.text);
    EXPECT_EQ(csv, c.csv);
    EXPECT_EQ(json, c.json);
    EXPECT_EQ(PrintableText(c.text), c.message);
  }
}

TEST(CommandOutput, AFiguresTextAsAJsonNumber) {
  // JSON allows no leading zeros, no bare point at either end and no lone sign. The minus goes
  // when every digit is 0, so "-0.00" is "0.00" while "-0.01" keeps it. Decimals stay as written,
  // and the 20-digit figure shows that the work is done on text, as a double could not hold it.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"12.", "12"},
      {".5", "0.5"},
      {"007", "7"},
      {"-007.50", "-7.50"},
      {"0", "0"},
      {"-0", "0"},
      {"-0.00", "0.00"},
      {"-.0", "0.0"},
      {"-", "0"},
      {"-1.5", "-1.5"},
      {"100", "100"},
      {"0.001", "0.001"},
      {"-00.", "0"},
      {"-0.01", "-0.01"},
      {"12345678901234567890.5", "12345678901234567890.5"},
  };
  for (const auto& [figure, number] : cases) {
    EXPECT_EQ(JsonNumberOf(figure), number) << figure;
  }
}

}  // namespace
}  // namespace qm

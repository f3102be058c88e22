// ReadFigure against its definition: the figure's number built as a string and read by
// NumberValue, over many random texts, the refused among them.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "cli/command_options.h"
#include "format/number_text.h"

namespace qm {
namespace {

// The reading by definition, as the command line had it before reading in one pass.
std::optional<GivenFigure> FigureByDefinition(std::string_view text, FigureUnit unit) {
  std::string_view rest = text;
  std::string number;
  // The sign is taken before the unit: as money, "-$5" gives the number -5, while "$-5" leaves a
  // minus among the digits and is refused.
  if (rest.starts_with('-')) {
    number += '-';
    rest.remove_prefix(1);
  }
  // A mark that is not the unit's own stays in the text and fails the digit check, so "5%" read as
  // money is refused.
  if (unit == FigureUnit::Money && rest.starts_with('$')) rest.remove_prefix(1);
  if (unit == FigureUnit::Percent && rest.ends_with('%')) rest.remove_suffix(1);
  const size_t point = rest.find('.');
  const std::string_view whole = rest.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : rest.substr(point + 1);
  const bool grouped = whole.find(',') != std::string_view::npos;
  // In ",123" the leading comma stands on a comma place, with 4 bytes left, so the loop below
  // would let it pass.
  if (grouped && whole.front() == ',') return std::nullopt;
  for (size_t i = 0; i < whole.size(); ++i) {
    // Places are counted from the right: in "1,234" the comma at index 1 has 4 bytes left, itself
    // included. One comma obliges the rest, so "1234,567" is refused at its first byte, and a
    // comma off its place fails as a non-digit.
    const bool commaPlace = grouped && (whole.size() - i) % 4 == 0;
    if (commaPlace) {
      if (whole[i] != ',') return std::nullopt;
    } else if (std::isdigit(static_cast<unsigned char>(whole[i]))) {
      number += whole[i];
    } else {
      return std::nullopt;
    }
  }
  // Only the first point splits the text, so in "1.2.3" the second lands in the fraction and is
  // refused here.
  if (!std::all_of(fraction.begin(), fraction.end(),
                   [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
    return std::nullopt;
  }
  if (whole.empty() && fraction.empty()) return std::nullopt;
  // The point is kept even with no digits after it: "5." gives the number "5.", and ".5" stays
  // ".5".
  if (point != std::string_view::npos) number.append(".").append(fraction);
  // The limit counts the sign and the point, but not the commas or the unit, which never reached
  // the number.
  if (number.size() > 32) return std::nullopt;
  // The value has to be read before the next line moves the number away.
  const double value = NumberValue(number);
  return GivenFigure{std::string(text), std::move(number), value};
}

// A text near the figures people write: digits grouped or not, a point, a sign, a unit, and now
// and then a byte out of place or digits past the longest.
std::string RandomFigureText(std::mt19937_64& random) {
  // A remainder by n, so n must not be 0: the overwrite below first checks that the text isn't
  // empty, and the insertion adds 1 to the size.
  const auto below = [&](uint64_t n) { return static_cast<size_t>(random() % n); };
  std::string text;
  if (below(4) == 0) text += '-';
  if (below(4) == 0) text += '$';
  const size_t digits = below(8) == 0 ? below(40) : below(20);
  const bool grouped = below(3) == 0;
  for (size_t i = 0; i < digits; ++i) {
    if (grouped && i > 0 && (digits - i) % 3 == 0) text += ',';
    // Zeros are favored, about 4 digits in 10, so that leading and trailing runs of them turn up
    // often.
    text += static_cast<char>('0' + (below(3) == 0 ? 0 : below(10)));
  }
  if (below(2) == 0) {
    text += '.';
    const size_t decimals = below(6) == 0 ? below(30) : below(5);
    for (size_t i = 0; i < decimals; ++i) text += static_cast<char>('0' + below(10));
  }
  if (below(4) == 0) text += '%';
  static constexpr std::string_view kStray = ",.-$% e+x0";
  if (below(6) == 0 && !text.empty()) text[below(text.size())] = kStray[below(kStray.size())];
  if (below(10) == 0) text.insert(below(text.size() + 1), 1, kStray[below(kStray.size())]);
  return text;
}

TEST(FigureReading, ReadsAsTheDefinitionDoesOverRandomTexts) {
  std::mt19937_64 random(20270101);
  size_t accepted = 0, refused = 0;
  // One figure is reused through the whole loop, refusals included, so anything an earlier reading
  // left behind would show in a later comparison.
  GivenFigure kept{"an earlier figure's text, longer than any kept inline", "1", 1};
  for (int n = 0; n < 400000; ++n) {
    const std::string text = RandomFigureText(random);
    for (const FigureUnit unit : {FigureUnit::Plain, FigureUnit::Money, FigureUnit::Percent}) {
      const std::optional<GivenFigure> expected = FigureByDefinition(text, unit);
      const std::optional<GivenFigure> read = ReadFigure(text, unit);
      ASSERT_EQ(read.has_value(), expected.has_value()) << text;
      // Read over a figure already held, as a batch's rows are.
      ASSERT_EQ(ReadFigureInto(text, unit, kept), expected.has_value()) << text;
      if (!expected) {
        ++refused;
        continue;
      }
      ++accepted;
      for (const GivenFigure* figure : {&*read, static_cast<const GivenFigure*>(&kept)}) {
        ASSERT_EQ(figure->text, expected->text);
        ASSERT_EQ(figure->number, expected->number) << text;
        // Comparing bits tells -0.0 from 0.0, which == would call equal.
        ASSERT_EQ(std::bit_cast<uint64_t>(figure->value), std::bit_cast<uint64_t>(expected->value))
            << text;
      }
    }
  }
  // Both kinds are well represented.
  EXPECT_GT(accepted, 200000u);
  // Of 1,200,000 readings, each outcome must pass 200,000, or agreement could come from texts that
  // nearly all end the same way.
  EXPECT_GT(refused, 200000u);
}

// Doubles stop holding every integer at 2^53 = 9007199254740992: the next, ending in 993, lies
// halfway between two doubles and must round as the definition does. 18446744073709551617 is 2^64
// + 1, more than 64 bits hold.
TEST(FigureReading, ValuesAtTheEdgesOfAnExactReading) {
  // Mantissas about 2^53, 19 and 20 significant digits, 22 and 23 decimals, negative zeros.
  const char* const texts[] = {"9007199254740992",
                               "9007199254740993",
                               "9007199254740995",
                               "900719925474099.3",
                               "9999999999999999999",
                               "18446744073709551617",
                               "0.0000000000000000000000001",
                               "1.0000000000000000000000",
                               "1.00000000000000000000000",
                               "0.1234567890123456789012",
                               "00000000000000000000000000000001",
                               "-0",
                               "-0.000",
                               "-.5",
                               "5.",
                               "99,999,999,999,999,999,999,999.9"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const std::optional<GivenFigure> expected = FigureByDefinition(text, FigureUnit::Money);
    const std::optional<GivenFigure> read = ReadFigure(text, FigureUnit::Money);
    ASSERT_TRUE(expected);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->number, expected->number);
    EXPECT_EQ(std::bit_cast<uint64_t>(read->value), std::bit_cast<uint64_t>(expected->value));
  }
}

}  // namespace
}  // namespace qm

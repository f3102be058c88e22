#include "format/picture.h"
#include "format/cents.h"
#include "format/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace qm {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(FormatPictureTest, RendersTheTextDigitsThroughThePicture) {
  struct Case {
    std::string text;
    const char* picture;
    const char* expected;
  };
  // The result is as wide as the picture. A comma before the point turns on grouping and is itself
  // a cell, so "#########,.##" has ten integer cells, just enough for "-1,234,567". The sign takes
  // a cell too and stands before a floating dollar sign, and leading asterisks fill what would be
  // blanks.
  const Case cases[] = {
      {NumberText(1234.565), "###########.##", "       1234.57"},
      // The text's digits decide, not the stored 2.67499995... or 2.67499999...
      {NumberText(2.675f), "#.##", "2.68"},
      {NumberText(2.675), "#.##", "2.68"},
      {NumberText(1.005), "###.##", "  1.01"},
      {NumberText(0.996), "#.##", "1.00"},
      {NumberText(0.5), "###.##", "  0.50"},
      {NumberText(0.125), "#.##", "0.13"},
      {NumberText(-1234567.891), "#########,.##", "-1,234,567.89"},
      {NumberText(12345678.0), "#########,.##", "12,345,678.00"},
      {NumberText(999.996), "#,###.##", "1,000.00"},
      // 999999.995 through the carry, and a new digit that needs its own comma.
      {NumberText(999999.995), "#########,.##", " 1,000,000.00"},
      {NumberText(150000.0), "$$#########,.##", "    $150,000.00"},
      {NumberText(-1234.56), "$$#########,.##", "     -$1,234.56"},
      {NumberText(360), "####,", "  360"},
      {NumberText(1234), "####,", "1,234"},
      {NumberText(-5), "####,", "   -5"},
      {NumberText(0), "####,", "    0"},
      // The sign comes from the text, even when the digits round to zero.
      {NumberText(-0.001), "###.##", " -0.00"},
      {NumberText(1.5), "+##.##", " +1.50"},
      {NumberText(0.0), "+##.##", " +0.00"},
      {NumberText(-1.5), "+##.##", " -1.50"},
      {NumberText(12.5), "**#####.##", "*****12.50"},
      {NumberText(12.5), "**$####.##", "****$12.50"},
      {NumberText(-12.5), "**$####.##", "***-$12.50"},
      {NumberText(12.5), "+$$###.##", "  +$12.50"},
      // Two commas switch grouping off; each is still a cell.
      {NumberText(1234567.0), "##,####,##.##", "   1234567.00"},
      // No point: the first fraction digit rounds.
      {NumberText(2.5), "####", "   3"},
      {NumberText(-2.5), "####", "  -3"},
      {NumberText(1234.4), "#####", " 1234"},
      {NumberText(0.5), "######", "     1"},
      // Zero and values below 1: a 0 only where the picture has integer positions.
      {NumberText(0.0), "###.##", "  0.00"},
      {NumberText(0.0), ".##", ".00"},
      {NumberText(0.5), ".##", ".50"},
      {NumberText(0.996), ".##", "%00"},
      // Exponent texts render as the plain value they stand for.
      {NumberText(1.0e16), "####################", "   10000000000000000"},
      {NumberText(12345678.0f), "#########,.##", "12,345,680.00"},
      {NumberText(static_cast<double>(0.01f)), "#.##", "0.01"},
      {NumberText(1.0e-17), "#.##", "0.00"},
      {NumberText(-1.0e-17), "##.##", "-0.00"},
      {" 1.5E+02", "###.##", "150.00"},
      {" 00012.5", "###.##", " 12.50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" through \"" << c.picture << '"');
    EXPECT_EQ(FormatPicture(c.text, c.picture), c.expected);
  }
}

TEST(FormatPictureTest, MarksOverflowAndUnreadableInput) {
  struct Case {
    std::string text;
    const char* picture;
    const char* expected;
  };
  // On overflow the rightmost characters that fit are kept and the first of them becomes '%'.
  // 999.5 through "###" rounds to 1000, keeps "000" and gives "%00". 123456789 needs 14 characters
  // in a picture of 13, so "23,456,789.00" is kept and its 2 is replaced. Text or pictures that
  // cannot be read give '%' in every cell, and an empty picture gives an empty result.
  const Case cases[] = {
      {NumberText(12345), "####", "%345"},
      {NumberText(123456789.0), "#########,.##", "%3,456,789.00"},
      {NumberText(999.5), "###", "%00"},
      {NumberText(-5), "#", "%"},
      {NumberText(1.0e300), "###,.##", "%000.00"},
      {NumberText(5), "", ""},
      // Pictures are the program's own constants; a foreign character is refused.
      {NumberText(5), "##x", "%%%"},
      {NumberText(5), "#.#.#", "%%%%%"},
      {NumberText(5), "$$$##", "%%%%%"},
      {NumberText(kInfinity), "###.##", "%%%%%%"},
      {"", "####", "%%%%"},
      {" .", "####", "%%%%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" through \"" << c.picture << '"');
    EXPECT_EQ(FormatPicture(c.text, c.picture), c.expected);
  }
}

TEST(RoundToCentsTest, RoundsHalfAwayFromZeroOnTheSixteenDigitText) {
  struct Case {
    double value;
    double expected;
  };
  const Case cases[] = {
      {12345678901.004, 12345678901.00},
      {99999999999.994, 99999999999.99},
      {1.005, 1.01},
      {2.675, 2.68},
      {-2.675, -2.68},
      {0.125, 0.13},
      {1234.565, 1234.57},
      {static_cast<double>(0.01f), 0.01},
      {-1234567890.5, -1234567890.5},
      {1.0e-20, 0.0},
      {-0.001, 0.0},
      // Wider than the picture's eleven integer cells (ten with a sign), every digit is kept.
      {123456789012.0, 123456789012.0},
      {99999999999.995, 100000000000.0},
      {-12345678901.0, -12345678901.0},
      {-12345678901.005, -12345678901.01},
      {105002391127.734, 105002391127.73},
      {-999999999999.995, -1000000000000.0},
      {1234567890123.455, 1234567890123.46},
      {1.0e17, 1.0e17},
      {1.0e32, 1.0e32},
      // The 16-digit text decides here too: the 17th digit is rounded away first.
      {12345678901234567.0, 12345678901234570.0},
      // No digits: nothing an amount can hold.
      {kInfinity, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value);
    EXPECT_EQ(RoundToCents(c.value), c.expected);
  }
}

TEST(FormatReportPictureTest, RoundsTheStoredValueIntoTheField) {
  struct Case {
    double value;
    const char* picture;
    const char* expected;
  };
  const Case cases[] = {
      {0.5, "            ##.##", "             0.50"},
      {1234567.891, "   ###,###,###.##", "     1,234,567.89"},
      {1234.0, "            #,###", "            1,234"},
      {1234567.0, "##,###,###", " 1,234,567"},
      {360.0, "       ####   ", "        360   "},
      {5.5, "$###.## CR", "$  5.50 CR"},
      {8.25, "##.##.", " 8.25."},
      // The stored digits decide: single 2.675 is 2.67499995..., double 2.67499999...
      {static_cast<double>(2.675f), "#.##", "2.67"},
      {2.675, "#.##", "2.67"},
      {1.005, "#.##", "1.00"},
      // An exact half rounds away from zero.
      {0.125, "#.##", "0.13"},
      {2.5, "#", "3"},
      {-2.5, "##", "-3"},
      // The sign takes a position; a 0 before the point only when one is left over.
      {-5.0, "####", "  -5"},
      {-0.5, "#.##", "-.50"},
      {-0.5, "##.##", "-0.50"},
      {0.5, ".##", ".50"},
      {-0.001, "##.##", "-0.00"},
      {0.2, "####", "   0"},
      {-0.2, "####", "  -0"},
      {-0.2, "#", "-0"},
      // Too wide: the number runs on over the text before the field, every digit printed.
      {123456.0, "####", "123456"},
      {12345.0, "            #,###", "           12,345"},
      {99.996, "   ##.##", "  100.00"},
      {12345.0, "#", "12345"},
      {-1234567.0, "##", "-1234567"},
      {1.0e20, "   ###,###.##", "100,000,000,000,000,000,000.00"},
      {12345.0, "AB #,###", "AB12,345"},
      {12345.0, "AB#,###", "AB12,345"},
      {123456789012.34, "     #########.##", "  123456789012.34"},
      {kInfinity, "####", "%INF"},
      {-kInfinity, "####", "%-INF"},
      {42.0, "TOTAL", "TOTAL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " through \"" << c.picture << '"');
    EXPECT_EQ(FormatReportPicture(c.value, c.picture), c.expected);
  }
}
TEST(RoundToCents, MatchesItsDefinitionBitForBit) {
  std::mt19937_64 random(1991);
  std::vector<double> values = {0.0,
                                -0.0,
                                0.005,
                                -0.005,
                                0.015,
                                1.005,
                                2.675,
                                1234.565,
                                -0.001,
                                0.004999999999999999,
                                99.995,
                                999999999.995,
                                1e9,
                                -1e9,
                                1e10,
                                12345678901.004,
                                99999999999.995,
                                123456789012.0,
                                123456789012.345,
                                1e15,
                                1e300,
                                5e-324};
  std::uniform_int_distribution<int64_t> cents(0, 100'000'000'000'000);
  std::uniform_real_distribution<double> unit(0, 1);
  std::uniform_int_distribution<int> power(-12, 12);
  for (int i = 0; i < 5000; ++i) {
    const int64_t c = cents(random) / (int64_t{1} << (i % 30));
    const double half = (static_cast<double>(c) + 0.5) / 100;
    const double fromText =
        NumberValue(std::to_string(c / 100) + "." + std::to_string(c % 100 / 10) +
                    std::to_string(c % 10) + "5");
    for (double v : {half, fromText, std::nextafter(half, 0.0), std::nextafter(half, 1e20),
                     static_cast<double>(c) / 100, unit(random) * std::pow(10.0, power(random)),
                     static_cast<double>(c) / 100 * 0.0099999998}) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  for (double v : values) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << v);
    ASSERT_EQ(std::bit_cast<uint64_t>(RoundToCents(v)),
              std::bit_cast<uint64_t>(RoundToCentsByText(v)));
    // Wherever the fourteen cells hold the rounded amount, it is their reading, bit for bit.
    const std::string cells = FormatPicture(NumberText(v), "###########.##");
    if (cells[0] != '%') {
      ASSERT_EQ(std::bit_cast<uint64_t>(RoundToCents(v)),
                std::bit_cast<uint64_t>(NumberValue(cells)));
    }
  }
}

}  // namespace
}  // namespace qm

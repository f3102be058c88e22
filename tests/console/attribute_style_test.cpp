/*
 * Checks how a PC text attribute becomes a curses colour pair with bold, blink and reverse flags,
 * and how a pair number turns back into its two colours. The low four bits are the foreground, the
 * next three the background and the top bit blink. Pair numbers depend on the colour mode, so both
 * directions must be given the same one.
 */
#include "console/terminal/attribute_style.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Curses colour numbers.
constexpr int kBlack = 0, kRed = 1, kBlue = 4, kCyan = 6, kWhite = 7;

// The pair is 1 + foreground + 16 * background, so 0x4F gives 1 + 15 + 64 = 80. Bright colours are
// colours of their own here, hence no bold.
TEST(AttributeStyle, SixteenColoursUseOnePairPerCombination) {
  const CursesStyle white = StyleOfAttribute(0x4F, ColorMode::Sixteen);
  EXPECT_EQ(white.pair, 1 + 15 + 16 * 4);
  EXPECT_FALSE(white.bold);
  PairColors colors = ColorsOfPair(white.pair, ColorMode::Sixteen);
  EXPECT_EQ(colors.foreground, kWhite + 8);
  EXPECT_EQ(colors.background, kRed);
  colors = ColorsOfPair(StyleOfAttribute(0x30, ColorMode::Sixteen).pair, ColorMode::Sixteen);
  EXPECT_EQ(colors.foreground, kBlack);
  EXPECT_EQ(colors.background, kCyan);
  EXPECT_TRUE(StyleOfAttribute(0x89, ColorMode::Sixteen).blink);
  EXPECT_LT(StyleOfAttribute(0x7F, ColorMode::Sixteen).pair, PairCount(ColorMode::Sixteen));
}

// With eight colours a bright foreground becomes its plain colour plus bold: 0x09 is blue and
// bold. PC and curses number red and blue the other way round, so PC blue 1 is curses 4.
TEST(AttributeStyle, EightColoursKeepPairZeroForGreyOnBlack) {
  struct Case {
    uint8_t attribute;
    int foreground, background;
    bool bold;
  };
  const Case cases[] = {
      {0x07, kWhite, kBlack, false}, {0x4F, kWhite, kRed, true}, {0x70, kBlack, kWhite, false},
      {0x09, kBlue, kBlack, true},   {0x1E, 3, kBlue, true},     {0x00, kBlack, kBlack, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.attribute));
    const CursesStyle style = StyleOfAttribute(c.attribute, ColorMode::Eight);
    EXPECT_GE(style.pair, 0);
    EXPECT_LT(style.pair, 64);
    EXPECT_EQ(style.bold, c.bold);
    if (style.pair == 0) {
      EXPECT_EQ(c.foreground, kWhite);
      EXPECT_EQ(c.background, kBlack);
    } else {
      const PairColors colors = ColorsOfPair(style.pair, ColorMode::Eight);
      EXPECT_EQ(colors.foreground, c.foreground);
      EXPECT_EQ(colors.background, c.background);
    }
  }
}

TEST(AttributeStyle, WithoutColoursBackgroundsAreReverseVideo) {
  EXPECT_TRUE(StyleOfAttribute(0x70, ColorMode::None).reverse);
  EXPECT_FALSE(StyleOfAttribute(0x0F, ColorMode::None).reverse);
  EXPECT_TRUE(StyleOfAttribute(0x0F, ColorMode::None).bold);
  EXPECT_FALSE(StyleOfAttribute(0x07, ColorMode::None).bold);
}

}  // namespace
}  // namespace qm

/*
 * Checks the two-way mapping between code page 437 bytes and Unicode, with the system's iconv as
 * the reference for 0x80 to 0xFF and fixed glyphs for some of the control bytes.
 */
#include "format/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace qm {
namespace {

TEST(Cp437, UpperHalfMatchesTheSystemCodePage) {
  iconv_t converter = iconv_open("UTF-32LE", "CP437");
  ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    char in = static_cast<char>(byte);
    // UTF-32LE output carries no byte order mark, so one input byte fills exactly the four bytes
    // of out. Reading them as a char32_t needs a little-endian host.
    char32_t out = 0;
    char* inPtr = &in;
    char* outPtr = reinterpret_cast<char*>(&out);
    size_t inLeft = 1, outLeft = sizeof out;
    ASSERT_NE(iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1));
    EXPECT_EQ(Cp437ToUnicode(static_cast<uint8_t>(byte)), out) << byte;
  }
  iconv_close(converter);
}

TEST(Cp437, ControlBytesAreGlyphs) {
  EXPECT_EQ(Cp437ToUnicode(0x00), U' ');
  EXPECT_EQ(Cp437ToUnicode(0x18), U'\u2191');
  EXPECT_EQ(Cp437ToUnicode(0x19), U'\u2193');
  EXPECT_EQ(Cp437ToUnicode(0x1A), U'\u2192');
  EXPECT_EQ(Cp437ToUnicode(0x1B), U'\u2190');
  EXPECT_EQ(Cp437ToUnicode(0x7F), U'\u2302');
  for (int byte = 0; byte < 256; ++byte) {
    char32_t cp = Cp437ToUnicode(static_cast<uint8_t>(byte));
    EXPECT_FALSE(cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) << byte;
  }
}

TEST(Cp437, EveryGlyphMapsBackToItsByte) {
  // Byte 0 is left out because it shares the space glyph with 0x20, and a space can map back to
  // only one of them.
  for (int byte = 1; byte < 256; ++byte) {
    auto back = UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(byte)));
    ASSERT_TRUE(back.has_value()) << byte;
    EXPECT_EQ(*back, byte);
  }
  EXPECT_FALSE(UnicodeToCp437(U'\u20AC').has_value());  // the euro sign has no byte
  EXPECT_EQ(UnicodeToCp437(U'A'), 'A');
}

}  // namespace
}  // namespace qm

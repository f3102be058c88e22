#include "console/terminal/attribute_style.h"

#include <array>
#include <cstddef>

namespace qm {

namespace {
// Curses numbers: black 0, red 1, green 2, yellow 3, blue 4, magenta 5, cyan 6, white 7.
constexpr std::array<int, 8> kPcToCurses = {0, 4, 2, 6, 1, 5, 3, 7};
}  // namespace

int CursesColorOfPc(int pc) {
  return kPcToCurses[static_cast<std::size_t>(pc & 7)];
}

CursesStyle StyleOfAttribute(uint8_t attribute, ColorMode mode) {
  const int fg = attribute & 0x0F;
  const int bg = (attribute >> 4) & 0x07;
  CursesStyle style;
  style.blink = (attribute & 0x80) != 0;
  switch (mode) {
    case ColorMode::Sixteen:
      style.pair = 1 + fg + 16 * bg;
      break;
    case ColorMode::Eight:
      // Pair 0 is the default light grey on black, so the pairs are numbered around it.
      style.pair = bg * 8 + (7 - (fg & 7));
      style.bold = (fg & 8) != 0;
      break;
    case ColorMode::None:
      style.reverse = bg != 0;
      style.bold = (fg & 8) != 0;
      break;
  }
  return style;
}

PairColors ColorsOfPair(int pair, ColorMode mode) {
  if (mode == ColorMode::Sixteen) {
    const int fg = (pair - 1) % 16;
    const int bg = (pair - 1) / 16;
    return {CursesColorOfPc(fg & 7) + (fg & 8), CursesColorOfPc(bg)};
  }
  const int bg = pair / 8;
  const int fg = 7 - pair % 8;
  return {CursesColorOfPc(fg), CursesColorOfPc(bg)};
}

int PairCount(ColorMode mode) {
  switch (mode) {
    case ColorMode::Sixteen:
      return 129;
    case ColorMode::Eight:
      return 64;
    case ColorMode::None:
      return 0;
  }
  return 0;
}

}  // namespace qm

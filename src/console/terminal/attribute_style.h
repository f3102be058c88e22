// How a PC cell attribute is drawn on a curses terminal of 0, 8 or 16 colours.
#pragma once

#include <cstdint>

namespace qm {

// How a terminal can show the sixteen PC colours.
enum class ColorMode {
  None,     // no colours: reverse video for a background, bold for a bright foreground
  Eight,    // 8 colours and 64 pairs: bright foregrounds in bold
  Sixteen,  // 16 colours or more and at least 129 pairs
};

// The curses colour number of a PC colour 0-7 (black, blue, green, cyan, red, magenta, brown,
// light grey).
int CursesColorOfPc(int pc);

// A cell attribute as a curses pair number and video attributes (A_BOLD, A_REVERSE, A_BLINK as
// given by the caller, so this stays free of curses headers).
struct CursesStyle {
  int pair = 0;
  bool bold = false;
  bool reverse = false;
  bool blink = false;
};

CursesStyle StyleOfAttribute(uint8_t attribute, ColorMode mode);

// The foreground and background curses colours that pair number pair must hold in mode.
struct PairColors {
  int foreground, background;
};
PairColors ColorsOfPair(int pair, ColorMode mode);
int PairCount(ColorMode mode);

}  // namespace qm

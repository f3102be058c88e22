// Pictures: rendering a number text through a picture string for the screens and the printer.
#pragma once

#include <string>
#include <string_view>

#include "format/number_text.h"

namespace qm {

// Renders a number text (see NumberText) through a picture: an optional '+' (always show the
// sign), an optional "$$" (floating dollar sign) or "**" / "**$" (fill with '*', optionally with
// the dollar sign), then a run of '#' digit positions, at most one '.' and ',' (exactly one comma
// groups the integer digits by three). The result is exactly as long as the picture, rounded half
// away from zero on the text's digits, right-aligned; a number too wide shows '%' in the first
// cell followed by the rightmost cells of its full rendering. A picture holding anything else, or
// a text holding no digits, gives '%' in every cell.
std::string FormatPicture(std::string_view numberText, std::string_view picture);

// Where the picture field of a labelled picture lies: it begins at the first "$$", "**", '#' or
// '.' (with a '+' just before it) and runs over '#', ',' and one '.'. begin == end when the text
// holds no field.
struct PictureField {
  size_t begin = 0;
  size_t end = 0;
};
PictureField FindPictureField(std::string_view labelledPicture);

// The number text through the picture, never cut: as FormatPicture where it fits, the whole
// rendering where it is wider than the picture. valid is false (and every cell '%') when the
// text holds no digits.
std::string RenderPictureUncut(std::string_view numberText, std::string_view picture, bool& valid);

// The printer's text for one figure: the literal text around one field of '#', ',' and '.'. A
// comma before the point groups by three; the value's own 17 digits are rounded half away from
// zero. A number wider than the field runs on over the blanks before it, ending where the field
// ends; where they are too few, it widens the text, every digit printed and no label cut.
std::string FormatReportPicture(double value, std::string_view reportPicture);

}  // namespace qm

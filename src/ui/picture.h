#pragma once

#include <string>
#include <string_view>

#include "console/cell_screen.h"
#include "ui/number_text.h"

namespace qm {

// Renders a number text (see NumberText) through a picture: an optional '+' (always show the
// sign), an optional "$$" (floating dollar sign) or "**" / "**$" (fill with '*', optionally with
// the dollar sign), then a run of '#' digit positions, at most one '.' and ',' (exactly one comma
// groups the integer digits by three). The result is exactly as long as the picture, rounded half
// away from zero on the text's digits, right-aligned; a number too wide shows '%' in the first
// cell followed by the rightmost cells of its full rendering. A picture holding anything else, or
// a text holding no digits, gives '%' in every cell.
std::string FormatPicture(std::string_view numberText, std::string_view picture);

// Renders a number text through the picture field of a labelled picture straight into the screen
// cells starting at (row, column): the label text in labelAttribute, the field in
// numberAttribute (255 keeps the cells' attributes). The field begins at the first "$$", "**",
// '#' or '.' (with a '+' just before it) and runs over '#', ',' and one '.'. A rendering wider
// than the field runs on into the cells before it. Page -1 is the displayed page, which is also
// page 0; other pages are not shown and get nothing. A text without a field writes nothing.
void PrintPictureAt(CellScreen& screen, std::string_view numberText,
                    std::string_view labelledPicture, int labelAttribute, int numberAttribute,
                    int page, int row, int column);

// A money amount rounded to whole cents, exactly as RoundToCentsByText gives it: the binary value
// is rounded directly where that cannot differ, which is nearly always.
double RoundToCents(double value);
// The rounding by definition: through the 16-digit text and the picture "###########.##"; 0 when
// the magnitude does not fit eleven integer digits (ten for negative amounts).
double RoundToCentsByText(double value);

// The printer's text for one figure: the literal text around one field of '#', ',' and '.'. A
// comma before the point groups by three; the value's own 17 digits are rounded half away from
// zero. A number that needs up to four positions more than the field is printed in full after
// '%'; one that needs more is printed after '%' in the exponent form of the given precision.
std::string FormatReportPicture(double value, std::string_view reportPicture,
                                Precision precision = Precision::Double);

}  // namespace qm

#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qm {

struct App;

// Edits text in a field of width cells at (row, column) with the text field editor, after
// wipeWidth blanks in attribute 0 over the old value. The result is trimmed, stored back and
// written in colorMap(15), padded with blanks to width. Returns fieldExit.
int16_t EditEntryField(App& app, std::string& text, int row, int column, int width,
                       int wipeWidth = 0);

// value rounded to the nearest whole number, ties to even; nothing when that does not fit a
// 16-bit integer.
std::optional<int16_t> RoundToInt16(double value);

}  // namespace qm

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/cell_screen.h"

namespace qm::test {

// The key string for a key name: "Enter", "Esc", "Up", "PgDn", "Alt+S", "Alt+F10", "F2",
// "Space", "Backspace", ...; any other name is typed as its own characters.
std::string KeyNamed(std::string_view name);
// Key names separated by blanks.
std::vector<std::string> KeysNamed(std::string_view names);

// Row as its 80 glyphs in UTF-8.
std::string RowText(const CellScreen& screen, int row);
// Columns first..last of a row as glyphs.
std::string Cells(const CellScreen& screen, int row, int first, int last);
// Row as glyphs, with every run of cells whose attribute is not base written as
// "{attr:text}", so an expectation shows the highlight where it stands.
std::string MarkedRow(const CellScreen& screen, int row, int base);
// The whole screen, one row a line, ready to paste into an expectation.
std::string Dump(const CellScreen& screen);

}  // namespace qm::test

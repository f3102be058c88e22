// Number pictures drawn straight into the screen's cells, labels included.
#pragma once

#include <string_view>

#include "console/cell_screen.h"

namespace qm {

// Renders a number text through the picture field of a labelled picture (see FindPictureField)
// straight into the screen cells starting at (row, column): the label text in labelAttribute,
// the field in numberAttribute (255 keeps the cells' attributes). A rendering wider than the
// field runs on into the cells before it. Page -1 is the displayed page, which is also page 0;
// other pages are not shown and get nothing. A text without a field writes nothing.
void PrintPictureAt(CellScreen& screen, std::string_view numberText,
                    std::string_view labelledPicture, int labelAttribute, int numberAttribute,
                    int page, int row, int column);

}  // namespace qm

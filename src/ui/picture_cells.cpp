/*
 * Draws a labelled picture into screen cells in three pieces: the label before the field, the
 * label after it, and the number rendered through the field.
 */
#include "ui/picture_cells.h"

#include <string>

#include "format/picture.h"

namespace qm {

void PrintPictureAt(CellScreen& screen, std::string_view numberText,
                    std::string_view labelledPicture, int labelAttribute, int numberAttribute,
                    int page, int row, int column) {
  if (page != -1 && page != 0) return;
  const PictureField field = FindPictureField(labelledPicture);
  if (field.begin == field.end) return;
  const int begin = static_cast<int>(field.begin);
  const int end = static_cast<int>(field.end);

  // The labels go first because a number wider than its field is then written over the end of the
  // left one.
  screen.PrintAt(labelledPicture.substr(0, field.begin), row, column, labelAttribute);
  screen.PrintAt(labelledPicture.substr(field.end), row, column + end, labelAttribute);

  bool valid = false;
  const std::string cells = RenderPictureUncut(
      numberText, labelledPicture.substr(field.begin, field.end - field.begin), valid);
  const int length = static_cast<int>(cells.size());
  // The field's right edge stays fixed when the number is too wide: with a field at offsets 10 to
  // 14 and seven cells to draw, end is 15 and the text starts at offset 8.
  if (!valid || length <= end - begin) {
    screen.PrintAt(cells, row, column + begin, numberAttribute);
  } else {
    // Runs on leftwards over the label; PrintAt clips anything before the first cell.
    screen.PrintAt(cells, row, column + end - length, numberAttribute);
  }
}

}  // namespace qm

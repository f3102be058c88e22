/*
 * Holds a text screen in memory as one row-major array of character and attribute pairs. Drawing
 * writes into those cells and clips what falls outside, while saving and restoring copy a
 * rectangle out and back in the same order. Nothing here reaches a terminal; the owner has to show
 * the cells.
 */
#include "console/cell_screen.h"

#include <algorithm>

namespace qm {

namespace {

struct FrameStyle {
  uint8_t horizontal, vertical, topLeft, topRight, bottomLeft, bottomRight;
};

// Styles 1 to 4 are line sets; 3 joins the horizontals of 2 to the verticals of 1, and 4 does the
// reverse. Any other value is itself the character for the whole frame, so 42 draws it in
// asterisks.
FrameStyle StyleChars(int style) {
  switch (style) {
    case 1:
      return {196, 179, 218, 191, 192, 217};
    case 2:
      return {205, 186, 201, 187, 200, 188};
    case 3:
      return {205, 179, 213, 184, 212, 190};
    case 4:
      return {196, 186, 214, 183, 211, 189};
    default: {
      auto c = static_cast<uint8_t>(style & 0xFF);
      return {c, c, c, c, c, c};
    }
  }
}

bool OnScreen(int row, int column) {
  return row >= 1 && row <= CellScreen::kRows && column >= 1 && column <= CellScreen::kColumns;
}

}  // namespace

CellScreen::CellScreen() {
  cells_.fill(Cell{' ', 7});
}

const Cell& CellScreen::At(int row, int column) const {
  if (!OnScreen(row, column)) return outside_;
  return cells_[static_cast<size_t>((row - 1) * kColumns + (column - 1))];
}

// Off the screen the caller gets a spare cell, reset on each call, so a write there harms no
// visible cell and is not seen by the next such call.
Cell& CellScreen::At(int row, int column) {
  if (!OnScreen(row, column)) {
    outside_ = Cell{};
    return outside_;
  }
  return cells_[static_cast<size_t>((row - 1) * kColumns + (column - 1))];
}

// Text runs on through the array, so it wraps at the right edge: "ABC" at row 1, column 79 puts C
// at row 2, column 1. Characters before the first cell or after the last are skipped, but still
// advance the position.
void CellScreen::PrintAt(std::string_view text, int row, int column, int attribute) {
  int offset = (row - 1) * kColumns + (column - 1);
  // Masking to a byte makes -1 equal to 255, so both mean that the attributes are kept.
  int attr = attribute & 0xFF;
  for (char ch : text) {
    if (offset >= 0 && offset < kRows * kColumns) {
      Cell& cell = cells_[static_cast<size_t>(offset)];
      cell.character = static_cast<uint8_t>(ch);
      if (attr != kKeepAttribute) cell.attribute = static_cast<uint8_t>(attr);
    }
    ++offset;
  }
}

void CellScreen::FillWindow(int top, int left, int bottom, int right, int attribute,
                            uint8_t character) {
  int attr = attribute & 0xFF;
  // The bounds are clamped before the loops, so a window partly off the screen fills its visible
  // part and a reversed one fills nothing.
  for (int r = std::max(top, 1); r <= std::min(bottom, kRows); ++r) {
    for (int c = std::max(left, 1); c <= std::min(right, kColumns); ++c) {
      Cell& cell = At(r, c);
      cell.character = character;
      if (attr != kKeepAttribute) cell.attribute = static_cast<uint8_t>(attr);
    }
  }
}

void CellScreen::DrawFrame(int top, int left, int bottom, int right, int style, int attribute) {
  const FrameStyle s = StyleChars(style & 0xFF);
  // Clips each cell by itself, so a frame that hangs over an edge still shows its visible sides.
  auto put = [&](int r, int c, uint8_t ch) {
    if (!OnScreen(r, c)) return;
    Cell& cell = At(r, c);
    cell.character = ch;
    if ((attribute & 0xFF) != kKeepAttribute) cell.attribute = static_cast<uint8_t>(attribute);
  };
  put(top, left, s.topLeft);
  for (int c = left + 1; c < right; ++c) put(top, c, s.horizontal);
  put(top, right, s.topRight);
  for (int r = top + 1; r < bottom; ++r) {
    put(r, left, s.vertical);
    put(r, right, s.vertical);
  }
  put(bottom, left, s.bottomLeft);
  for (int c = left + 1; c < right; ++c) put(bottom, c, s.horizontal);
  put(bottom, right, s.bottomRight);
}

// Cells off the screen are stored too, two bytes each like the others, so the buffer size depends
// on the rectangle alone.
std::vector<uint8_t> CellScreen::SaveWindow(int top, int left, int bottom, int right) const {
  std::vector<uint8_t> buffer;
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      const Cell& cell = At(r, c);
      buffer.push_back(cell.character);
      buffer.push_back(cell.attribute);
    }
  }
  return buffer;
}

void CellScreen::RestoreWindow(int top, int left, int bottom, int right,
                               const std::vector<uint8_t>& buffer) {
  size_t i = 0;
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      // A buffer too short for the rectangle ends the restore and leaves the remaining cells
      // alone.
      if (i + 1 >= buffer.size()) return;
      if (OnScreen(r, c)) At(r, c) = Cell{buffer[i], buffer[i + 1]};
      // Advances for hidden cells as well, which keeps the buffer in step with the order
      // SaveWindow wrote. Restoring needs the same rectangle.
      i += 2;
    }
  }
}

void CellScreen::SetColors(int foreground, int background, int /*border*/) {
  // Existing cells keep their colours until the next ClearScreen. Foreground 14 on background 1
  // gives 16 + 14 = 30; the mask of 7 keeps the blink bit clear.
  clearAttribute_ = static_cast<uint8_t>(((background & 7) << 4) | (foreground & 15));
}

void CellScreen::ClearScreen() {
  cells_.fill(Cell{' ', clearAttribute_});
  cursor.row = 1;
  cursor.column = 1;
}

}  // namespace qm

// CellScreen: the 25 x 80 cells of characters and attributes and the cursor, with the cell
// operations (print, fill, frames, saved windows); it never touches the real terminal.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "format/cp437.h"  // TrimBlanks, for the texts the cells are written from

namespace qm {

// One character cell: a code page 437 byte and its attribute
// (foreground bits 0-3, background bits 4-6, blink bit 7).
struct Cell {
  uint8_t character = ' ';
  uint8_t attribute = 7;
  bool operator==(const Cell&) const = default;
};

// The cursor: position, visibility and shape as first and last scan line of the cell.
struct Cursor {
  int row = 1;
  int column = 1;
  bool visible = true;
  int firstLine = 6;
  int lastLine = 7;
  bool operator==(const Cursor&) const = default;
};

// Attribute value meaning "write the characters, keep each cell's attribute".
inline constexpr int kKeepAttribute = 255;

// The 25 x 80 text screen. Rows and columns count from 1; writing never scrolls and never
// moves the cursor. Arguments outside the screen are clipped rather than trusted.
class CellScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  CellScreen();

  const Cell& At(int row, int column) const;
  Cell& At(int row, int column);
  bool operator==(const CellScreen&) const = default;

  void PrintAt(std::string_view text, int row, int column, int attribute);
  void FillWindow(int top, int left, int bottom, int right, int attribute, uint8_t character);
  void DrawFrame(int top, int left, int bottom, int right, int style, int attribute);
  std::vector<uint8_t> SaveWindow(int top, int left, int bottom, int right) const;
  void RestoreWindow(int top, int left, int bottom, int right, const std::vector<uint8_t>& buffer);
  void SetColors(int foreground, int background, int border);
  void ClearScreen();

  // The attribute ClearScreen fills with (background * 16 + foreground).
  uint8_t ClearAttribute() const { return clearAttribute_; }

  Cursor cursor;

 private:
  std::array<Cell, kRows * kColumns> cells_{};
  uint8_t clearAttribute_ = 7;
  Cell outside_{};
};

}  // namespace qm

#include "ui/picture_cells.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/cell_screen.h"
#include "format/number_text.h"

namespace qm {
namespace {
// Cells in reading order from a linear screen offset, as text and as attribute marks:
// 'L' the label attribute, 'N' the number attribute, '.' the cell's original attribute.
struct CellRun {
  std::string text;
  std::string marks;
};

constexpr uint8_t kBackground = 0x07;
constexpr uint8_t kLabel = 0x1F;
constexpr uint8_t kNumber = 0x4E;

CellRun ReadCells(const CellScreen& screen, int offset, size_t count) {
  CellRun run;
  for (size_t i = 0; i < count; ++i, ++offset) {
    const Cell& cell =
        screen.At(offset / CellScreen::kColumns + 1, offset % CellScreen::kColumns + 1);
    run.text += static_cast<char>(cell.character);
    run.marks += cell.attribute == kLabel ? 'L' : cell.attribute == kNumber ? 'N' : '.';
  }
  return run;
}

TEST(PrintPictureAtTest, WritesLabelAndNumberIntoTheCells) {
  struct Case {
    std::string text;
    const char* labelled;
    int labelAttribute;
    int numberAttribute;
    int page;
    int row;
    int column;
    int before;  // cells shown before (row, column)
    const char* expectedText;
    const char* expectedMarks;
  };
  const int l = kLabel;
  const int n = kNumber;
  const Case cases[] = {
      {NumberText(150000.5), "NET TO BORROWER               =     #########,.##", l, n, -1, 10, 5,
       1, "~NET TO BORROWER               =        150,000.50~",
       ".LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLNNNNNNNNNNNNN."},
      // The '%' after the field is label text.
      {NumberText(8.25), "##.##%", l, n, -1, 3, 1, 0, " 8.25%~", "NNNNNL."},
      {NumberText(1234.5), " period is ##########,.##   ", l, n, 0, 12, 20, 1,
       "~ period is       1,234.50   ~", ".LLLLLLLLLLLNNNNNNNNNNNNNNLLL."},
      // A lone '$', a lone '*' and an early ',' are label text; a '+' joins the field.
      {NumberText(12.5), "PRICE $ * , ####.##", l, n, -1, 5, 1, 0, "PRICE $ * ,   12.50~",
       "LLLLLLLLLLLLNNNNNNN."},
      // A second point ends the field.
      {NumberText(8.25), "RATE IS ##.##.", l, n, -1, 5, 1, 0, "RATE IS  8.25.~", "LLLLLLLLNNNNNL."},
      {NumberText(1.5), "RATE +##.##", l, n, -1, 5, 1, 0, "RATE  +1.50~", "LLLLLNNNNNN."},
      {NumberText(-12.5), "COST $$####.##", l, n, -1, 5, 1, 0, "COST   -$12.50~",
       "LLLLLNNNNNNNNN."},
      {NumberText(7), "**$###.## DUE", l, n, -1, 5, 1, 0, "****$7.00 DUE~", "NNNNNNNNNLLLL."},
      // Too wide: the rendering runs on over the label, in the number attribute.
      {NumberText(12345), "AB ####", l, n, -1, 7, 10, 1, "~AB12345~", ".LLNNNNN."},
      // 255 keeps the cells' attributes.
      {NumberText(8.25), "##.##%", l, kKeepAttribute, -1, 3, 1, 0, " 8.25%~", ".....L."},
      {NumberText(8.25), "##.##%", kKeepAttribute, n, -1, 3, 1, 0, " 8.25%~", "NNNNN.."},
      {" INF", "AB ###", l, n, -1, 7, 10, 0, "AB %%%~", "LLLNNN."},
      // Writing runs on across the row end.
      {NumberText(5), "ab ##", l, n, -1, 3, 78, 0, "ab  5~", "LLLNN."},
      // No field, or a page that is not shown: nothing at all.
      {NumberText(5), "TOTAL", l, n, -1, 5, 1, 1, "~~~~~~~", "......."},
      {NumberText(5), "TOTAL ##", l, n, 1, 5, 1, 0, "~~~~~~~~~", "........."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" through \"" << c.labelled << '"');
    CellScreen screen;
    screen.FillWindow(1, 1, CellScreen::kRows, CellScreen::kColumns, kBackground, '~');
    const Cursor cursor = screen.cursor;
    PrintPictureAt(screen, c.text, c.labelled, c.labelAttribute, c.numberAttribute, c.page, c.row,
                   c.column);
    const int offset = (c.row - 1) * CellScreen::kColumns + (c.column - 1) - c.before;
    const std::string expectedText = c.expectedText;
    const CellRun run = ReadCells(screen, offset, expectedText.size());
    EXPECT_EQ(run.text, expectedText);
    EXPECT_EQ(run.marks, c.expectedMarks);
    EXPECT_EQ(screen.cursor, cursor);
  }
}

TEST(PrintPictureAtTest, DropsWhatWouldLandBeforeTheFirstCell) {
  CellScreen screen;
  screen.FillWindow(1, 1, CellScreen::kRows, CellScreen::kColumns, kBackground, '~');
  CellScreen untouched = screen;
  PrintPictureAt(screen, NumberText(12345), "####", kLabel, kNumber, -1, 1, 1);
  EXPECT_EQ(ReadCells(screen, 0, 5).text, "2345~");
  for (int c = 1; c <= 4; ++c) untouched.At(1, c) = screen.At(1, c);
  EXPECT_EQ(screen, untouched);
}

}  // namespace
}  // namespace qm

/*
 * Checks drawing on a text screen of 25 rows by 80 columns, both counted from 1, where a cell
 * holds a character and a colour attribute. The screen tests draw on a fresh CellScreen, blank in
 * attribute 7, then read characters back through Cells and colours through At. Attribute 255 means
 * that a cell keeps the colour it has. The last tests cover TrimBlanks, which needs no screen.
 */
#include "console/cell_screen.h"

#include <gtest/gtest.h>

#include "support/screen_text.h"

namespace qm {
namespace {

using test::Cells;

TEST(CellScreen, PrintAtWrapsOntoTheNextRowAndNeverMovesTheCursor) {
  CellScreen screen;
  screen.cursor.row = 3;
  screen.cursor.column = 9;
  // Columns 78 to 80 take ABC, and DE goes on in columns 1 and 2 of row 11.
  screen.PrintAt("ABCDE", 10, 78, 0x1E);
  EXPECT_EQ(Cells(screen, 10, 77, 80), " ABC");
  EXPECT_EQ(Cells(screen, 11, 1, 3), "DE ");
  EXPECT_EQ(screen.At(11, 2).attribute, 0x1E);
  EXPECT_EQ(screen.At(10, 77).attribute, 7);
  EXPECT_EQ(screen.cursor.row, 3);
  EXPECT_EQ(screen.cursor.column, 9);
}

TEST(CellScreen, EmptyTextChangesNothingAndTextPastTheLastCellIsCut) {
  CellScreen screen;
  const CellScreen before = screen;
  screen.PrintAt("", 5, 5, 0x70);
  EXPECT_EQ(screen, before);
  // X and Y take the last two cells and Z has none left. The first cell is checked below because
  // the text must not wrap round to the top.
  screen.PrintAt("XYZ", 25, 79, 0x70);
  EXPECT_EQ(Cells(screen, 25, 79, 80), "XY");
  EXPECT_EQ(Cells(screen, 1, 1, 1), " ");
}

TEST(CellScreen, Attribute255WritesOnlyTheCharacters) {
  CellScreen screen;
  // The bar's colour differs from a fresh screen's 7, so a write that reset the attribute would
  // show.
  screen.FillWindow(12, 10, 12, 30, 0x30, ' ');
  screen.PrintAt("Bar", 12, 12, 255);
  EXPECT_EQ(Cells(screen, 12, 12, 14), "Bar");
  for (int c = 10; c <= 30; ++c) EXPECT_EQ(screen.At(12, c).attribute, 0x30) << c;
}

TEST(CellScreen, FillWindowCoversTheRectangleOnly) {
  CellScreen screen;
  // The corners are top, left, bottom, right, all included: rows 6 to 8, columns 3 to 5.
  screen.FillWindow(6, 3, 8, 5, 0x4F, '*');
  EXPECT_EQ(Cells(screen, 6, 2, 6), " *** ");
  EXPECT_EQ(Cells(screen, 8, 3, 5), "***");
  EXPECT_EQ(Cells(screen, 9, 3, 5), "   ");
  EXPECT_EQ(screen.At(7, 4).attribute, 0x4F);
  screen.FillWindow(6, 3, 8, 5, 255, '-');
  EXPECT_EQ(screen.At(7, 4).attribute, 0x4F);
  EXPECT_EQ(Cells(screen, 7, 3, 5), "---");
}

TEST(CellScreen, DoubleFrameWithOneInteriorRow) {
  CellScreen screen;
  // Printed before the frame, to show that drawing one leaves its interior alone.
  screen.PrintAt("inside", 2, 10, 0x07);
  screen.DrawFrame(1, 2, 3, 79, 2, 9);
  EXPECT_EQ(
      test::RowText(screen, 1), " ╔" + [] {
        std::string s;
        // Columns 2 to 79 are 78 cells, less two corners.
        for (int i = 0; i < 76; ++i) s += "═";
        return s;
      }() + "╗ ");
  EXPECT_EQ(Cells(screen, 2, 1, 3), " ║ ");
  EXPECT_EQ(Cells(screen, 2, 10, 15), "inside");
  EXPECT_EQ(Cells(screen, 2, 78, 80), " ║ ");
  EXPECT_EQ(Cells(screen, 3, 2, 3), "╚═");
  EXPECT_EQ(Cells(screen, 3, 79, 79), "╝");
  EXPECT_EQ(screen.At(3, 40).attribute, 9);
}

TEST(CellScreen, FrameStyles) {
  struct Case {
    int style;
    std::string top, side;
  };
  const Case cases[] = {
      {1, "┌─┐", "│"}, {2, "╔═╗", "║"}, {3, "╒═╕", "│"}, {4, "╓─╖", "║"}, {219, "███", "█"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    CellScreen screen;
    screen.DrawFrame(5, 5, 7, 7, c.style, 0x0F);
    EXPECT_EQ(Cells(screen, 5, 5, 7), c.top);
    EXPECT_EQ(Cells(screen, 6, 5, 5), c.side);
    EXPECT_EQ(Cells(screen, 6, 6, 6), " ");
  }
}

TEST(CellScreen, SaveAndRestoreWindowRoundTrip) {
  CellScreen screen;
  screen.PrintAt("Hello", 10, 10, 0x1F);
  const auto saved = screen.SaveWindow(10, 9, 11, 15);
  // Two rows of seven cells at two bytes each, character then attribute. The window starts at
  // column 9, so the H of column 10 is the second cell, bytes 2 and 3.
  ASSERT_EQ(saved.size(), 2u * 7 * 2);
  EXPECT_EQ(saved[2], 'H');
  EXPECT_EQ(saved[3], 0x1F);
  // Overwriting everything proves that the text comes from the saved bytes, and the # left in
  // column 8 that restoring stays inside its window.
  screen.FillWindow(1, 1, 25, 80, 0x70, '#');
  screen.RestoreWindow(10, 9, 11, 15, saved);
  EXPECT_EQ(Cells(screen, 10, 9, 15), " Hello ");
  EXPECT_EQ(screen.At(10, 10).attribute, 0x1F);
  EXPECT_EQ(Cells(screen, 10, 8, 8), "#");
}

TEST(CellScreen, ClearScreenUsesTheColoursSetAndHomesTheCursor) {
  CellScreen screen;
  screen.SetColors(9, 0, 0);
  screen.cursor.row = 12;
  screen.ClearScreen();
  EXPECT_EQ(screen.At(25, 80).attribute, 9);
  EXPECT_EQ(screen.cursor.row, 1);
  EXPECT_EQ(screen.cursor.column, 1);
}

TEST(TrimBlanks, BlanksAndNulsAtBothEnds) {
  struct Case {
    std::string in, out;
  };
  // Strings holding NULs are built with a length, since a bare literal would end at its first NUL.
  const Case cases[] = {{"   ", ""},      {std::string(3, '\0'), ""},      {"", ""},
                        {" A B ", "A B"}, {std::string("\0 X\0", 4), "X"}, {"AB", "AB"}};
  for (const auto& c : cases) EXPECT_EQ(TrimBlanks(c.in), c.out) << c.in;
}

// With bytes of its own, only those: a CSV field loses its blanks and tabs, not its NULs.
TEST(TrimBlanks, TheBytesGiven) {
  EXPECT_EQ(TrimBlanks(" \t x\ty \t", " \t"), "x\ty");
  EXPECT_EQ(TrimBlanks(std::string("\0 x\0", 4), " \t"), std::string("\0 x\0", 4));
  EXPECT_EQ(TrimBlanks("\t\t", " \t"), "");
}

}  // namespace
}  // namespace qm

#include "platform/cell_buffer.h"

#include <gtest/gtest.h>

namespace quelt {
namespace {

TEST(CellBuffer, TextThatDoesNotFitStartsOnTheNextRow) {
  CellBuffer screen;
  screen.Locate(3, 75);
  screen.Print("abcdefghij");
  EXPECT_EQ(screen.RowText(3).substr(74), "      ");
  EXPECT_EQ(screen.RowText(4).substr(0, 10), "abcdefghij");
  EXPECT_EQ(screen.CursorRow(), 4);
  EXPECT_EQ(screen.CursorCol(), 11);
}

TEST(CellBuffer, WriteIntoColumn80LeavesTheCursorPending) {
  CellBuffer screen;
  screen.Locate(25, 71);
  screen.Print("0123456789");
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.CursorCol(), 81);
  EXPECT_EQ(screen.At(25, 80).ch, '9');
  // A line end in that state moves one row (and scrolls at the bottom).
  screen.NewLine();
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.At(24, 80).ch, '9');
}

TEST(CellBuffer, LongTextWrapsCellByCellAndScrolls) {
  CellBuffer screen;
  screen.Locate(25, 1);
  screen.Print(std::string(85, 'x'));
  EXPECT_EQ(screen.RowText(24), std::string(80, 'x'));
  EXPECT_EQ(screen.RowText(25).substr(0, 6), "xxxxx ");
}

TEST(CellBuffer, ClsUsesTheCurrentColoursAndBlinkComesFromHighForegrounds) {
  CellBuffer screen;
  screen.SetColour(Colour::Dos(31, 1));
  screen.Cls();
  EXPECT_EQ(screen.At(10, 10).colour, (Colour{15, 1, true}));
  EXPECT_EQ(screen.CurrentColour(), (Colour{15, 1, true}));
}

TEST(CellBuffer, Cp437GlyphsReadBackAsUnicode) {
  CellBuffer screen;
  screen.Print("\xC9\xCD\xBB\xDB\xFE\x10");
  EXPECT_EQ(screen.RowText(1).substr(0, 18), "╔═╗█■►");
}

}  // namespace
}  // namespace quelt

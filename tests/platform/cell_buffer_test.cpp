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

// A screen shown as a copy of another changes, for the backend, only when something differs.
TEST(CellBuffer, CopyFromTakesCellsAndCursorButNotTheColours) {
  CellBuffer drawn;
  drawn.SetColour(Colour::Dos(14, 1));
  drawn.Locate(7, 71);
  drawn.Print("0123456789");
  drawn.Print("x");
  drawn.SetCursorVisible(false);
  CellBuffer shown;
  shown.CopyFrom(drawn);
  EXPECT_EQ(shown.RowText(7).substr(70), "0123456789");
  EXPECT_EQ(shown.At(8, 1), (Cell{'x', Colour::Dos(14, 1)}));
  EXPECT_EQ((ScreenPos{shown.CursorRow(), shown.CursorCol()}), (ScreenPos{8, 2}));
  EXPECT_FALSE(shown.CursorVisible());
  EXPECT_EQ(shown.CurrentColour(), Colour::Dos(7, 0));
  const std::uint64_t generation = shown.Generation();
  shown.CopyFrom(drawn);
  shown.SetCursorVisible(false);
  EXPECT_EQ(shown.Generation(), generation);
  drawn.Put(25, 80, Cell{'!', Colour{}});
  shown.CopyFrom(drawn);
  EXPECT_GT(shown.Generation(), generation);
  EXPECT_EQ(shown.At(25, 80).ch, '!');
}

}  // namespace
}  // namespace quelt

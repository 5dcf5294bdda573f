/*
 * Checks the screen kept as a grid of 25 rows and 80 columns, both counted from 1: how printing
 * moves the cursor, wraps and scrolls, and how bulk writes are cut off at the edges. Each test
 * builds its own buffers, changes them and reads back rows, cells and the cursor. The last two
 * also follow the generation number, by which a backend can tell that the screen changed.
 */
#include "platform/cell_buffer.h"

#include <gtest/gtest.h>

#include <utility>

namespace quelt {
namespace {

TEST(CellBuffer, TextThatDoesNotFitStartsOnTheNextRow) {
  CellBuffer screen;
  screen.Locate(3, 75);
  screen.Print("abcdefghij");
  // Columns 75 to 80 hold six characters and the text has ten, so it moves whole to row 4 and the
  // six cells stay blank.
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
  // The ten digits end exactly in column 80. Column 81 marks the pending state: the row is full,
  // but nothing has wrapped or scrolled yet.
  EXPECT_EQ(screen.CursorCol(), 81);
  EXPECT_EQ(screen.At(25, 80).ch, '9');
  // A line end in that state moves one row (and scrolls at the bottom).
  screen.NewLine();
  EXPECT_EQ(screen.CursorRow(), 25);
  // One scroll took the digit from row 25 to row 24; a wrap followed by a line end would have left
  // it on row 23.
  EXPECT_EQ(screen.At(24, 80).ch, '9');
}

TEST(CellBuffer, LongTextWrapsCellByCellAndScrolls) {
  CellBuffer screen;
  screen.Locate(25, 1);
  screen.Print(std::string(85, 'x'));
  // No row can hold 85 characters, so the text starts where it stands: 80 fill row 25, the scroll
  // lifts them to row 24, and five remain.
  EXPECT_EQ(screen.RowText(24), std::string(80, 'x'));
  EXPECT_EQ(screen.RowText(25).substr(0, 6), "xxxxx ");
}

TEST(CellBuffer, ClsUsesTheCurrentColoursAndBlinkComesFromHighForegrounds) {
  CellBuffer screen;
  // Foreground 31 is 15 plus 16, and the 16 becomes the blink flag.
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

// The terminal's bulk writes keep to the screen and to the row, and each tells the backend.
TEST(CellBuffer, BulkWritesStayOnTheirRowAndCountAsChanges) {
  CellBuffer screen;
  const Colour pen = Colour::Dos(14, 1);
  std::uint64_t generation = screen.Generation();
  auto changed = [&] { return std::exchange(generation, screen.Generation()) != generation; };

  // From column 76 only five cells remain, so "fgh" is dropped rather than wrapped, and the answer
  // counts what was written.
  EXPECT_EQ(screen.Write(2, 76, "abcdefgh", pen), 5u);
  EXPECT_EQ(screen.RowText(2).substr(75), "abcde");
  EXPECT_EQ(screen.At(3, 1).ch, ' ');
  EXPECT_EQ(screen.At(2, 80), (Cell{'e', pen}));
  EXPECT_TRUE(changed());
  EXPECT_EQ(screen.Write(26, 1, "x", pen), 0u);
  EXPECT_EQ(screen.Write(1, 81, "x", pen), 0u);

  // The end column 200 is cut to 80, so only columns 78 to 80 get dashes. An end before the start,
  // as below, fills nothing.
  screen.Fill(2, 78, 200, Cell{'-', pen});
  EXPECT_EQ(screen.RowText(2).substr(75), "ab---");
  EXPECT_TRUE(changed());
  screen.Fill(2, 5, 4, Cell{'!', pen});
  EXPECT_EQ(screen.RowText(2).find('!'), std::string::npos);

  screen.Put(1, 1, Cell{'1', pen});
  screen.ScrollUp(Cell{' ', Colour::Dos(7, 4)});
  EXPECT_EQ(screen.RowText(1).substr(75), "ab---");
  // The new bottom row takes the given cell, while the old one moves to row 24 with its own
  // colours.
  EXPECT_EQ(screen.At(25, 40), (Cell{' ', Colour::Dos(7, 4)}));
  EXPECT_EQ(screen.At(24, 40), (Cell{' ', Colour::Dos(7, 0)}));
  EXPECT_TRUE(changed());

  ASSERT_EQ(screen.Row(1).size(), std::size_t{kScreenCols});
  EXPECT_EQ(screen.Row(1)[79], (Cell{'-', pen}));
  EXPECT_TRUE(screen.Row(0).empty());
  EXPECT_TRUE(screen.Row(26).empty());
}

// A screen shown as a copy of another changes, for the backend, only when something differs.
TEST(CellBuffer, CopyFromTakesCellsAndCursorButNotTheColours) {
  CellBuffer drawn;
  drawn.SetColour(Colour::Dos(14, 1));
  drawn.Locate(7, 71);
  drawn.Print("0123456789");
  // The digits leave the cursor pending after column 80, so this character lands on row 8, column
  // 1.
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

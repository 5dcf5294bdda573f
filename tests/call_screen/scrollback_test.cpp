#include "call_screen/scrollback.h"

#include <gtest/gtest.h>

#include <string>

#include "call_screen/ansi_terminal.h"
#include "call_screen/history_view.h"

namespace quelt {
namespace {

std::string Text(std::span<const Cell> cells) {
  std::string text;
  for (const Cell& cell : cells) text += static_cast<char>(cell.ch);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string RowOf(const CellBuffer& screen, int row) {
  std::string text;
  for (int col = 1; col <= kScreenCols; ++col) text += static_cast<char>(screen.At(row, col).ch);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string Numbered(int n) { return "line " + std::to_string(n); }

// A board that sends lines "line 1" to "line <last>", each ended CR LF, from the top of a blank
// screen: the screen keeps the last 24 of them above its empty row 25, and each line before
// those scrolled off its top.
struct Board {
  explicit Board(std::size_t capacity = Scrollback::kDefaultLines) : history(capacity) {}
  void Send(int first, int last) {
    std::string bytes;
    for (int n = first; n <= last; ++n) bytes += Numbered(n) + "\r\n";
    terminal.Feed(bytes);
  }
  CellBuffer screen;
  Scrollback history;
  AnsiTerminal terminal{screen, &history};
};

TEST(Scrollback, KeepsTheLinesThatLeaveTheTopWithTheirColours) {
  Board board;
  board.terminal.Feed("\x1b[1;31mred\x1b[0m\r\n");
  board.Send(2, 26);
  ASSERT_EQ(board.history.Size(), 2U);
  EXPECT_EQ(board.history.First(), 0U);
  EXPECT_EQ(Text(board.history.Line(0)), "red");
  EXPECT_EQ(board.history.Line(0)[0].colour, Colour::Dos(12, 0));
  EXPECT_EQ(board.history.Line(0)[3].colour, Colour::Dos(7, 0));
  EXPECT_EQ(Text(board.history.Line(1)), Numbered(2));
  EXPECT_EQ(RowOf(board.screen, 1), Numbered(3));
}

// A board that talks for hours holds no more than the ring: the newest lines, in order.
TEST(Scrollback, ThirtyThousandLinesKeepTheLastTenThousandInBoundedMemory) {
  Board board;
  board.Send(1, 10024);
  ASSERT_EQ(board.history.Size(), 10000U);
  const std::size_t bytes_when_full = board.history.HeldBytes();
  EXPECT_EQ(bytes_when_full, 10000U * kScreenCols * sizeof(Cell));
  board.Send(10025, 30000);
  EXPECT_EQ(board.history.Size(), 10000U);
  EXPECT_EQ(board.history.Capacity(), 10000U);
  EXPECT_EQ(board.history.HeldBytes(), bytes_when_full);
  EXPECT_EQ(board.history.End(), 29976U);
  EXPECT_EQ(board.history.First(), 19976U);
  EXPECT_EQ(Text(board.history.Line(19976)), Numbered(19977));
  EXPECT_EQ(Text(board.history.Line(25000)), Numbered(25001));
  EXPECT_EQ(Text(board.history.Line(29975)), Numbered(29976));
  EXPECT_EQ(RowOf(board.screen, 1), Numbered(29977));
}

TEST(Scrollback, ARingOfThreeOverwritesItsOldestLine) {
  Board board(3);
  board.Send(1, 29);  // lines 1 to 5 scrolled off
  ASSERT_EQ(board.history.Size(), 3U);
  EXPECT_EQ(board.history.First(), 2U);
  for (std::uint64_t n = 2; n < 5; ++n)
    EXPECT_EQ(Text(board.history.Line(n)), Numbered(static_cast<int>(n) + 1));
}

// The view over 30,000 lines sent: 29,976 scrolled off, the ring keeps lines 19,977 to 29,976,
// and the call screen has lines 29,977 to 30,000 on rows 1 to 24.
struct ThirtyThousandLines : Board {
  ThirtyThousandLines() { Send(1, 30000); }
};

struct HistoryViewTest : ::testing::Test {
  // Row 1 to 25 of the view, each as the number of its line; 0 for a blank row.
  void ExpectRows(int first_line, int blank_rows = 0) {
    CellBuffer shown;
    view.Draw(shown);
    for (int row = 1; row <= kScreenRows - blank_rows; ++row)
      EXPECT_EQ(RowOf(shown, row), Numbered(first_line + row - 1)) << "row " << row;
    for (int row = kScreenRows - blank_rows + 1; row <= kScreenRows; ++row)
      EXPECT_EQ(RowOf(shown, row), "") << "row " << row;
    EXPECT_FALSE(shown.CursorVisible());
  }
  ThirtyThousandLines board;
  HistoryView view{board.history, board.screen};
};

TEST_F(HistoryViewTest, OpensOnTheLastPageOfTheHistory) { ExpectRows(29952); }

TEST_F(HistoryViewTest, MovesByLinesAndPagesAndStopsAtBothEnds) {
  view.Scroll(-1);
  ExpectRows(29951);
  view.Scroll(-25);
  view.Scroll(-25);
  ExpectRows(29901);
  view.Scroll(3);
  ExpectRows(29904);
  view.Scroll(-(std::int64_t{1} << 40));  // the oldest line held
  ExpectRows(19977);
  view.Scroll(-1);
  ExpectRows(19977);
  view.Scroll(25 * 4 + 2);  // the middle
  ExpectRows(20079);
  view.Scroll(std::int64_t{1} << 40);  // the call screen whole, its empty row 25 below
  ExpectRows(29977, 1);
  view.Scroll(1);
  ExpectRows(29977, 1);
  view.Scroll(-1);  // the last line that left, the call screen below it
  ExpectRows(29976);
}

// What the board sends while the view is open goes to the call screen and the history, not into
// the view, even as it pushes the oldest lines out of the ring.
TEST_F(HistoryViewTest, LinesArrivingMeanwhileLeaveTheViewAsItWas) {
  board.Send(30001, 30010);
  ExpectRows(29952);
  view.Scroll(std::int64_t{1} << 40);
  ExpectRows(29977, 1);
  view.Scroll(-(std::int64_t{1} << 40));
  ExpectRows(19987);  // ten of the oldest are gone
  EXPECT_EQ(RowOf(board.screen, 1), Numbered(29987));
}

TEST(HistoryView, AShortHistoryIsFollowedByTheCallScreen) {
  Board board;
  board.Send(1, 30);  // lines 1 to 6 left the top
  HistoryView view(board.history, board.screen);
  CellBuffer shown;
  view.Draw(shown);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(RowOf(shown, row), Numbered(row)) << row;
  view.Scroll(-1);
  view.Draw(shown);
  EXPECT_EQ(RowOf(shown, 1), Numbered(1));
  view.Scroll(6);
  view.Draw(shown);
  EXPECT_EQ(RowOf(shown, 1), Numbered(7));
  EXPECT_EQ(RowOf(shown, 25), "");
}

}  // namespace
}  // namespace quelt

#include "core/console_helpers.h"

#include <gtest/gtest.h>

#include "support/console_fixture.h"

namespace quelt {
namespace {

struct RubOutCase {
  int row, col;            // cursor before
  int back_row, back_col;  // the blanked cell, where the cursor stays
};

TEST(RubOut, StepsBackBlanksAndStays) {
  const RubOutCase cases[] = {
      {5, 10, 5, 9},   // within a row
      {5, 81, 5, 80},  // pending after column 80
      {6, 1, 5, 80},   // back across the row start
      {1, 1, 1, 1},    // nowhere to go: the cell under the cursor
  };
  for (const RubOutCase& c : cases) {
    test::ConsoleFixture t;
    CellBuffer& screen = t.platform.Screen();
    for (int row = 1; row <= 6; ++row) {
      screen.Locate(row, 1);
      screen.Print(std::string(80, 'x'));
    }
    if (c.col == 81) {
      screen.Locate(c.row, 80);
      screen.Print("x");
    } else {
      screen.Locate(c.row, c.col);
    }
    RubOut(t.console);
    EXPECT_EQ(screen.At(c.back_row, c.back_col).ch, ' ') << c.row << "," << c.col;
    EXPECT_EQ(screen.CursorRow(), c.back_row) << c.row << "," << c.col;
    EXPECT_EQ(screen.CursorCol(), c.back_col) << c.row << "," << c.col;
  }
}

struct PauseCase {
  double start;  // time of day when the pause begins
  double seconds;
};

// A pause lasts its time, across midnight too, in a wait or two rather than one a tick.
TEST(Pause, LastsItsTimeInAFewWaits) {
  const PauseCase cases[] = {{36000.0, 10.0}, {86399.5, 2.0}, {86395.0, 10.0}, {100.0, 0.25}};
  for (const PauseCase& c : cases) {
    test::ConsoleFixture t;
    t.platform.now_seconds = c.start;
    Pause(t.console, c.seconds);
    EXPECT_NEAR(SecondsBetween(c.start, t.platform.now_seconds), c.seconds, 0.002) << c.start;
    EXPECT_LE(t.platform.rests, 2) << c.start;
  }
}

}  // namespace
}  // namespace quelt

/*
 * Checks how a list of screen areas turns a click into a key, and that an event answers for the
 * one kind of input it was made with, or for none.
 */
#include "core/input_event.h"

#include <gtest/gtest.h>

#include <optional>

namespace quelt {
namespace {

// Order matters: the last area covers the other two, so if it came first it would take their
// clicks, and 'E' and the blank could not be reached.
constexpr ClickArea kAreas[] = {
    {3, 21, 21, 'E'},     // one cell
    {7, 27, 34, ' '},     // a span of one row
    {1, 1, 80, 'x', 22},  // rows 1 to 22, behind the two above
};

struct ClickCase {
  ScreenPos pos;
  std::optional<char> key;
};

TEST(KeyForClick, GivesTheKeyOfTheFirstAreaThatHoldsTheCell) {
  // {7, 34} is the last cell of the span, and {7, 35} falls through to 'x'. Row 23, column 81 and
  // row 0 lie outside all three areas.
  const ClickCase cases[] = {
      {{3, 21}, 'E'}, {{3, 20}, 'x'},           {{3, 22}, 'x'},         {{7, 27}, ' '},
      {{7, 34}, ' '}, {{7, 35}, 'x'},           {{1, 1}, 'x'},          {{22, 80}, 'x'},
      {{23, 1}, {}},  {{22, 81}, std::nullopt}, {{0, 5}, std::nullopt},
  };
  for (const ClickCase& c : cases)
    EXPECT_EQ(KeyForClick(kAreas, c.pos), c.key) << c.pos.row << "," << c.pos.col;
}

TEST(KeyForClick, NoAreasNoKey) { EXPECT_EQ(KeyForClick({}, ScreenPos{5, 5}), std::nullopt); }

TEST(InputEvent, SaysWhatItHolds) {
  EXPECT_FALSE(InputEvent{});
  const InputEvent key = InputEvent::OfKey(Key::Of('a'));
  EXPECT_TRUE(key.IsKey(Key::Of('a')));
  EXPECT_FALSE(key.IsKey(Key::Of('b')));
  EXPECT_FALSE(key.IsArrow());
  const InputEvent arrow = InputEvent::OfArrow(Arrow{-1, 0});
  EXPECT_TRUE(arrow.IsArrow());
  EXPECT_FALSE(arrow.IsKey());
  EXPECT_EQ(arrow.arrow, (Arrow{-1, 0}));
  const InputEvent click = InputEvent::OfClick(Click{{4, 9}, MouseButton::Right});
  EXPECT_TRUE(click.IsClick());
  EXPECT_EQ(click.click.pos, (ScreenPos{4, 9}));
  EXPECT_EQ(click.click.button, MouseButton::Right);
}

}  // namespace
}  // namespace quelt

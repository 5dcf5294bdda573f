#include "core/input_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "core/console_helpers.h"
#include "platform/key_codes.h"
#include "support/test_program.h"

namespace quelt {
namespace {

class InputStreamTest : public ::testing::Test {
 protected:
  test::TestProgram t;
  Program& p = t.program;
  MouseLook every_turn = MouseLook::EveryTurn();
};

struct ArrowCase {
  key::Scan scan;
  Arrow arrow;
};

TEST_F(InputStreamTest, ArrowKeysComeAsArrowsWithTheirDirection) {
  const ArrowCase cases[] = {{key::Scan::Up, {-1, 0}},
                             {key::Scan::Down, {1, 0}},
                             {key::Scan::Left, {0, -1}},
                             {key::Scan::Right, {0, 1}}};
  for (const ArrowCase& c : cases) t.platform.Press(key::Extended(c.scan));
  for (const ArrowCase& c : cases) {
    const InputEvent event = WaitEvent(p);
    ASSERT_TRUE(event.IsArrow());
    EXPECT_EQ(event.arrow, c.arrow);
  }
}

TEST_F(InputStreamTest, OtherKeysComeAsTheirDosCodes) {
  t.platform.Type("a").Press(key::Extended(key::Scan::PgUp));
  EXPECT_TRUE(WaitEvent(p).IsKey("a"));
  EXPECT_TRUE(WaitEvent(p).IsKey(key::Extended(key::Scan::PgUp)));
}

TEST_F(InputStreamTest, NothingWaitingIsNoEvent) {
  ShowPointer(p);
  EXPECT_FALSE(NextEvent(p, every_turn));
}

struct ButtonCase {
  int buttons;
  bool click;
  MouseButton button;
};

TEST_F(InputStreamTest, AClickIsExactlyTheLeftOrTheRightButton) {
  const ButtonCase cases[] = {
      {1, true, MouseButton::Left}, {2, true, MouseButton::Right}, {3, false, {}}, {4, false, {}}};
  for (const ButtonCase& c : cases) {
    test::TestProgram run;
    ShowPointer(run.program);
    run.platform.Click(6, 11, c.buttons).Type("k");
    const InputEvent event = WaitEvent(run.program);
    EXPECT_EQ(event.IsClick(), c.click) << c.buttons;
    if (!c.click) continue;
    EXPECT_EQ(event.click.pos, (ScreenPos{6, 11}));
    EXPECT_EQ(event.click.button, c.button);
  }
}

TEST_F(InputStreamTest, TheMouseIsNotReadWhileThePointerIsHidden) {
  HidePointer(p);
  t.platform.Click(6, 11).Type("k");
  EXPECT_TRUE(WaitEvent(p).IsKey("k"));
}

TEST_F(InputStreamTest, AScreenThatNeverLooksGetsNoClicks) {
  ShowPointer(p);
  t.platform.Click(6, 11);
  MouseLook never = MouseLook::Never();
  AwaitInput(p);
  EXPECT_FALSE(NextEvent(p, never));
}

TEST_F(InputStreamTest, AClickOnAnAreaComesAsItsKeyAndElsewhereAsTheClick) {
  constexpr ClickArea kAreas[] = {{2, 1, 16, key::kEscape}};
  ShowPointer(p);
  t.platform.Click(2, 16).Click(2, 17);
  EXPECT_TRUE(WaitEvent(p, kAreas).IsKey(key::Char(key::kEscape)));
  const InputEvent elsewhere = WaitEvent(p, kAreas);
  ASSERT_TRUE(elsewhere.IsClick());
  EXPECT_EQ(elsewhere.click.pos, (ScreenPos{2, 17}));
}

TEST_F(InputStreamTest, APeriodicLookReadsTheButtonsOnlyOnceThePeriodPassed) {
  ShowPointer(p);
  MouseLook look = MouseLook::Every(0.2, p.platform.Time());
  const double start = p.platform.Time().SecondsSinceMidnight();
  t.platform.Click(10, 10);
  EXPECT_TRUE(WaitEvent(p, look).IsClick());
  EXPECT_GT(p.platform.Time().SecondsSinceMidnight() - start, 0.2);
}

TEST(MouseLook, TimerIsTheRestOfThePeriod) {
  test::TestProgram t;
  Clock& clock = t.program.platform.Time();
  MouseLook look = MouseLook::Every(0.2, clock);
  EXPECT_NEAR(look.Timer(clock), 0.201, 1e-9);
  t.platform.now_seconds += 0.15;
  EXPECT_NEAR(look.Timer(clock), 0.051, 1e-9);
  EXPECT_FALSE(look.Due(clock));
  t.platform.now_seconds += 0.1;
  EXPECT_TRUE(look.Due(clock));
  EXPECT_FALSE(look.Due(clock));  // the look was noted
  EXPECT_EQ(MouseLook::EveryTurn().Timer(clock), Keyboard::kNoTimer);
}

TEST_F(InputStreamTest, InKeyAndServeEventsDropArrowsAndKeepKeys) {
  t.platform.Press(key::Extended(key::Scan::Down)).Type("a").Press(key::Extended(key::Scan::Up));
  t.platform.Type("b");
  for (int step = 0; step < 2; ++step) {
    AwaitInput(p);
    ServeEvents(p);
  }
  EXPECT_EQ(p.input.typeahead.size(), 1u);
  AwaitInput(p);
  EXPECT_EQ(InKey(p), "a");  // kept by ServeEvents, ahead of the keyboard
  EXPECT_EQ(InKey(p), "");   // the Up arrow
  EXPECT_EQ(WaitKey(p), "b");
}

}  // namespace
}  // namespace quelt

#include "core/input_stream.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/console_helpers.h"
#include "core/program_exit.h"
#include "platform/key_codes.h"
#include "support/console_fixture.h"

namespace quelt {
namespace {

class InputStreamTest : public ::testing::Test {
 protected:
  test::ConsoleFixture t;
  Console& con = t.console;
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
  for (const ArrowCase& c : cases) t.platform.Press(Key::Extended(c.scan));
  for (const ArrowCase& c : cases) {
    const InputEvent event = WaitEvent(con);
    ASSERT_TRUE(event.IsArrow());
    EXPECT_EQ(event.arrow, c.arrow);
  }
}

TEST_F(InputStreamTest, OtherKeysComeAsTheirDosCodes) {
  t.platform.Type("a").Press(Key::Extended(key::Scan::PgUp));
  EXPECT_TRUE(WaitEvent(con).IsKey(Key::Of('a')));
  EXPECT_TRUE(WaitEvent(con).IsKey(Key::Extended(key::Scan::PgUp)));
}

TEST_F(InputStreamTest, NothingWaitingIsNoEvent) {
  ShowPointer(con);
  EXPECT_FALSE(NextEvent(con, every_turn));
}

struct ButtonCase {
  int buttons;
  bool click;
  MouseButton button;
};

TEST_F(InputStreamTest, AClickIsExactlyTheLeftOrTheRightButton) {
  // The values are 1 for left and 2 for right; 3 and 4 are neither of these and give no click.
  const ButtonCase cases[] = {
      {1, true, MouseButton::Left}, {2, true, MouseButton::Right}, {3, false, {}}, {4, false, {}}};
  for (const ButtonCase& c : cases) {
    test::ConsoleFixture run;
    ShowPointer(run.console);
    // The k is typed after the click so that the wait has something to end on when the buttons
    // give no click. Each case has its own fixture, since a real click leaves the k unread.
    run.platform.Click(6, 11, c.buttons).Type("k");
    const InputEvent event = WaitEvent(run.console);
    EXPECT_EQ(event.IsClick(), c.click) << c.buttons;
    if (!c.click) continue;
    EXPECT_EQ(event.click.pos, (ScreenPos{6, 11}));
    EXPECT_EQ(event.click.button, c.button);
  }
}

TEST_F(InputStreamTest, TheMouseIsNotReadWhileThePointerIsHidden) {
  HidePointer(con);
  t.platform.Click(6, 11).Type("k");
  EXPECT_TRUE(WaitEvent(con).IsKey(Key::Of('k')));
}

TEST_F(InputStreamTest, AScreenThatNeverLooksGetsNoClicks) {
  ShowPointer(con);
  t.platform.Click(6, 11);
  MouseLook never = MouseLook::Never();
  AwaitInput(con);
  EXPECT_FALSE(NextEvent(con, never));
}

TEST_F(InputStreamTest, AClickOnAnAreaComesAsItsKeyAndElsewhereAsTheClick) {
  constexpr ClickArea kAreas[] = {{2, 1, 16, key::kEscape}};
  ShowPointer(con);
  t.platform.Click(2, 16).Click(2, 17);
  EXPECT_TRUE(WaitEvent(con, kAreas).IsKey(Key::Of(key::kEscape)));
  const InputEvent elsewhere = WaitEvent(con, kAreas);
  ASSERT_TRUE(elsewhere.IsClick());
  EXPECT_EQ(elsewhere.click.pos, (ScreenPos{2, 17}));
}

TEST_F(InputStreamTest, APeriodicLookReadsTheButtonsOnlyOnceThePeriodPassed) {
  ShowPointer(con);
  MouseLook look = MouseLook::Every(0.2, con.platform.Time());
  const double start = con.platform.Time().SecondsSinceMidnight();
  t.platform.Click(10, 10);
  EXPECT_TRUE(WaitEvent(con, look).IsClick());
  EXPECT_GT(con.platform.Time().SecondsSinceMidnight() - start, 0.2);
}

TEST(MouseLook, TimerIsTheRestOfThePeriod) {
  test::ConsoleFixture t;
  Clock& clock = t.console.platform.Time();
  MouseLook look = MouseLook::Every(0.2, clock);
  // The timer is what is left of the period plus a millisecond, so the wake-up falls after its
  // end. With 0.15 of 0.2 seconds gone it is 0.05 + 0.001 = 0.051.
  EXPECT_NEAR(look.Timer(clock), 0.201, 1e-9);
  t.platform.now_seconds += 0.15;
  EXPECT_NEAR(look.Timer(clock), 0.051, 1e-9);
  EXPECT_FALSE(look.Due(clock));
  // Now 0.25 seconds have passed since the start. The look is due, which shows that the refusal at
  // 0.15 did not restart the period; the look granted here does.
  t.platform.now_seconds += 0.1;
  EXPECT_TRUE(look.Due(clock));
  EXPECT_FALSE(look.Due(clock));  // the look was noted
  EXPECT_EQ(MouseLook::EveryTurn().Timer(clock), Keyboard::kNoTimer);
}

TEST_F(InputStreamTest, InKeyAndServeEventsDropArrowsAndKeepKeys) {
  t.platform.Press(Key::Extended(key::Scan::Down)).Type("a").Press(Key::Extended(key::Scan::Up));
  t.platform.Type("b");
  for (int step = 0; step < 2; ++step) {
    AwaitInput(con);
    ServeEvents(con);
  }
  EXPECT_EQ(con.input.typeahead.size(), 1u);
  AwaitInput(con);
  EXPECT_EQ(InKey(con), Key::Of('a'));  // kept by ServeEvents, ahead of the keyboard
  EXPECT_EQ(InKey(con), std::nullopt);  // the Up arrow
  EXPECT_EQ(WaitKey(con), Key::Of('b'));
}

struct HiddenPointerCase {
  bool shown_before;
  PointerAfter after;
  bool shown_after;
};

// A draw that leaves by an early return still ends its guard; true when it drew hidden.
bool DrawWithEarlyReturn(Console& con, PointerAfter after) {
  const HiddenPointer hidden(con, after);
  if (!PointerShown(con)) return true;
  Print(con, "drawn with the pointer shown");
  return false;
}

TEST(HiddenPointer, HidesWhileItLivesAndThenRestoresOrShows) {
  const HiddenPointerCase cases[] = {{true, PointerAfter::AsFound, true},
                                     {false, PointerAfter::AsFound, false},
                                     {true, PointerAfter::Shown, true},
                                     {false, PointerAfter::Shown, true}};
  for (const HiddenPointerCase& c : cases) {
    test::ConsoleFixture t;
    c.shown_before ? ShowPointer(t.console) : HidePointer(t.console);
    EXPECT_TRUE(DrawWithEarlyReturn(t.console, c.after));
    EXPECT_EQ(PointerShown(t.console), c.shown_after) << c.shown_before;
    EXPECT_EQ(t.platform.pointer_shown, c.shown_after) << c.shown_before;
  }
}

TEST(HiddenPointer, AnExceptionPutsBackTheStateItFound) {
  for (const bool shown_before : {true, false}) {
    test::ConsoleFixture t;
    shown_before ? ShowPointer(t.console) : HidePointer(t.console);
    try {
      // Shown is asked for, but after an exception the state found at the start counts.
      const HiddenPointer hidden(t.console, PointerAfter::Shown);
      throw std::runtime_error("drawing failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(PointerShown(t.console), shown_before);
  }
}

TEST(HiddenPointer, TheProgramsExitLeavesThePointerHidden) {
  test::ConsoleFixture t;
  ShowPointer(t.console);
  // FinalExit leaves by throwing, yet this exception is treated differently from the one above:
  // the pointer was shown before and still stays hidden.
  EXPECT_THROW(
      {
        const HiddenPointer hidden(t.console);
        FinalExit(t.console, 0);
      },
      ProgramExit);
  EXPECT_FALSE(PointerShown(t.console));
  EXPECT_FALSE(t.platform.pointer_shown);
}

TEST(HiddenPointer, NestedGuardsEachPutBackWhatTheyFound) {
  test::ConsoleFixture t;
  Console& con = t.console;
  HidePointer(con);
  {
    const HiddenPointer outer(con);
    {
      const HiddenPointer inner(con, PointerAfter::Shown);
      EXPECT_FALSE(PointerShown(con));
    }
    EXPECT_TRUE(PointerShown(con));  // the inner draw shows it for a wait
    {
      const HiddenPointer inner(con);
      EXPECT_FALSE(PointerShown(con));
    }
    EXPECT_TRUE(PointerShown(con));
  }
  EXPECT_FALSE(PointerShown(con));
}

TEST(HiddenPointer, AClickMadeWhileItHidThePointerIsGone) {
  test::ConsoleFixture t;
  Console& con = t.console;
  ShowPointer(con);
  {
    const HiddenPointer hidden(con);
    t.platform.Click(6, 11);
    AwaitInput(con);  // hands the click over while no screen reads the mouse
  }
  ASSERT_TRUE(PointerShown(con));
  t.platform.Type("k");
  EXPECT_TRUE(WaitEvent(con).IsKey(Key::Of('k')));
}

}  // namespace
}  // namespace quelt

/*
 * Feeds scripted keys and clicks through the console and checks the events that come out. Arrows
 * arrive as directions, other keys as their DOS codes, and clicks as a position and button, or as
 * a key when they fall on a given area. Two things decide whether the mouse is read: the pointer
 * must be shown, and the MouseLook passed in must be due. HiddenPointer guards change that same
 * pointer state, so the later tests check it once a guard ends by return, exception or program
 * exit.
 */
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
  Console& p = t.console;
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
    const InputEvent event = WaitEvent(p);
    ASSERT_TRUE(event.IsArrow());
    EXPECT_EQ(event.arrow, c.arrow);
  }
}

TEST_F(InputStreamTest, OtherKeysComeAsTheirDosCodes) {
  t.platform.Type("a").Press(Key::Extended(key::Scan::PgUp));
  EXPECT_TRUE(WaitEvent(p).IsKey(Key::Of('a')));
  EXPECT_TRUE(WaitEvent(p).IsKey(Key::Extended(key::Scan::PgUp)));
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
  HidePointer(p);
  t.platform.Click(6, 11).Type("k");
  EXPECT_TRUE(WaitEvent(p).IsKey(Key::Of('k')));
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
  EXPECT_TRUE(WaitEvent(p, kAreas).IsKey(Key::Of(key::kEscape)));
  const InputEvent elsewhere = WaitEvent(p, kAreas);
  ASSERT_TRUE(elsewhere.IsClick());
  EXPECT_EQ(elsewhere.click.pos, (ScreenPos{2, 17}));
}

TEST_F(InputStreamTest, APeriodicLookReadsTheButtonsOnlyOnceThePeriodPassed) {
  ShowPointer(p);
  // The period starts now, so a click already waiting is first read more than 0.2 seconds later.
  MouseLook look = MouseLook::Every(0.2, p.platform.Time());
  const double start = p.platform.Time().SecondsSinceMidnight();
  t.platform.Click(10, 10);
  EXPECT_TRUE(WaitEvent(p, look).IsClick());
  EXPECT_GT(p.platform.Time().SecondsSinceMidnight() - start, 0.2);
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
  // The first turn drops the Down arrow and the second stores the a as typeahead. The Up arrow and
  // the b are still unread after that.
  for (int step = 0; step < 2; ++step) {
    AwaitInput(p);
    ServeEvents(p);
  }
  EXPECT_EQ(p.input.typeahead.size(), 1u);
  AwaitInput(p);
  EXPECT_EQ(InKey(p), Key::Of('a'));  // kept by ServeEvents, ahead of the keyboard
  EXPECT_EQ(InKey(p), std::nullopt);  // the Up arrow
  EXPECT_EQ(WaitKey(p), Key::Of('b'));
}

struct HiddenPointerCase {
  bool shown_before;
  PointerAfter after;
  bool shown_after;
};

// A draw that leaves by an early return still ends its guard; true when it drew hidden.
bool DrawWithEarlyReturn(Console& p, PointerAfter after) {
  // The guard's destructor runs on both ways out, so the caller can check the pointer once this
  // has returned.
  const HiddenPointer hidden(p, after);
  if (!PointerShown(p)) return true;
  Print(p, "drawn with the pointer shown");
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
  Console& p = t.console;
  HidePointer(p);
  {
    const HiddenPointer outer(p);
    {
      // Shown leaves the pointer on when this guard ends, though it found it hidden under the
      // outer one. The next inner guard then finds it shown and puts that back, and the outer
      // guard hides it again at the end.
      const HiddenPointer inner(p, PointerAfter::Shown);
      EXPECT_FALSE(PointerShown(p));
    }
    EXPECT_TRUE(PointerShown(p));  // the inner draw shows it for a wait
    {
      const HiddenPointer inner(p);
      EXPECT_FALSE(PointerShown(p));
    }
    EXPECT_TRUE(PointerShown(p));
  }
  EXPECT_FALSE(PointerShown(p));
}

TEST(HiddenPointer, AClickMadeWhileItHidThePointerIsGone) {
  test::ConsoleFixture t;
  Console& p = t.console;
  ShowPointer(p);
  {
    const HiddenPointer hidden(p);
    t.platform.Click(6, 11);
    AwaitInput(p);  // hands the click over while no screen reads the mouse
  }
  ASSERT_TRUE(PointerShown(p));
  // Had the click survived, it would have come before this k.
  t.platform.Type("k");
  EXPECT_TRUE(WaitEvent(p).IsKey(Key::Of('k')));
}

}  // namespace
}  // namespace quelt

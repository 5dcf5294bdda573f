/*
 * Merges the keyboard and the mouse into single InputEvents. A key from PollKey goes through
 * Trapped, which may end the program on F1; it is then handed out at once or, when ServeEvents
 * read it, waits in con.input.typeahead, which NextKeyEvent empties first. The mouse is looked at
 * only when no key or arrow came and pointer_shown is set, so ShowPointer and HidePointer also
 * switch clicks on and off. The waiting functions alternate a poll with AwaitInput until something
 * arrives.
 */
#include "core/input_stream.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "core/console.h"
#include "core/console_helpers.h"
#include "core/program_exit.h"
#include "platform/clock.h"
#include "platform/key_codes.h"
#include "platform/mouse.h"
#include "platform/screen_types.h"
#include "platform/wake.h"

namespace quelt {
namespace {

constexpr std::size_t kTypeaheadSize = 15;   // what the PC keyboard buffer held
constexpr double kMouseTimerMargin = 0.001;  // a look is due only once more than its period passed

struct ArrowKey {
  key::Scan scan;
  Arrow arrow;
};

constexpr ArrowKey kArrowKeys[] = {{key::Scan::Up, {-1, 0}},
                                   {key::Scan::Down, {1, 0}},
                                   {key::Scan::Left, {0, -1}},
                                   {key::Scan::Right, {0, 1}}};

// The global traps for a key straight from the keyboard.
InputEvent Trapped(Console& con, std::optional<Key> key) {
  if (!key) return {};
  // While in_credits is set F1 falls through and comes out as an ordinary key, so the credits
  // cannot start themselves again.
  if (*key == Key::Extended(key::Scan::F1) && !con.in_credits) CreditsAndExit(con);
  for (const ArrowKey& a : kArrowKeys)
    if (*key == Key::Extended(a.scan)) return InputEvent::OfArrow(a.arrow);
  return InputEvent::OfKey(*key);
}

// Any other value, 3 for example, counts as no click.
std::optional<MouseButton> ClickButton(int buttons) {
  if (buttons == 1) return MouseButton::Left;
  if (buttons == 2) return MouseButton::Right;
  return std::nullopt;
}

InputEvent LookAtMouse(Console& con, MouseLook& look) {
  // The pointer is tested first because Due moves last_ on when it answers true: a hidden pointer
  // must not use up a periodic look.
  if (!con.input.pointer_shown || !look.Due(con.platform.Time())) return {};
  const MouseReading r = con.platform.Pointer().Read();
  const std::optional<MouseButton> button = ClickButton(r.buttons);
  if (!button) return {};
  // Pixels become 1-based cells of 8 by 8: x 16 gives column 3, y 0 gives row 1.
  return InputEvent::OfClick(Click{ScreenPos{r.y_pixels / 8 + 1, r.x_pixels / 8 + 1}, *button});
}

InputEvent AsAreaKey(InputEvent event, std::span<const ClickArea> areas) {
  if (!event.IsClick()) return event;
  if (const std::optional<char> key = KeyForClick(areas, event.click.pos))
    return InputEvent::OfKey(Key::Of(*key));
  return event;
}

}  // namespace

MouseLook MouseLook::Every(double seconds, Clock& clock) {
  return MouseLook(Pace::Periodic, seconds, clock.SecondsSinceMidnight());
}

bool MouseLook::Due(Clock& clock) {
  if (pace_ != Pace::Periodic) return pace_ == Pace::EveryTurn;
  const double now = clock.SecondsSinceMidnight();
  // The absolute difference keeps the looks coming past midnight, when the clock falls back to 0:
  // from 86399 to 1 it is 86398, far over a short period.
  if (std::fabs(now - last_) <= period_) return false;
  last_ = now;
  return true;
}

double MouseLook::Timer(Clock& clock) const {
  if (pace_ != Pace::Periodic) return Keyboard::kNoTimer;
  const double since = std::fabs(clock.SecondsSinceMidnight() - last_);
  // The margin carries the wake just past the period, as Due refuses an exact match: with a period
  // of 0.5 and 0.2 passed, the wait is 0.301.
  return std::max(0.0, period_ - since) + kMouseTimerMargin;
}

InputEvent NextKeyEvent(Console& con) {
  if (!con.input.typeahead.empty()) {
    const Key key = con.input.typeahead.front();
    con.input.typeahead.pop_front();
    return InputEvent::OfKey(key);
  }
  return Trapped(con, con.platform.Keys().PollKey());
}

std::optional<Key> InKey(Console& con) {
  const InputEvent event = NextKeyEvent(con);
  if (!event.IsKey()) return std::nullopt;
  return event.key;
}

void ServeEvents(Console& con) {
  // Polls the keyboard itself, since NextKeyEvent would hand back the keys already kept. With 15
  // kept, a further key is read and dropped, but F1 still acts.
  const InputEvent event = Trapped(con, con.platform.Keys().PollKey());
  if (event.IsKey() && con.input.typeahead.size() < kTypeaheadSize)
    con.input.typeahead.push_back(event.key);
}

void FlushKeys(Console& con) {
  con.input.typeahead.clear();
  // Arrows count as events too, so they are drained with the keys; an F1 still waiting in the
  // keyboard leaves the program from here.
  while (NextKeyEvent(con)) {
  }
}

Key WaitKey(Console& con) {
  for (;;) {
    if (const std::optional<Key> key = InKey(con)) return *key;
    AwaitInput(con);
  }
}

void AwaitInput(Console& con, double timer_seconds) { AwaitInput(con, Wake{timer_seconds}); }

void AwaitInput(Console& con, const Wake& also) { con.platform.Keys().AwaitInput(also); }

InputEvent NextEvent(Console& con, MouseLook& look) {
  if (InputEvent event = NextKeyEvent(con)) return event;
  return LookAtMouse(con, look);
}

InputEvent WaitEvent(Console& con, MouseLook& look, std::span<const ClickArea> areas) {
  for (;;) {
    if (InputEvent event = NextEvent(con, look)) return AsAreaKey(event, areas);
    AwaitInput(con, con.input.pointer_shown ? look.Timer(con.platform.Time()) : Keyboard::kNoTimer);
  }
}

InputEvent WaitEvent(Console& con, std::span<const ClickArea> areas) {
  MouseLook look = MouseLook::EveryTurn();
  return WaitEvent(con, look, areas);
}

int MouseDriverPresent(Console& con) {
  // An answer of -1 is kept; after any other, the next call resets the driver and asks again.
  if (con.input.driver_answer != -1) con.input.driver_answer = con.platform.Pointer().Reset();
  return con.input.driver_answer;
}

void ShowPointer(Console& con) {
  if (MouseDriverPresent(con) == 0) return;
  con.platform.Pointer().Show();
  con.input.pointer_shown = true;
}

void HidePointer(Console& con) {
  con.platform.Pointer().Hide();
  con.input.pointer_shown = false;
}

bool PointerShown(const Console& con) { return con.input.pointer_shown; }

HiddenPointer::HiddenPointer(Console& con, PointerAfter after)
    : con_(con),
      after_(after),
      found_shown_(con.input.pointer_shown),
      exceptions_at_start_(std::uncaught_exceptions()) {
  HidePointer(con_);
}

HiddenPointer::~HiddenPointer() {
  if (con_.input.leaving) return;
  // Compared with the count at construction, as the object may itself be made during an unwinding;
  // only a newer exception cancels PointerAfter::Shown.
  const bool unwinding = std::uncaught_exceptions() > exceptions_at_start_;
  const bool show = found_shown_ || (after_ == PointerAfter::Shown && !unwinding);
  if (show)
    ShowPointer(con_);
  else if (con_.input.pointer_shown)
    HidePointer(con_);
}

bool WaitKeyOrClick(Console& con) {
  FlushKeys(con);
  for (;;) {
    const InputEvent event = WaitEvent(con);
    // Escape returns at once, without the pause below; an arrow just keeps the loop waiting.
    if (event.IsKey(Key::Of(key::kEscape))) return true;
    if (event.IsKey() || event.IsClick()) break;
  }
  Pause(con, 0.25);
  return false;
}

}  // namespace quelt

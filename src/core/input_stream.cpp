/*
 * Turns keyboard polls and mouse readings into single events for the screens to wait on. A fresh
 * key first passes the global traps, where F1 leaves the program and arrow keys become arrows;
 * keys that arrive during a pause wait in the typeahead and are served before fresh ones. The
 * mouse is looked at only when no key is there, the pointer is shown and the look is due. Waiting
 * alternates between asking for an event and sleeping until input or the next look.
 */
#include "core/input_stream.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "core/console.h"
#include "core/console_helpers.h"
#include "core/program_exit.h"
#include "platform/key_codes.h"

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
InputEvent Trapped(Console& p, std::optional<Key> key) {
  if (!key) return {};
  // CreditsAndExit ends in a throw, so control does not come back here. While in_credits is set,
  // F1 passes as an ordinary key.
  if (*key == Key::Extended(key::Scan::F1) && !p.in_credits) CreditsAndExit(p);
  for (const ArrowKey& a : kArrowKeys)
    if (*key == Key::Extended(a.scan)) return InputEvent::OfArrow(a.arrow);
  return InputEvent::OfKey(*key);
}

// Both buttons together, like none, make no click.
std::optional<MouseButton> ClickButton(int buttons) {
  if (buttons == 1) return MouseButton::Left;
  if (buttons == 2) return MouseButton::Right;
  return std::nullopt;
}

InputEvent LookAtMouse(Console& p, MouseLook& look) {
  // The pointer is tested first because Due records the time of a look, and a hidden pointer must
  // not use one up.
  if (!p.input.pointer_shown || !look.Due(p.platform.Time())) return {};
  const MouseReading r = p.platform.Pointer().Read();
  const std::optional<MouseButton> button = ClickButton(r.buttons);
  if (!button) return {};
  // A cell is 8 pixels each way and counts from 1, so x 0 to 7 is column 1 and x 16 is column 3.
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

// A true answer on a periodic look starts the next period, so ask once per look.
bool MouseLook::Due(Clock& clock) {
  if (pace_ != Pace::Periodic) return pace_ == Pace::EveryTurn;
  const double now = clock.SecondsSinceMidnight();
  // The absolute difference keeps looks coming when the clock falls back to 0 at midnight.
  if (std::fabs(now - last_) <= period_) return false;
  last_ = now;
  return true;
}

double MouseLook::Timer(Clock& clock) const {
  if (pace_ != Pace::Periodic) return Keyboard::kNoTimer;
  const double since = std::fabs(clock.SecondsSinceMidnight() - last_);
  // With a period of 0.5 and 0.2 gone, the wait is 0.301 seconds; waking at exactly 0.5 would find
  // the look not yet due.
  return std::max(0.0, period_ - since) + kMouseTimerMargin;
}

// Typeahead keys skip the traps because they passed them when they were stored.
InputEvent NextKeyEvent(Console& p) {
  if (!p.input.typeahead.empty()) {
    const Key key = p.input.typeahead.front();
    p.input.typeahead.pop_front();
    return InputEvent::OfKey(key);
  }
  return Trapped(p, p.platform.Keys().PollKey());
}

// An arrow is taken from the keyboard and dropped here, giving the same answer as no key.
std::optional<Key> InKey(Console& p) {
  const InputEvent event = NextKeyEvent(p);
  if (!event.IsKey()) return std::nullopt;
  return event.key;
}

// Arrows are dropped, and so are keys once the typeahead is full.
void ServeEvents(Console& p) {
  const InputEvent event = Trapped(p, p.platform.Keys().PollKey());
  if (event.IsKey() && p.input.typeahead.size() < kTypeaheadSize)
    p.input.typeahead.push_back(event.key);
}

// F1 among the waiting keys still leaves the program.
void FlushKeys(Console& p) {
  p.input.typeahead.clear();
  while (NextKeyEvent(p)) {
  }
}

Key WaitKey(Console& p) {
  for (;;) {
    if (const std::optional<Key> key = InKey(p)) return *key;
    AwaitInput(p);
  }
}

void AwaitInput(Console& p, double timer_seconds) { AwaitInput(p, Wake{timer_seconds}); }

void AwaitInput(Console& p, const Wake& also) { p.platform.Keys().AwaitInput(also); }

InputEvent NextEvent(Console& p, MouseLook& look) {
  if (InputEvent event = NextKeyEvent(p)) return event;
  return LookAtMouse(p, look);
}

InputEvent WaitEvent(Console& p, MouseLook& look, std::span<const ClickArea> areas) {
  for (;;) {
    if (InputEvent event = NextEvent(p, look)) return AsAreaKey(event, areas);
    // A hidden pointer needs no timer, since only a key could then make an event.
    AwaitInput(p, p.input.pointer_shown ? look.Timer(p.platform.Time()) : Keyboard::kNoTimer);
  }
}

InputEvent WaitEvent(Console& p, std::span<const ClickArea> areas) {
  MouseLook look = MouseLook::EveryTurn();
  return WaitEvent(p, look, areas);
}

int MouseDriverPresent(Console& p) {
  // An answer of -1 is kept for good; with any other, the driver is reset again on the next call.
  if (p.input.driver_answer != -1) p.input.driver_answer = p.platform.Pointer().Reset();
  return p.input.driver_answer;
}

void ShowPointer(Console& p) {
  if (MouseDriverPresent(p) == 0) return;
  p.platform.Pointer().Show();
  p.input.pointer_shown = true;
}

void HidePointer(Console& p) {
  p.platform.Pointer().Hide();
  p.input.pointer_shown = false;
}

bool PointerShown(const Console& p) { return p.input.pointer_shown; }

HiddenPointer::HiddenPointer(Console& p, PointerAfter after)
    : p_(p),
      after_(after),
      found_shown_(p.input.pointer_shown),
      exceptions_at_start_(std::uncaught_exceptions()) {
  HidePointer(p_);
}

// On the way out the pointer is left alone. Otherwise it is shown if it was shown before, or if
// the caller asked for that and no exception is passing through; the count taken at the start
// tells a new exception from one already in flight.
HiddenPointer::~HiddenPointer() {
  if (p_.input.leaving) return;
  const bool unwinding = std::uncaught_exceptions() > exceptions_at_start_;
  const bool show = found_shown_ || (after_ == PointerAfter::Shown && !unwinding);
  if (show)
    ShowPointer(p_);
  else if (p_.input.pointer_shown)
    HidePointer(p_);
}

bool WaitKeyOrClick(Console& p) {
  // Keys pressed before the prompt must not answer it.
  FlushKeys(p);
  for (;;) {
    const InputEvent event = WaitEvent(p);
    if (event.IsKey(Key::Of(key::kEscape))) return true;
    if (event.IsKey() || event.IsClick()) break;
  }
  // Escape returns at once, arrows keep waiting, and any other key or a click ends with this short
  // pause, during which new keys go to the typeahead.
  Pause(p, 0.25);
  return false;
}

}  // namespace quelt

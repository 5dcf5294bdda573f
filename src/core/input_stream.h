#pragma once
// The one way a screen takes input: it asks for the next event, which the keyboard (its global
// traps served first) or, while the pointer is shown, the mouse gives.
#include <deque>
#include <optional>
#include <span>

#include "core/input_event.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/wake.h"

namespace quelt {

class Clock;
struct Console;

// The keyboard and mouse as one run has them.
struct InputState {
  bool pointer_shown = false;  // the mouse is read only while this is true
  bool leaving = false;        // the program is ending: the pointer stays hidden
  int driver_answer = 0;       // the mouse driver's reset answer, kept between calls
  std::deque<Key> typeahead;   // keys seen by ServeEvents, not yet read
};

// When a screen looks at the mouse while the pointer is shown: at every turn, never, or once
// a period has passed since its last look. A look reads the buttons held at that moment.
class MouseLook {
 public:
  static MouseLook EveryTurn() { return MouseLook(Pace::EveryTurn, 0, 0); }
  static MouseLook Never() { return MouseLook(Pace::Never, 0, 0); }
  static MouseLook Every(double seconds, Clock& clock);
  bool Due(Clock& clock);  // notes the look when it is due
  // Seconds to wait for the next look, or Keyboard::kNoTimer when no look needs a timer.
  double Timer(Clock& clock) const;

 private:
  enum class Pace { EveryTurn, Never, Periodic };
  MouseLook(Pace pace, double period, double last) : pace_(pace), period_(period), last_(last) {}
  Pace pace_;
  double period_;
  double last_;
};

// Keys and the global traps: F1 leaves the program (outside the credits), an arrow key comes
// as an arrow. NextKeyEvent takes one without waiting: a key ServeEvents kept, else the
// keyboard's. InKey is the same for screens that take keys only: it drops arrows; none when
// no key came.
InputEvent NextKeyEvent(Console& con);
std::optional<Key> InKey(Console& con);
// The cheap check that long loops call between steps: keys are kept for later, arrows dropped.
void ServeEvents(Console& con);
void FlushKeys(Console& con);
// Waits for a key; arrows are dropped and the mouse is not looked at.
Key WaitKey(Console& con);
// Nothing to do until the user acts, or until the screen's next timer (seconds from now).
void AwaitInput(Console& con, double timer_seconds = Keyboard::kNoTimer);
// The same, also until what `also` names (a line's descriptor, a timer) is due.
void AwaitInput(Console& con, const Wake& also);

// The next event without waiting: a key or an arrow, else a click the look finds; nothing
// when neither came. A click is a look that finds exactly the left or the right button down.
InputEvent NextEvent(Console& con, MouseLook& look);
// Waits for the next event; a click on one of the areas comes as the key the area stands for.
InputEvent WaitEvent(Console& con, MouseLook& look, std::span<const ClickArea> areas = {});
InputEvent WaitEvent(Console& con, std::span<const ClickArea> areas = {});

// The pointer. Screens hide it while they draw and show it while they wait; a click made
// while it was hidden is gone when it shows again.
int MouseDriverPresent(Console& con);
void ShowPointer(Console& con);
void HidePointer(Console& con);
bool PointerShown(const Console& con);

// What a HiddenPointer leaves when it ends: the pointer as it found it, or shown for the wait
// that follows the drawing.
enum class PointerAfter { AsFound, Shown };

// Hides the pointer for as long as it lives, so that a draw cannot forget to show it again on
// an early return. Unwinding puts back the state it found; the program's exit keeps it hidden.
class HiddenPointer {
 public:
  explicit HiddenPointer(Console& con, PointerAfter after = PointerAfter::AsFound);
  ~HiddenPointer();
  HiddenPointer(const HiddenPointer&) = delete;
  HiddenPointer& operator=(const HiddenPointer&) = delete;

 private:
  Console& con_;
  PointerAfter after_;
  bool found_shown_;
  int exceptions_at_start_;
};

// Waits for a key or a click, dropping keys typed before; true for Escape, else false after
// a quarter of a second.
bool WaitKeyOrClick(Console& con);

}  // namespace quelt

#pragma once
// The keyboard as the program sees it: one key at a time without waiting.
// The global F1 and arrow traps are the program's business (core/input_stream.h), not this layer's.
#include <optional>

#include "platform/key_codes.h"
#include "platform/wake.h"

namespace quelt {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // The next key, none when none is waiting. Cheap enough to call once per list line: a backend
  // looks at the terminal at most every few milliseconds.
  virtual std::optional<Key> PollKey() = 0;
  // The program has nothing to do until the user acts or what it also waits on is due: present
  // the screen and wait for a key, a mouse event, the timer or the line. Every input-waiting
  // loop calls this once a turn.
  virtual void AwaitInput(const Wake& also) = 0;
  void AwaitInput(double timer_seconds) { AwaitInput(Wake{timer_seconds}); }
  void AwaitInput() { AwaitInput(kNoTimer); }

  static constexpr double kNoTimer = Wake::kNoTimer;
};

}  // namespace quelt

#pragma once
// What the terminal sends, turned into the program's keys and the mouse buttons held now: through
// curses while the screen is up, straight from the tty in raw mode while it is suspended.
#include <curses.h>
#include <poll.h>
#include <termios.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>

#include "platform/key_codes.h"
#include "platform/mouse.h"
#include "platform/terminal/terminal_signals.h"

namespace quelt {

class TerminalInput {
 public:
  explicit TerminalInput(SignalTraps& signals) : signals_(signals) {}
  ~TerminalInput() { LeaveRawTty(); }
  TerminalInput(const TerminalInput&) = delete;
  TerminalInput& operator=(const TerminalInput&) = delete;

  // Reads what curses has for win; answers true when the terminal was resized.
  bool ReadCurses(WINDOW* win);
  // Reads the tty in raw mode (entered on first use, left by LeaveRawTty).
  void ReadTty();
  void LeaveRawTty();
  // Waits until the terminal has input, a trapped signal or a resize arrives, `also` is ready
  // (a descriptor of -1: nothing else), or the time is up (a negative time: never); false when
  // the time ran out. A terminal that hung up ends the program as SIGHUP does.
  bool WaitForInput(int milliseconds, pollfd also = {-1, 0, 0});
  // Something that needs looking at again soon although the terminal stays quiet: a button
  // held down (it repeats its click) or the start of a key sequence read raw.
  bool NeedsAnotherLook() const { return pointer_.buttons != 0 || !tty_bytes_.empty(); }

  bool HasKey() const { return !keys_.empty(); }
  std::optional<Key> TakeKey();
  bool TakeStopRequest();  // Ctrl-Z was typed

  // The buttons held now, and any pressed since the last reading even if already released:
  // the program reads the pointer a few times a second, and a quick click must not fall
  // between two readings.
  MouseReading Pointer();
  void ForgetButtons() { pointer_.buttons = pressed_unread_ = 0; }
  void ForgetUnreadPresses() { pressed_unread_ = 0; }

 private:
  void Queue(std::optional<Key> key);
  void TakeKeyCode(int key_code);
  void TakeChar(WINDOW* win, wint_t ch);
  void TakeEscape(WINDOW* win);
  bool SkipSequence(WINDOW* win, bool control_sequence);
  void TakeMouse();
  void TakeTtyKey(std::optional<Key> key);

  SignalTraps& signals_;
  std::deque<Key> keys_;
  MouseReading pointer_;
  bool resized_ = false;
  bool stop_requested_ = false;
  int pressed_unread_ = 0;
  // Raw tty reading while suspended.
  bool raw_ = false;
  termios cooked_{};
  std::string tty_bytes_;
  std::chrono::steady_clock::time_point tty_partial_since_{};
};

}  // namespace quelt

#include "platform/terminal/ncurses_input.h"

#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <csignal>

#include "platform/key_codes.h"
#include "platform/terminal/ncurses_keys.h"

namespace quelt {
namespace {

// More typed ahead than this is dropped: nobody types that far ahead on purpose.
constexpr std::size_t kMaxQueuedKeys = 64;
// How long an incomplete escape sequence may wait for its rest, as curses' escape delay.
constexpr auto kEscapeWait = std::chrono::milliseconds(25);
constexpr int kMostReadAtOnce = 256;
constexpr wint_t kCtrlC = 3;
constexpr wint_t kCtrlZ = 26;

}  // namespace

void TerminalInput::Queue(std::optional<Key> key) {
  if (key && keys_.size() < kMaxQueuedKeys) keys_.push_back(*key);
}

std::optional<Key> TerminalInput::TakeKey() {
  if (keys_.empty()) return std::nullopt;
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

MouseReading TerminalInput::Pointer() {
  MouseReading reading = pointer_;
  reading.buttons |= pressed_unread_;
  pressed_unread_ = 0;
  return reading;
}

bool TerminalInput::TakeStopRequest() {
  const bool requested = stop_requested_;
  stop_requested_ = false;
  return requested;
}

bool TerminalInput::ReadCurses(WINDOW* win) {
  resized_ = false;
  // Bounded, so that a flood of input (a paste, a stream of mouse reports) cannot hold the
  // program here.
  for (int taken = 0; taken < kMostReadAtOnce; ++taken) {
    wint_t ch = 0;
    const int rc = wget_wch(win, &ch);
    if (rc == ERR) break;
    if (rc == KEY_CODE_YES) {
      TakeKeyCode(static_cast<int>(ch));
    } else {
      TakeChar(win, ch);
    }
  }
  return resized_;
}

void TerminalInput::TakeKeyCode(int key_code) {
  if (key_code == KEY_RESIZE) {
    resized_ = true;
  } else if (key_code == KEY_MOUSE) {
    TakeMouse();
  } else {
    Queue(KeyForKeyCode(key_code));
  }
}

void TerminalInput::TakeChar(WINDOW* win, wint_t ch) {
  if (ch == kCtrlC) {
    signals_.NoteEnd(SIGINT);
  } else if (ch == kCtrlZ) {
    stop_requested_ = true;
  } else if (ch == static_cast<wint_t>(key::kEscape)) {
    TakeEscape(win);
  } else {
    Queue(KeyForChar(static_cast<char32_t>(ch)));
  }
}

// Curses hands over an Escape that starts no known sequence at once, with what followed it
// still waiting: a character there means Alt was held, a "[" or "O" with more behind it the
// sequence of a key we have no code for, dropped whole so that it never acts as Escape.
void TerminalInput::TakeEscape(WINDOW* win) {
  wint_t next = 0;
  int rc = wget_wch(win, &next);
  // An Escape right behind an Escape: the first one was a plain Escape.
  while (rc == OK && next == static_cast<wint_t>(key::kEscape)) {
    Queue(Key::Of(key::kEscape));
    rc = wget_wch(win, &next);
  }
  if (rc == OK && (next == '[' || next == 'O') && SkipSequence(win, next == '[')) return;
  if (rc == OK) {
    if (const std::optional<Key> alt = KeyForAlt(static_cast<char32_t>(next))) {
      Queue(alt);
      return;
    }
  }
  Queue(Key::Of(key::kEscape));
  if (rc == OK) TakeChar(win, next);
  if (rc == KEY_CODE_YES) TakeKeyCode(static_cast<int>(next));
}

// Reads the rest of an unknown control sequence; false when nothing followed the introducer.
bool TerminalInput::SkipSequence(WINDOW* win, bool control_sequence) {
  constexpr int kLongestSequence = 16;
  for (int i = 0; i < kLongestSequence; ++i) {
    wint_t ch = 0;
    if (wget_wch(win, &ch) != OK) return i > 0;
    if (!control_sequence || (ch >= 0x40 && ch <= 0x7E)) return true;
  }
  return true;
}

void TerminalInput::TakeMouse() {
  MEVENT event{};
  if (getmouse(&event) != OK) return;
  pointer_.x_pixels = event.x * 8;
  pointer_.y_pixels = event.y * 8;
  struct ButtonBits {
    mmask_t down, up;
    int bit;
  };
  static constexpr ButtonBits kButtons[] = {
      {BUTTON1_PRESSED, BUTTON1_RELEASED | BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED, 1},
      {BUTTON3_PRESSED, BUTTON3_RELEASED | BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED, 2},
  };
  for (const ButtonBits& b : kButtons) {
    if (event.bstate & b.down) {
      pointer_.buttons |= b.bit;
      pressed_unread_ |= b.bit;
    }
    if (event.bstate & b.up) pointer_.buttons &= ~b.bit;
  }
}

void TerminalInput::ReadTty() {
  if (!raw_) {
    if (tcgetattr(STDIN_FILENO, &cooked_) != 0) return;
    termios raw = cooked_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return;
    raw_ = true;
  }
  char buffer[256];
  ssize_t got;
  for (int reads = 0; reads < 16 && (got = read(STDIN_FILENO, buffer, sizeof buffer)) > 0; ++reads)
    tty_bytes_.append(buffer, static_cast<std::size_t>(got));
  const auto now = std::chrono::steady_clock::now();
  while (!tty_bytes_.empty()) {
    const bool waiting = tty_partial_since_ != std::chrono::steady_clock::time_point{};
    const bool at_end = waiting && now - tty_partial_since_ >= kEscapeWait;
    std::size_t used = 0;
    const std::optional<Key> key = DecodeTtyKey(tty_bytes_, at_end, used);
    if (used == 0) {
      if (!waiting) tty_partial_since_ = now;
      return;
    }
    tty_bytes_.erase(0, used);
    tty_partial_since_ = {};
    TakeTtyKey(key);
  }
}

void TerminalInput::TakeTtyKey(std::optional<Key> key) {
  if (key == Key::Of(static_cast<char>(kCtrlC))) {
    signals_.NoteEnd(SIGINT);
  } else if (key == Key::Of(static_cast<char>(kCtrlZ))) {
    stop_requested_ = true;
  } else {
    Queue(key);
  }
}

void TerminalInput::LeaveRawTty() {
  if (!raw_) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &cooked_);
  raw_ = false;
  tty_bytes_.clear();
  tty_partial_since_ = {};
}

// The signals stay blocked from the look at their flags until ppoll waits, so that one
// arriving in between wakes the wait instead of waiting behind it.
bool TerminalInput::WaitForInput(int milliseconds, pollfd also) {
  sigset_t wake{}, old{};
  sigemptyset(&wake);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH}) sigaddset(&wake, s);
  pthread_sigmask(SIG_BLOCK, &wake, &old);
  pollfd fds[] = {{STDIN_FILENO, POLLIN, 0}, also};
  timespec limit{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  // A signal noted before the wait ends it at once, as one arriving during it does (-1).
  const int ready =
      signals_.AnyNoted() ? -1 : ppoll(fds, 2, milliseconds < 0 ? nullptr : &limit, &old);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    // The terminal is gone and every later poll would answer at once: end as a hangup does.
    signals_.NoteEnd(SIGHUP);
  }
  return ready != 0;
}

}  // namespace quelt

#include "platform/terminal/terminal_platform.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <random>
#include <string_view>
#include <thread>

#include "platform/children.h"
#include "platform/clock.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/platform.h"
#include "platform/posix/child_process.h"
#include "platform/posix/piped_child_process.h"
#include "platform/posix/serial_port.h"
#include "platform/posix/tcp_link.h"
#include "platform/program_end.h"
#include "platform/speaker.h"
#include "platform/terminal/ncurses_input.h"
#include "platform/terminal/ncurses_keys.h"
#include "platform/terminal/ncurses_screen.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/terminal/terminfo_entry.h"
#include "platform/wake.h"

namespace quelt {
namespace {

using Clocked = std::chrono::steady_clock;
using std::chrono::milliseconds;

// PollKey runs once per list line: it looks at the terminal only this often, and shows the
// screen at most at a display's frame rate. Milliseconds of the coarse clock, the cheapest
// one to read (a few nanoseconds; it moves in steps of a few milliseconds).
constexpr std::int64_t kLookInterval = 2;
constexpr std::int64_t kPresentInterval = 16;
constexpr int kAnotherLookMilliseconds = 10;
constexpr auto kIdleWait = milliseconds(5);

// ncurses turns on only click reporting; drags need button-event tracking, asked for by hand.
constexpr std::string_view kMouseDragsOn = "\x1b[?1002h";
constexpr std::string_view kMouseDragsOff = "\x1b[?1002l";
constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";

pollfd LinePoll(const Wake& also) {
  return {also.descriptor, static_cast<short>(also.for_writing ? POLLIN | POLLOUT : POLLIN), 0};
}

// The line has more for the program at once: a flood keeps it so.
bool LineReady(const Wake& also) {
  if (also.descriptor < 0) return false;
  pollfd line = LinePoll(also);
  return ::poll(&line, 1, 0) > 0;
}

std::int64_t CoarseMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return;  // the terminal is gone
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Only the character type: curses needs it for the glyphs, while numbers and their text must
// keep the C forms whatever language the user has chosen.
bool UseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return true;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) return false;
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

bool HasCapability(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

// xterm-style reports (X10 or SGR) are the ones that take button-event tracking.
bool XtermMouse() {
  const char* kmous = tigetstr("kmous");
  return kmous != nullptr && kmous != reinterpret_cast<const char*>(-1) &&
         std::strncmp(kmous, "\x1b[", 2) == 0;
}

void LearnFallbackKeys() {
  for (std::size_t i = 0; i < FallbackSequenceCount(); ++i) {
    const std::string sequence(FallbackSequence(i));
    if (key_defined(sequence.c_str()) == 0)
      define_key(sequence.c_str(), kFallbackKeyBase + static_cast<int>(i));
  }
}

class TerminalPlatform final : public Platform, Keyboard, Mouse, Clock, Speaker, Children {
 public:
  TerminalPlatform() : input_(signals_), random_(std::random_device{}()) {}
  ~TerminalPlatform() override;
  bool Start(const char* term, std::string& error);

  Keyboard& Keys() override { return *this; }
  Mouse& Pointer() override { return *this; }
  Clock& Time() override { return *this; }
  Speaker& Sound() override { return *this; }
  SerialPorts& Serial() override { return serial_; }
  Network& Net() override { return network_; }
  Children& Programs() override { return *this; }

 private:
  // Keyboard
  std::optional<Key> PollKey() override;
  void AwaitInput(const Wake& also) override;
  // Mouse
  int Reset() override { return mouse_ ? -1 : 0; }
  // A click made while no screen read the mouse is gone; a button still held counts.
  void Show() override { input_.ForgetUnreadPresses(); }
  void Hide() override {}
  MouseReading Read() override;
  // Clock
  double SecondsSinceMidnight() override;
  std::string Date() override;
  double Random() override { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); }
  void Idle() override;
  void Rest(double seconds) override { AwaitInput(Wake{seconds}); }
  // Speaker
  void Tone(double hz, double ticks) override;
  void Beep() override;
  // Children
  void Suspend() override;
  void Resume() override;
  void TakeScreenBack() override;
  int Run(const std::vector<std::string>& argv, const std::filesystem::path& dir) override;
  std::unique_ptr<PipedChild> Start(const std::vector<std::string>& argv,
                                    const std::filesystem::path& dir) override {
    return StartPipedChild(argv, dir);
  }
  void WriteConsole(std::string_view bytes) override;

  void Present();
  int WaitMilliseconds(double timer_seconds) const;
  void HoldWhileTooSmall();
  void LeaveOnEscapeOrF1();
  void ReadTerminal();
  void ServeSignals();
  void LeaveScreen();
  void EnterScreen();
  void StopForJobControl();
  void Shutdown();
  void MouseDrags(bool on);
  void ClearTerminal();

  SignalTraps signals_;  // first in, last out: curses must not see the default actions
  TerminalInput input_;
  PosixSerialPorts serial_;
  PosixNetwork network_;
  std::mt19937_64 random_;
  SCREEN* curses_ = nullptr;
  std::optional<CursesScreen> screen_;
  bool mouse_ = false;
  bool xterm_mouse_ = false;
  int suspend_depth_ = 0;
  bool ended_ = false;
  std::int64_t last_look_ = 0;  // CoarseMilliseconds
  std::int64_t last_present_ = 0;
};

bool TerminalPlatform::Start(const char* term, std::string& error) {
  curses_ = TerminfoKnows(term) ? newterm(term, stdout, stdin) : nullptr;
  if (curses_ == nullptr) {
    error = std::string("unknown terminal type \"") + term + "\" (no terminfo entry for it)";
    return false;
  }
  set_term(curses_);
  if (!HasCapability("cup")) {
    error = std::string("the terminal type \"") + term + "\" cannot place the cursor";
    endwin();
    delscreen(curses_);
    curses_ = nullptr;
    return false;
  }
  raw();
  nonl();
  noecho();
  set_escdelay(25);
  define_key("\x1bOM", KEY_ENTER);  // keypad Enter under tmux
  LearnFallbackKeys();
  screen_.emplace();
  WINDOW* win = screen_->InputWindow();
  keypad(win, TRUE);
  nodelay(win, TRUE);
  mouse_ = mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr) != 0;
  mouseinterval(0);
  xterm_mouse_ = mouse_ && XtermMouse();
  if (!screen_->FitsTerminal()) WriteAll(GrowRequest(COLS, LINES));  // once, at start
  Present();
  MouseDrags(true);
  return true;
}

TerminalPlatform::~TerminalPlatform() {
  Shutdown();
  screen_.reset();
  if (curses_ != nullptr) delscreen(curses_);
}

// The last screen the program drew (the plain one of its exit) is left on terminals without
// an alternate screen.
void TerminalPlatform::Shutdown() {
  if (ended_ || curses_ == nullptr) return;
  if (suspend_depth_ == 0) {
    Present();  // before ended_, which stops all presenting
    MouseDrags(false);
    curs_set(1);
    endwin();
  }
  ended_ = true;
  input_.LeaveRawTty();
}

// The terminal's own clear, as the screen outside curses shows it (the normal screen where
// there is an alternate one).
void TerminalPlatform::ClearTerminal() {
  WriteAll(HasCapability("clear") ? std::string_view(tigetstr("clear")) : kClearScreen);
}

void TerminalPlatform::MouseDrags(bool on) {
  if (xterm_mouse_) WriteAll(on ? kMouseDragsOn : kMouseDragsOff);
}

void TerminalPlatform::Present() {
  if (ended_ || suspend_depth_ > 0 || !screen_) return;
  screen_->Present(Screen());
  last_present_ = CoarseMilliseconds();
}

void TerminalPlatform::HoldWhileTooSmall() {
  while (!ended_ && suspend_depth_ == 0 && !screen_->FitsTerminal()) {
    Present();
    input_.WaitForInput(50);
    if (input_.ReadCurses(screen_->InputWindow())) screen_->Invalidate();
    LeaveOnEscapeOrF1();
    ServeSignals();
  }
}

// The way out of the request to enlarge the terminal: the run ends unfinished. Other keys
// are dropped, since no screen of the program is there to read them.
void TerminalPlatform::LeaveOnEscapeOrF1() {
  while (input_.HasKey()) {
    const std::optional<Key> typed = input_.TakeKey();
    if (typed == Key::Of(key::kEscape) || typed == Key::Extended(key::Scan::F1)) {
      Shutdown();
      throw ProgramExit{1};
    }
  }
}

void TerminalPlatform::ReadTerminal() {
  if (ended_) return;
  if (suspend_depth_ > 0) {
    input_.ReadTty();
  } else if (input_.ReadCurses(screen_->InputWindow())) {
    screen_->Invalidate();
    HoldWhileTooSmall();
    Present();
  }
  last_look_ = CoarseMilliseconds();
}

void TerminalPlatform::ServeSignals() {
  if (const int signal_number = signals_.TakeEndSignal()) {
    Shutdown();
    throw ProgramExit{128 + signal_number, true};
  }
  // Both are taken, so that one stop request does not linger behind the other.
  const bool stop_signalled = signals_.TakeStopRequest();
  const bool stop_typed = input_.TakeStopRequest();
  if (stop_signalled || stop_typed) StopForJobControl();
  if (signals_.TakeContinued() && suspend_depth_ == 0 && !ended_) {
    reset_prog_mode();
    screen_->Invalidate();
    Present();
  }
}

std::optional<Key> TerminalPlatform::PollKey() {
  ServeSignals();
  if (!input_.HasKey()) {
    const std::int64_t now = CoarseMilliseconds();
    if (now - last_look_ < kLookInterval) return std::nullopt;
    if (now - last_present_ >= kPresentInterval) {
      HoldWhileTooSmall();
      Present();
    }
    ReadTerminal();
    ServeSignals();
  }
  return input_.TakeKey();
}

int TerminalPlatform::WaitMilliseconds(double timer_seconds) const {
  const int look = input_.NeedsAnotherLook() ? kAnotherLookMilliseconds : -1;
  if (timer_seconds < 0) return look;
  const int timer = static_cast<int>(std::ceil(timer_seconds * 1000));
  return look < 0 ? timer : std::min(look, timer);
}

void TerminalPlatform::AwaitInput(const Wake& also) {
  ServeSignals();
  if (ended_) {
    std::this_thread::sleep_for(kIdleWait);
    return;
  }
  HoldWhileTooSmall();
  // While the line floods, the screen is shown at a display's frame rate, not at every read;
  // it is always shown before a wait.
  if (CoarseMilliseconds() - last_present_ < kPresentInterval && LineReady(also)) {
    if (!input_.HasKey()) ReadTerminal();
    ServeSignals();
    return;
  }
  Present();
  if (input_.HasKey()) return;
  ReadTerminal();
  if (!input_.HasKey()) {
    input_.WaitForInput(WaitMilliseconds(also.timer_seconds), LinePoll(also));
    ReadTerminal();
  }
  ServeSignals();
}

// While suspended the terminal reports no mouse: nothing is held.
MouseReading TerminalPlatform::Read() {
  MouseReading reading = input_.Pointer();
  if (suspend_depth_ > 0) reading.buttons = 0;
  return reading;
}

double TerminalPlatform::SecondsSinceMidnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         static_cast<double>(now.tv_nsec) / 1e9;
}

std::string TerminalPlatform::Date() {
  const std::time_t now = std::time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%m-%d-%Y", &local);
  return text;
}

void TerminalPlatform::Idle() {
  ServeSignals();
  HoldWhileTooSmall();
  Present();
  std::this_thread::sleep_for(kIdleWait);
  ServeSignals();
}

// A terminal has no tone generator: the bell sounds, and the tone's time passes.
void TerminalPlatform::Tone(double, double ticks) {
  Beep();
  const auto end = Clocked::now() + std::chrono::duration<double>(ticks / 18.2);
  while (Clocked::now() < end) Idle();
}

void TerminalPlatform::Beep() {
  if (suspend_depth_ > 0 || ended_) {
    WriteAll("\a");
  } else {
    beep();
  }
}

void TerminalPlatform::LeaveScreen() {
  Present();
  MouseDrags(false);
  def_prog_mode();
  endwin();
}

void TerminalPlatform::EnterScreen() {
  input_.LeaveRawTty();
  reset_prog_mode();
  input_.ForgetButtons();
  screen_->Invalidate();
  Present();
  MouseDrags(true);
}

void TerminalPlatform::Suspend() {
  if (ended_) return;
  if (suspend_depth_ == 0) LeaveScreen();
  ++suspend_depth_;
}

void TerminalPlatform::Resume() {
  if (ended_ || suspend_depth_ == 0) return;
  if (--suspend_depth_ == 0) EnterScreen();
}

void TerminalPlatform::TakeScreenBack() {
  if (ended_ || suspend_depth_ == 0) return;
  suspend_depth_ = 0;
  EnterScreen();
}

void TerminalPlatform::StopForJobControl() {
  if (ended_) return;
  if (suspend_depth_ == 0) LeaveScreen();
  input_.LeaveRawTty();
  signals_.StopProcess();
  if (suspend_depth_ == 0) EnterScreen();
}

int TerminalPlatform::Run(const std::vector<std::string>& argv, const std::filesystem::path& dir) {
  Suspend();
  input_.LeaveRawTty();
  ClearTerminal();  // the child's output must not land under an earlier run or a build log
  const int status = RunChildProcess(
      argv, dir, [this] { signals_.StopProcess(); }, [this] { return signals_.EndNoted(); });
  // A Ctrl-Z the child did not stop for was the child's: it must not stop us afterwards.
  signals_.TakeStopRequest();
  if (signals_.EndNoted()) {
    // The child was ended, perhaps inside its own raw mode or alternate screen.
    reset_shell_mode();
    if (HasCapability("rmcup")) WriteAll(tigetstr("rmcup"));
    ServeSignals();
  }
  Resume();
  return status;
}

void TerminalPlatform::WriteConsole(std::string_view bytes) {
  if (suspend_depth_ > 0 || ended_) {
    WriteAll(bytes);
    return;
  }
  // Over the curses screen: what was written is repainted away at the next present.
  Present();
  WriteAll(bytes);
  screen_->Invalidate();
}

}  // namespace

std::unique_ptr<Platform> MakeTerminalPlatform(std::string& error) {
  if (!UseUtf8Locale()) {
    error = "no UTF-8 locale is available (C.UTF-8 is missing)";
    return nullptr;
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error = "TERM is not set: set it to the type of your terminal, such as xterm-256color";
    return nullptr;
  }
  auto platform = std::make_unique<TerminalPlatform>();
  if (!platform->Start(term, error)) return nullptr;
  return platform;
}

}  // namespace quelt

/*
 * Plays a prepared script of keys, clicks, signals and callbacks to the program and records what
 * the program asks of the outside world. The builder calls queue steps; AwaitInput moves one input
 * step at a time into a pending slot, which PollKey or Read then empties. Time is a plain number
 * that moves only through Advance, so waits, rests and tones cost no real time. Requests for
 * ports, connections and child programs are recorded first, then passed to a test's callback or
 * answered as a failure when none is set.
 */
#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/program_end.h"

namespace quelt {
namespace {

// A waiting program that never takes the input it was given is as stuck as one with no input.
constexpr long kMaxStalledWaits = 200000;

}  // namespace

HeadlessPlatform::HeadlessPlatform() = default;

HeadlessPlatform& HeadlessPlatform::Type(std::string_view keys) {
  for (char c : keys) script_.push_back(Step{Key::Of(c)});
  return *this;
}

HeadlessPlatform& HeadlessPlatform::Press(Key key) {
  script_.push_back(Step{key});
  return *this;
}

HeadlessPlatform& HeadlessPlatform::Click(int row, int col, int buttons) {
  script_.push_back(Step{std::nullopt, row, col, buttons});
  return *this;
}

HeadlessPlatform& HeadlessPlatform::Then(std::function<void()> act) {
  script_.push_back(Step{std::nullopt, 0, 0, 0, 0, std::move(act)});
  return *this;
}

// Taking the key empties the slot, which lets the next AwaitInput hand over another step.
std::optional<Key> HeadlessPlatform::PollKey() {
  const std::optional<Key> key = std::exchange(pending_key_, std::nullopt);
  if (key) stalled_waits_ = 0;
  return key;
}

// One tick of the virtual clock a wait, timer or not, so that a script's timing does not
// depend on what the screen waits for.
void HeadlessPlatform::AwaitInput(const Wake& also) {
  last_wait_suspended = suspend_depth_ > 0;
  last_wake = also;
  Advance(0.01);
  if (click_pending_ && !pointer_shown) click_pending_ = false;  // nobody reads the mouse
  // Input not yet taken holds back the rest of the script, Then steps included. The count starts
  // again when a key or click is taken, so only an unbroken run of such waits throws.
  if (pending_key_ || click_pending_) {
    if (++stalled_waits_ > kMaxStalledWaits)
      throw ScriptExhausted("the program waits but does not take its input; screen:\n" +
                            Screen().Text());
    return;
  }
  while (!script_.empty() && script_.front().act) {
    // The action is moved out and its step removed before the call, so it may itself add steps to
    // the script.
    const std::function<void()> act = std::move(script_.front().act);
    script_.pop_front();
    act();
  }
  // Tested after the actions have run, so a script ending in a Then step still performs it before
  // this throws.
  if (script_.empty())
    throw ScriptExhausted("script used up while the program waits for input; screen:\n" +
                          Screen().Text());
  Step step = std::move(script_.front());
  script_.pop_front();
  stalled_waits_ = 0;
  // Signal 15, for example, ends the run with status 143.
  if (step.signal_number != 0) throw ProgramExit{128 + step.signal_number, true};
  if (step.key) {
    pending_key_ = step.key;
  } else {
    click_pending_ = true;
    // Cells become the driver's pixels: column 10, row 3 gives x 72, y 16, and 72 / 8 + 1 is
    // column 10 again.
    click_ = MouseReading{(step.col - 1) * 8, (step.row - 1) * 8, step.buttons};
  }
}

HeadlessPlatform& HeadlessPlatform::Signal(int signal_number) {
  script_.push_back(Step{std::nullopt, 0, 0, 0, signal_number});
  return *this;
}

// A click shows its buttons in one reading; later readings keep its position with no button held,
// which the program sees as the release.
MouseReading HeadlessPlatform::Read() {
  if (!mouse_present) return {};
  if (click_pending_) {
    click_pending_ = false;
    stalled_waits_ = 0;
    return click_;
  }
  return MouseReading{click_.x_pixels, click_.y_pixels, 0};
}

double HeadlessPlatform::Random() {
  random_state_ = random_state_ * 1103515245u + 12345u;
  // Drops the low 8 bits and divides the remaining 24 by 2^24, so the result stays below 1. The
  // fixed seed repeats the same sequence in each run.
  return static_cast<double>((random_state_ >> 8) & 0xFFFFFF) / 16777216.0;
}

void HeadlessPlatform::Idle() { Advance(0.01); }

// A rest takes no step of the script: keys come only when the program waits for them. Its
// time is whole milliseconds, as the terminal's wait, so that rounding cannot stall a pause.
void HeadlessPlatform::Rest(double seconds) {
  ++rests;
  // Rounds up, so a rest of 0.0004 seconds still advances the clock by 0.001.
  Advance(std::ceil(seconds * 1000) / 1000);
}

void HeadlessPlatform::Advance(double seconds) {
  now_seconds += seconds;
  // One subtraction is enough for steps shorter than a day.
  if (now_seconds >= 86400.0) now_seconds -= 86400.0;
}

void HeadlessPlatform::Tone(double hz, double ticks) {
  tones.push_back({hz, ticks});
  // At 18.2 ticks a second, a tone of 9.1 ticks takes half a second.
  Advance(ticks / 18.2);
}

PortOpening HeadlessPlatform::Open(int port, std::string_view baud_text) {
  serial_opens.push_back(port);
  if (!on_open_serial) return {nullptr, "COM" + std::to_string(port) + ": no such device"};
  return on_open_serial(port, baud_text);
}

bool HeadlessPlatform::OnNetwork(int port) {
  return std::find(network_ports.begin(), network_ports.end(), port) != network_ports.end();
}

std::unique_ptr<NetLink> HeadlessPlatform::Connect(const std::string& host, std::uint16_t port) {
  connects.push_back(host + ":" + std::to_string(port));
  if (!on_connect) return nullptr;
  return on_connect(host, port);
}

std::unique_ptr<NetLink> HeadlessPlatform::ConnectSsh(const SshLogin& login) {
  connects.push_back("ssh " + login.user + "@" + login.host + ":" + std::to_string(login.port));
  if (!on_connect_ssh) return nullptr;
  return on_connect_ssh(login);
}

void HeadlessPlatform::Suspend() {
  // Only the step from depth 0 counts as a suspension, so nested calls add nothing to the tally.
  if (suspend_depth_++ == 0) ++suspends;
}

void HeadlessPlatform::Resume() {
  // The guard makes Resume calls left over after TakeScreenBack harmless; a negative depth would
  // hide the next suspension.
  if (suspend_depth_ > 0) --suspend_depth_;
}

void HeadlessPlatform::TakeScreenBack() { suspend_depth_ = 0; }

int HeadlessPlatform::Run(const std::vector<std::string>& argv, const std::filesystem::path& dir) {
  runs.push_back({argv, dir});
  // Suspended around the callback, so a wait for input made inside it is recorded as suspended.
  Suspend();
  const int status = on_run ? on_run(argv, dir) : -1;
  Resume();
  return status;
}

std::unique_ptr<PipedChild> HeadlessPlatform::Start(const std::vector<std::string>& argv,
                                                    const std::filesystem::path& dir) {
  starts.push_back({argv, dir});
  return on_start ? on_start(argv, dir) : nullptr;
}

}  // namespace quelt

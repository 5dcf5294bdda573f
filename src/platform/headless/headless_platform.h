#pragma once
// The platform for tests and benchmarks: input is a script of keys and clicks, the clock is
// virtual, tones, child runs, console bytes, serial opens and connections are recorded, and the
// screen is the shared cell model, read back as text and colours.
//
// Script steps are handed over one at a time, only when the program waits for input
// (Keyboard::AwaitInput) and the previous step has been taken. When the script is used up
// while the program still waits, AwaitInput throws ScriptExhausted with the screen in its
// message, so a test fails at once instead of hanging. A click handed over while the pointer
// is hidden is gone, as nobody reads the mouse then.
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/program_end.h"

namespace quelt {

struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct RecordedTone {
  double hz;
  double ticks;
};

struct RecordedRun {
  std::vector<std::string> argv;
  std::filesystem::path dir;
};

class HeadlessPlatform final : public Platform,
                               Keyboard,
                               Mouse,
                               Clock,
                               Speaker,
                               SerialPorts,
                               Network,
                               Children {
 public:
  HeadlessPlatform();

  // Script building; each returns *this so steps chain.
  HeadlessPlatform& Type(std::string_view keys);  // one step per character
  HeadlessPlatform& Press(Key key);               // one step, e.g. Key::Extended(key::Scan::F1)
  HeadlessPlatform& Click(int row, int col, int buttons = 1);  // press, released once read
  // The run ends by this signal when the program next waits, as the terminal's does.
  HeadlessPlatform& Signal(int signal_number);
  // Something the outside world does (a file changed, say) when the program next waits for
  // input, before the step after it is handed over.
  HeadlessPlatform& Then(std::function<void()> act);
  bool ScriptDone() const { return script_.empty() && !pending_key_ && !click_pending_; }

  // Settings of the virtual world.
  bool mouse_present = true;
  double now_seconds = 36000.0;  // 10:00:00
  std::string date = "12-23-2026";
  std::function<int(const std::vector<std::string>&, const std::filesystem::path&)> on_run;
  // unset: no program can be started beside the program
  std::function<std::unique_ptr<PipedChild>(const std::vector<std::string>&,
                                            const std::filesystem::path&)>
      on_start;
  std::function<PortOpening(int, std::string_view)> on_open_serial;  // unset: no port opens
  std::vector<int> network_ports;                                    // ports set to "telnet"
  std::function<std::unique_ptr<NetLink>(const std::string&, std::uint16_t)> on_connect;
  std::function<std::unique_ptr<NetLink>(const SshLogin&)> on_connect_ssh;

  // What the program did.
  std::vector<RecordedTone> tones;
  std::vector<RecordedRun> runs;
  std::vector<RecordedRun> starts;
  std::vector<int> serial_opens;      // port numbers asked for
  std::vector<std::string> connects;  // "host:port" asked for, "ssh user@host:port" for ssh
  std::string console_bytes;          // WriteConsole output
  int beeps = 0;
  int suspends = 0;
  int rests = 0;                     // Rest calls: a pause's waits
  bool last_wait_suspended = false;  // the latest wait for input came with the screen handed out
  bool pointer_shown = false;
  Wake last_wake;  // what the latest wait for input also waited on

  // Platform
  Keyboard& Keys() override { return *this; }
  Mouse& Pointer() override { return *this; }
  Clock& Time() override { return *this; }
  Speaker& Sound() override { return *this; }
  SerialPorts& Serial() override { return *this; }
  Network& Net() override { return *this; }
  Children& Programs() override { return *this; }

 private:
  struct Step {
    std::optional<Key> key;  // none for a click
    int row = 0, col = 0, buttons = 0;
    int signal_number = 0;        // a signal, not a key or a click
    std::function<void()> act{};  // set for a Then step
  };

  // Keyboard
  std::optional<Key> PollKey() override;
  // The line's descriptor is only recorded: a script's timing must not depend on the outside.
  void AwaitInput(const Wake& also) override;
  // Mouse
  int Reset() override { return mouse_present ? -1 : 0; }
  // A click made while no screen read the mouse is gone.
  void Show() override {
    pointer_shown = true;
    click_pending_ = false;
  }
  void Hide() override { pointer_shown = false; }
  MouseReading Read() override;
  // Clock
  double SecondsSinceMidnight() override { return now_seconds; }
  std::string Date() override { return date; }
  double Random() override;
  void Idle() override;
  void Rest(double seconds) override;
  // Speaker
  void Tone(double hz, double ticks) override;
  void Beep() override { ++beeps; }
  // Serial
  PortOpening Open(int port, std::string_view baud_text) override;
  bool OnNetwork(int port) override;
  // Network
  std::unique_ptr<NetLink> Connect(const std::string& host, std::uint16_t port) override;
  std::unique_ptr<NetLink> ConnectSsh(const SshLogin& login) override;
  // Children
  void Suspend() override;
  void Resume() override;
  void TakeScreenBack() override;
  int Run(const std::vector<std::string>& argv, const std::filesystem::path& dir) override;
  std::unique_ptr<PipedChild> Start(const std::vector<std::string>& argv,
                                    const std::filesystem::path& dir) override;
  void WriteConsole(std::string_view bytes) override { console_bytes += bytes; }

  void Advance(double seconds);

  std::deque<Step> script_;
  std::optional<Key> pending_key_;
  bool click_pending_ = false;
  MouseReading click_{};
  long stalled_waits_ = 0;
  unsigned random_state_ = 12345;
  int suspend_depth_ = 0;
};

}  // namespace quelt

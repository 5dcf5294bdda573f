#pragma once
// One call through a Hayes modem as bytes in, bytes out: reset, settle, dial, wait for the
// modem's echo of the dial command, then relay between the board and the user. It knows no
// screen, port or keyboard: each turn the caller hands in the time, what the modem sent and
// the key typed (none when none was), and passes on what comes back.
#include <optional>
#include <string>
#include <string_view>

#include "platform/key_codes.h"

namespace quelt {

enum class CallPhase {
  Settling,      // "ATZ" sent; the modem's answer is discarded after the pause
  AwaitingEcho,  // the dial command sent; waiting to see it echoed
  Talking,       // terminal relay
  Ended,         // the user pressed ALT-X while talking
  Abandoned,     // ALT-X before the connection, or the modem never echoed
};

struct CallOutput {
  std::string to_modem;
  std::string to_console;  // CP437 bytes, as the board sends them
};

// A modem of the program's own on the network needs no reset and no time to settle.
enum class ModemStart { Reset, DialAtOnce };

class HayesSession {
 public:
  static constexpr double kSettleSeconds = 3.0;
  static constexpr double kEchoTimeoutSeconds = 60.0;

  // number is what is dialled: the prefix and the entry's number. now is the time of day.
  HayesSession(std::string number, double now, ModemStart start = ModemStart::Reset);

  CallOutput Start();  // the console greeting and the modem reset
  CallOutput Turn(double now, std::string_view from_modem, std::optional<Key> key);

  // Seconds from now to the phase's time limit, Wake::kNoTimer when it has none.
  double SecondsToTimer(double now) const;
  CallPhase Phase() const { return phase_; }
  bool Over() const { return phase_ == CallPhase::Ended || phase_ == CallPhase::Abandoned; }

 private:
  CallOutput Settle(double now);
  CallOutput SendDial(double now);
  CallOutput AwaitEcho(double now, std::string_view from_modem, std::optional<Key> key);
  CallOutput Talk(std::string_view from_modem, std::optional<Key> key);
  double Elapsed(double now) const;

  std::string number_;
  std::string dial_command_;  // "ATDT" and the number, as the modem echoes it
  std::string heard_;         // the tail of what arrived while waiting for the echo
  ModemStart start_;
  CallPhase phase_ = CallPhase::Settling;
  double phase_start_;
};

}  // namespace quelt

#include "dial/hayes_session.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/key_codes.h"
#include "platform/wake.h"

namespace quelt {
namespace {

constexpr std::string_view kCommandEnd = "\r";  // a Hayes command line ends in CR
constexpr std::string_view kLineEnd = "\r\n";
constexpr Key kAltX = Key::Extended(key::Scan::AltX);

}  // namespace

HayesSession::HayesSession(std::string number, double now, ModemStart start)
    : number_(std::move(number)),
      dial_command_("ATDT" + number_),
      start_(start),
      phase_start_(now) {}

CallOutput HayesSession::Start() {
  CallOutput out;
  out.to_console = "\x1b[0;1m";
  out.to_console += kLineEnd;
  if (start_ == ModemStart::DialAtOnce) {
    const CallOutput dial = SendDial(phase_start_);
    out.to_console += dial.to_console;
    out.to_modem = dial.to_modem;
    return out;
  }
  out.to_console += "Initializing the modem..";
  out.to_console += kLineEnd;
  out.to_modem = "ATZ";
  out.to_modem += kCommandEnd;
  return out;
}

CallOutput HayesSession::Turn(double now, std::string_view from_modem, std::optional<Key> key) {
  switch (phase_) {
    case CallPhase::Settling:
      if (key == kAltX) phase_ = CallPhase::Abandoned;
      return Settle(now);
    case CallPhase::AwaitingEcho:
      return AwaitEcho(now, from_modem, key);
    case CallPhase::Talking:
      return Talk(from_modem, key);
    case CallPhase::Ended:
    case CallPhase::Abandoned:
      break;
  }
  return {};
}

// The modem's answer to the reset is of no interest: whatever arrives before the pause is
// over is dropped.
CallOutput HayesSession::Settle(double now) {
  CallOutput out;
  if (phase_ != CallPhase::Settling || Elapsed(now) < kSettleSeconds) return out;
  return SendDial(now);
}

CallOutput HayesSession::SendDial(double now) {
  CallOutput out;
  out.to_console = "Dialing " + number_;
  out.to_console += kLineEnd;
  out.to_modem = dial_command_;
  out.to_modem += kCommandEnd;
  phase_ = CallPhase::AwaitingEcho;
  phase_start_ = now;
  return out;
}

// Keys other than ALT-X mean nothing before the board answers and are dropped. What follows
// the echo in the same arrival is the board's (or the modem's CONNECT) and goes on.
CallOutput HayesSession::AwaitEcho(double now, std::string_view from_modem,
                                   std::optional<Key> key) {
  heard_ += from_modem;
  const std::size_t at = heard_.find(dial_command_);
  if (at != std::string::npos) {
    const std::string after = heard_.substr(at + dial_command_.size());
    heard_.clear();
    phase_ = CallPhase::Talking;
    return Talk(after, key);
  }
  // Only a tail shorter than the echo can still be the start of it.
  if (heard_.size() >= dial_command_.size())
    heard_.erase(0, heard_.size() - (dial_command_.size() - 1));
  if (key == kAltX || Elapsed(now) >= kEchoTimeoutSeconds) phase_ = CallPhase::Abandoned;
  return {};
}

// A key goes to the board as DOS sends it: its character, or code 0 and the scan code. ALT-X
// goes too, as the DOS terminal sent it, and then ends the talk.
CallOutput HayesSession::Talk(std::string_view from_modem, std::optional<Key> key) {
  CallOutput out;
  out.to_console = from_modem;
  if (key == Key::Of(key::kBackspace)) {
    out.to_modem = "\b \b";
  } else if (key) {
    out.to_modem = DosText(*key);
  }
  if (key == kAltX) phase_ = CallPhase::Ended;
  return out;
}

double HayesSession::SecondsToTimer(double now) const {
  double limit = 0;
  if (phase_ == CallPhase::Settling) {
    limit = kSettleSeconds;
  } else if (phase_ == CallPhase::AwaitingEcho) {
    limit = kEchoTimeoutSeconds;
  } else {
    return Wake::kNoTimer;
  }
  return std::max(0.0, limit - Elapsed(now));
}

double HayesSession::Elapsed(double now) const { return SecondsBetween(phase_start_, now); }

}  // namespace quelt

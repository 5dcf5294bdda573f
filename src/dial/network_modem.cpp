#include "dial/network_modem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/text_helpers.h"
#include "platform/clock.h"
#include "platform/link_question.h"

namespace quelt {
namespace {

constexpr std::size_t kLongestCommand = 255;  // a Hayes command buffer's size, about
constexpr std::string_view kCompressionStarted =
    "The board started compression, which was never agreed.";

// Where the dial string starts after "D" (and a tone or pulse letter); npos for no dial.
// "&D" sets how DTR is handled and is no dial.
std::size_t DialStart(std::string_view upper) {
  for (std::size_t at = 2; at < upper.size(); ++at) {
    if (upper[at] != 'D' || upper[at - 1] == '&') continue;
    const bool mode_letter =
        at + 1 < upper.size() && (upper[at + 1] == 'T' || upper[at + 1] == 'P');
    return at + (mode_letter ? 2 : 1);
  }
  return std::string_view::npos;
}

}  // namespace

NetworkModem::NetworkModem(Network& network, Clock& clock, DialingMap map,
                           std::string_view baud_text)
    : network_(network),
      clock_(clock),
      map_(std::move(map)),
      rate_(std::to_string(std::lround(Val(baud_text)))) {}

bool NetworkModem::Write(std::string_view bytes) {
  if (mode_ == Mode::Online) {
    SendToBoard(bytes);
  } else if (mode_ == Mode::Command) {
    for (char c : bytes) Command(c);
  }
  return true;  // keys typed while dialing are dropped, as the dial goes on
}

// After a hang-up the board's last bytes are read alone, so that what the board left unfinished
// cannot take in the modem's words.
std::string NetworkModem::Read() {
  if (mode_ == Mode::Dialing) AwaitConnection();
  if (mode_ == Mode::Online) Relay();
  if (!board_end_) {
    result_read_ = true;
    return std::exchange(to_computer_, {});
  }
  std::string board = to_computer_.substr(0, *board_end_);
  to_computer_.erase(0, *board_end_);
  board_end_.reset();
  carrier_lost_ = true;
  return board;
}

bool NetworkModem::TakeCarrierLoss() { return std::exchange(carrier_lost_, false); }

Wake NetworkModem::NextWake() {
  if (!to_computer_.empty()) return Wake{0};
  if (mode_ == Mode::Command) return {};
  const Wake line = link_->NextWake();
  if (mode_ == Mode::Online) return line;
  return line.DueWithin(std::max(0.0, kAnswerSeconds - SecondsDialing()));
}

void NetworkModem::Command(char c) {
  to_computer_ += c;
  if (c == '\r') {
    Execute(std::exchange(line_, {}));
  } else if (c == '\b' || c == '\x7f') {
    if (!line_.empty()) line_.pop_back();
  } else if (c != '\n' && line_.size() < kLongestCommand) {
    line_ += c;
  }
}

// Anything that is no AT command is not answered, as a modem ignores it.
void NetworkModem::Execute(std::string_view line) {
  const std::string upper = Upper(Trim(line));
  if (!upper.starts_with("AT")) return;
  const std::size_t dial = DialStart(upper);
  if (dial == std::string::npos) return Report("OK");
  Dial(std::string_view(upper).substr(dial));
}

void NetworkModem::Dial(std::string_view number) {
  const std::optional<DialTarget> target = LookUp(map_, number);
  if (target) link_ = Connect(*target);
  if (!link_) return Report("NO CARRIER");
  carrier_ = target->carrier;
  host_ = target->host;
  dial_start_ = clock_.SecondsSinceMidnight();
  mode_ = Mode::Dialing;
}

std::unique_ptr<NetLink> NetworkModem::Connect(const DialTarget& target) {
  if (target.carrier == Carrier::Ssh)
    return network_.ConnectSsh({target.host, target.port, target.user});
  return network_.Connect(target.host, target.port);
}

void NetworkModem::AwaitConnection() {
  const NetState state = link_->State();
  if (state == NetState::Open) {
    mode_ = Mode::Online;
    Report("CONNECT " + rate_);
    if (carrier_ == Carrier::Telnet && !link_->Write(telnet_.emplace().Start()))
      HangUp("NO CARRIER");
  } else if (state != NetState::Connecting) {
    HangUp("NO CARRIER");
  } else if (link_->WorkingLocally()) {
    dial_start_ = clock_.SecondsSinceMidnight();  // the board's time starts once it is done
  } else if (SecondsDialing() >= kAnswerSeconds && !link_->Question()) {
    GiveUp();
  }
}

void NetworkModem::GiveUp() {
  if (carrier_ != Carrier::Ssh) return HangUp("NO ANSWER");
  HangUp("NO CARRIER",
         host_ + " did not answer in " + std::to_string(std::lround(kAnswerSeconds)) + " seconds");
}

std::optional<LinkQuestion> NetworkModem::Question() {
  if (mode_ != Mode::Dialing) return std::nullopt;
  return link_->Question();
}

// The board's time starts again with the answer, which goes out at once.
void NetworkModem::Answer(const SecretText& answer) {
  if (mode_ != Mode::Dialing) return;
  link_->Answer(answer);
  dial_start_ = clock_.SecondsSinceMidnight();
  AwaitConnection();
}

void NetworkModem::Refuse() {
  if (mode_ != Mode::Dialing) return;
  link_->Refuse();
  AwaitConnection();
}

// The reason follows the result code: until the computer has read "NO CARRIER", it waits.
std::string NetworkModem::TakeHangUpReason() {
  if (!result_read_) return {};
  return std::exchange(hang_up_reason_, {});
}

double NetworkModem::SecondsDialing() const {
  return SecondsBetween(dial_start_, clock_.SecondsSinceMidnight());
}

void NetworkModem::Relay() {
  const std::string got = link_->Read();
  if (telnet_) {
    TelnetInput in = telnet_->FromNetwork(got);
    to_computer_ += in.data;
    if (in.broken) return HangUp("NO CARRIER", std::string(kCompressionStarted));
    if (!in.reply.empty() && !link_->Write(in.reply)) return HangUp("NO CARRIER");
  } else {
    to_computer_ += got;
  }
  if (link_->State() != NetState::Open) HangUp("NO CARRIER");
}

void NetworkModem::SendToBoard(std::string_view bytes) {
  if (bytes.empty()) return;
  const std::string wire = telnet_ ? telnet_->ToNetwork(bytes) : std::string(bytes);
  if (!link_->Write(wire)) HangUp("NO CARRIER");
}

void NetworkModem::HangUp(std::string_view result, std::string reason) {
  if (mode_ == Mode::Online) board_end_ = to_computer_.size();
  hang_up_reason_ = reason.empty() ? link_->Failure() : std::move(reason);
  result_read_ = false;
  link_.reset();
  telnet_.reset();
  mode_ = Mode::Command;
  Report(result);
}

void NetworkModem::Report(std::string_view result) {
  to_computer_ += "\r\n";
  to_computer_ += result;
  to_computer_ += "\r\n";
}

}  // namespace quelt

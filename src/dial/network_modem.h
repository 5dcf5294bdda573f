#pragma once
// A Hayes modem on the network, standing in for a serial one when COM1 or COM2 is "telnet".
//
// In command mode it echoes what it is sent and answers every AT command with OK; a dial
// (ATDT, ATDP, ATD) looks the number up in the dialing map, connects to the board's host and
// answers "CONNECT <rate>", or "NO CARRIER" when the number is in no line of the map or the
// host refuses, "NO ANSWER" when no connection comes about in 10 seconds. Online it carries
// bytes between the dialer and the board (through telnet unless the map line says raw) until
// the board hangs up ("NO CARRIER"), or breaks the telnet protocol ("NO CARRIER", the reason for
// the bottom rows). Closing the modem closes the connection.
//
// A line that says ssh dials a secure shell: its questions on the way (the host key, the
// login's prompts) are the user's to answer, and its clock stops while they are asked; every
// failure, a timeout among them, is "NO CARRIER" with the reason for the bottom rows.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dial/dialing_map.h"
#include "dial/telnet_session.h"
#include "platform/clock.h"
#include "platform/network.h"
#include "platform/serial.h"
#include "platform/wake.h"

namespace quelt {

class NetworkModem final : public SerialLink {
 public:
  static constexpr double kAnswerSeconds = 10.0;

  // baud_text is the rate as the user typed it, which the modem reports when it connects.
  // network and clock must outlive the modem.
  NetworkModem(Network& network, Clock& clock, DialingMap map, std::string_view baud_text);

  std::string Read() override;  // the modem's echo and answers, online the board's bytes
  bool Write(std::string_view bytes) override;  // commands; online, what goes to the board
  // An answer not yet read is due at once; a dial also waits for NO ANSWER's time.
  Wake NextWake() override;
  bool TakeCarrierLoss() override;
  std::optional<LinkQuestion> Question() override;
  void Answer(const SecretText& answer) override;
  void Refuse() override;
  std::string TakeHangUpReason() override;

 private:
  enum class Mode { Command, Dialing, Online };

  void Command(char c);
  void Execute(std::string_view line);
  void Dial(std::string_view number);
  std::unique_ptr<NetLink> Connect(const DialTarget& target);
  void GiveUp();
  void AwaitConnection();
  double SecondsDialing() const;
  void Relay();
  void SendToBoard(std::string_view bytes);
  void HangUp(std::string_view result, std::string reason = {});
  void Report(std::string_view result);

  Network& network_;
  Clock& clock_;
  DialingMap map_;
  std::string rate_;
  Mode mode_ = Mode::Command;
  std::string line_;  // the command being typed
  std::string to_computer_;
  std::optional<std::size_t> board_end_;  // where the board's bytes end in to_computer_
  bool carrier_lost_ = false;
  std::unique_ptr<NetLink> link_;
  std::optional<TelnetSession> telnet_;  // for a telnet line only
  Carrier carrier_ = Carrier::Telnet;
  std::string host_;
  std::string hang_up_reason_;
  bool result_read_ = false;  // the computer has read the result code of the last hang-up
  double dial_start_ = 0;
};

}  // namespace quelt

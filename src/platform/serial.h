#pragma once
// Serial ports COM1 and COM2, opened 8N1 at a typed rate.
#include <memory>
#include <string>
#include <string_view>

#include "platform/link_question.h"
#include "platform/wake.h"

namespace quelt {

// A modem of the program's own may ask the user on the way to a board (an SSH host key, a
// password), and say why it hung up.
class SerialLink : public AsksUser {
 public:
  virtual ~SerialLink() = default;  // closing drops DTR: the modem hangs up
  virtual std::string Read() = 0;   // everything that has arrived, "" when nothing
  virtual bool Write(std::string_view bytes) = 0;
  // What to wait on for Read to have something: none once the line is known to be dead.
  virtual Wake NextWake() = 0;
  // True once after the board's side went dead: the last Read ended with the board's last
  // byte, and what follows is the modem's own words.
  virtual bool TakeCarrierLoss() { return false; }
  // Once, after the modem hung up: why, in words for the bottom rows; "" when it has nothing
  // to say beyond its result.
  virtual std::string TakeHangUpReason() { return {}; }
};

// A port opened, or why not: link is nullptr when the port cannot be opened (missing, busy,
// closed to the user, the rate not supported), and failure says why in words for the user,
// "COM2 (/dev/ttyS1): permission denied -- see the README on the dialout group".
struct PortOpening {
  std::unique_ptr<SerialLink> link;
  std::string failure;
};

class SerialPorts {
 public:
  virtual ~SerialPorts() = default;
  virtual PortOpening Open(int port, std::string_view baud_text) = 0;
  // The port is set to the word "telnet": the program's own modem on the network stands in
  // for the serial device.
  virtual bool OnNetwork(int port) = 0;
};

}  // namespace quelt

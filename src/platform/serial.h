#pragma once
// Serial ports COM1 and COM2, opened 8N1 at a typed rate.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/link_question.h"
#include "platform/wake.h"

namespace quelt {

// A line that holds fewer bytes than this not yet sent has room for more: a writer that waits
// for room (a file being sent) stays this close to what the board really got.
constexpr std::size_t kLineRoom = 64 << 10;

// A modem of the program's own may ask the user on the way to a board (an SSH host key, a
// password), and say why it hung up.
class SerialLink : public AsksUser {
 public:
  virtual ~SerialLink() = default;  // closing drops DTR: the modem hangs up
  virtual std::string Read() = 0;   // everything that has arrived, "" when nothing
  // Takes all of bytes; what the line cannot send yet waits in it. False once it is dead.
  virtual bool Write(std::string_view bytes) = 0;
  // Bytes written that have not left for the board yet, and the way to drop those that can
  // still be held back (a cancelled transfer's).
  virtual std::size_t Unsent() { return 0; }
  virtual void DropUnsent() {}
  // What to wait on for Read to have something, or, while kLineRoom or more bytes are unsent,
  // for room: none once the line is known to be dead.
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

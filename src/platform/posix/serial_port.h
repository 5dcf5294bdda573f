#pragma once
// COM1 and COM2 as POSIX serial devices through termios.
#include "platform/serial.h"

namespace quelt {

class PosixSerialPorts final : public SerialPorts {
 public:
  PortOpening Open(int port, std::string_view baud_text) override;
  bool OnNetwork(int port) override;  // QUELT_COM1 or QUELT_COM2 is "telnet"
};

}  // namespace quelt

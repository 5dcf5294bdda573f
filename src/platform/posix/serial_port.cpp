#include "platform/posix/serial_port.h"

namespace quelt {

// Placeholder until the serial ports land.
std::unique_ptr<SerialLink> PosixSerialPorts::Open(int, std::string_view) { return nullptr; }

}  // namespace quelt

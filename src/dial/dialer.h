#pragma once
// The modem dialer: dials a number through a Hayes modem on COM1 or COM2, then works as a
// plain terminal until ALT-X.
#include <string>

namespace quelt {

struct Console;
struct DialingMapLine;
struct Settings;

struct DialerState {
  int dial_port = 0;        // 0 until the first call asked, then 1 or 2
  std::string dial_prefix;  // kept for the rest of the run
};

void DialNumber(Console& con, DialerState& dialer, const Settings& settings,
                const std::string& number);
// A board of the dialing map, called at once through the program's own modem on the network:
// no modem, port, rate or prefix questions; then the call as a dial makes it.
void CallOverNetwork(Console& con, const Settings& settings, const DialingMapLine& line,
                     const std::string& number);

}  // namespace quelt

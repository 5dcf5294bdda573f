// Feeds arbitrary bytes to the dialing map's reader, and looks a number up in what it read.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dial/dialing_map.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const quelt::DialingMap map = quelt::ParseDialingMap(text);
  for (const auto& line : map) {
    if (line.digits.empty() || line.target.host.empty() || line.target.port == 0) std::abort();
    if (!quelt::LookUp(map, line.digits)) std::abort();
  }
  quelt::LookUp(map, text.substr(0, 40));
  return 0;
}

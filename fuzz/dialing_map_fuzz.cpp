// Feeds arbitrary bytes to the dialing map's reader, and looks a number up in what it read.
// Every line read, written back in the map's own words (a bracketed address, the port, "raw"
// or "ssh" and the user), reads back as the same line: nothing of a line is read but its host,
// port, carrier and user, and none of them holds a blank, a ";" or a bracket.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dial/dialing_map.h"

namespace {

std::string WrittenBack(const quelt::DialingMapLine& line) {
  const quelt::DialTarget& t = line.target;
  const bool bracketed = t.host.find_first_of(":%") != std::string::npos;
  std::string text =
      line.digits + "\t" + (bracketed ? "[" + t.host + "]" : t.host) + ":" + std::to_string(t.port);
  if (t.carrier == quelt::Carrier::Raw) text += " RAW";
  if (t.carrier == quelt::Carrier::Ssh) text += " ssh " + t.user;
  return text + " ; written back";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const quelt::DialingMap map = quelt::ParseDialingMap(text);
  for (const auto& line : map) {
    if (line.digits.empty() || line.target.host.empty() || line.target.port == 0) std::abort();
    if (!quelt::LookUp(map, line.digits)) std::abort();
    for (const std::string* word : {&line.target.host, &line.target.user})
      if (word->find_first_of(" \t;[]") != std::string::npos) std::abort();
    if (line.target.carrier != quelt::Carrier::Ssh && !line.target.user.empty()) std::abort();
    const auto again = quelt::ParseDialingMapLine(WrittenBack(line));
    if (!again || again->digits != line.digits || again->target != line.target) std::abort();
  }
  quelt::LookUp(map, text.substr(0, 40));
  return 0;
}

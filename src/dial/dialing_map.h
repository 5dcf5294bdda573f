#pragma once
// The dialing map quelt.tel: which host answers a dialed number over the network.
//
// One board a line: the number, then `host` or `host:port` (an IPv6 address goes in brackets,
// `[::1]:2323`), then optionally the word `raw` for plain TCP without telnet, or the word `ssh`
// and perhaps the user name to log in as. The port is 23 when none is given, 22 for ssh. Words
// are separated by blanks or tabs, `;` starts a comment, and blank lines and lines that cannot
// be read are skipped.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/failure.h"

namespace quelt {

// What carries the call over the connection.
enum class Carrier : std::uint8_t {
  Telnet,
  Raw,  // plain TCP: no telnet negotiation
  Ssh,  // a secure shell
};

struct DialTarget {
  std::string host;  // a name or an address, without brackets
  std::uint16_t port = 23;
  Carrier carrier = Carrier::Telnet;
  std::string user;  // for ssh: the name to log in as; empty for the user's own
  bool operator==(const DialTarget&) const = default;
};

struct DialingMapLine {
  std::string digits;  // the line's number with everything but digits removed
  DialTarget target;
};

using DialingMap = std::vector<DialingMapLine>;

struct Settings;

// quelt.tel in the list's directory, found as the program's other files are. A missing or
// unreadable file is an empty map.
DialingMap LoadDialingMap(const Settings& settings);
DialingMap ReadDialingMap(const std::filesystem::path& path);
// The same, saying why a file gave no map: a missing map is a failure here.
OrFailure<DialingMap> ReadDialingMapFile(const std::filesystem::path& path);
DialingMap ParseDialingMap(std::string_view text);
std::optional<DialingMapLine> ParseDialingMapLine(std::string_view line);

// A line matches when its digits and the dialed number's digits are equal, or one ends with
// the other and the shorter has at least 7 digits ("555-0142" and "9,1-303-555-0142" both find
// "303-555-0142"). An equal line wins over one that only ends alike; otherwise the first.
std::optional<DialTarget> LookUp(const DialingMap& map, std::string_view dialed);
// The same, answering the line itself; nullptr for none.
const DialingMapLine* FindLine(const DialingMap& map, std::string_view dialed);

std::string DigitsOf(std::string_view text);

// "telnet", "raw" or "ssh": a method as quelt.tel, quelt.log, the review and the piped lines
// name it.
std::string_view MethodName(Carrier carrier);
// Where a line's board is, as a line writes it: "bbs.example.org:23", "[::1]:2323".
std::string AddressText(const DialTarget& target);

}  // namespace quelt

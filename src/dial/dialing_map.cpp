/*
 * Turns the text of a dialing map into entries and finds the entry that answers a dialed number.
 * Loading runs from a path to capped file text, then line by line through word splitting, address
 * parsing and carrier parsing; a line that fails at one of these steps yields no entry, and the
 * rest still load. Lookup works on digits alone, so both sides pass through the same digit filter
 * before they are compared. Nothing is kept between calls: the caller owns the map.
 */
#include "dial/dialing_map.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <span>
#include <sstream>

#include "core/dos_files.h"
#include "core/settings.h"
#include "platform/posix/failure.h"
#include "platform/posix/safe_file.h"

namespace quelt {
namespace {

constexpr std::size_t kShortestSuffixMatch = 7;
constexpr std::uint16_t kSshPort = 22;
constexpr std::size_t kLargestMap = 4 << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The words are views into the caller's line, so that text must outlive them.
std::vector<std::string_view> Words(std::string_view line) {
  line = line.substr(0, line.find(';'));
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    std::size_t end = at;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    // Blanks at the end of the line leave end equal to at, and no empty word is added.
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

bool IsHostChar(char c) {
  // The character functions of <cctype> are undefined for negative values, which a plain char
  // above 127 can be.
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '.' || c == '-' || c == '_';
}

bool IsAddressChar(char c) {  // inside brackets: an IPv6 address, perhaps with a zone
  return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.' || c == '%' ||
         IsHostChar(c);
}

std::optional<std::uint16_t> ParsePort(std::string_view text) {
  // The length limit also counts leading zeros: "00023" gives 23, "000023" is refused.
  if (text.empty() || text.size() > 5) return std::nullopt;
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole word must be used up, so "23x" is refused instead of read as 23.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value == 0 || value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

// "host", "host:port", "[v6]" or "[v6]:port"; the port stays unset when the word has none.
struct Address {
  std::string host;
  std::optional<std::uint16_t> port;
};

// An IPv6 address without brackets is refused: "fe80::1" splits at its first colon into host
// "fe80" and port text ":1", which is no number.
std::optional<Address> ParseAddress(std::string_view word) {
  Address target;
  std::string_view rest;
  if (word.starts_with('[')) {
    const std::size_t close = word.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    target.host = std::string(word.substr(1, close - 1));
    if (!std::all_of(target.host.begin(), target.host.end(), IsAddressChar)) return std::nullopt;
    rest = word.substr(close + 1);
  } else {
    const std::size_t colon = word.find(':');
    target.host = std::string(word.substr(0, colon));
    if (!std::all_of(target.host.begin(), target.host.end(), IsHostChar)) return std::nullopt;
    // The colon stays in rest, so both forms meet the same check below: "[::1]2323" fails there,
    // and "host:" fails as an empty port.
    if (colon != std::string_view::npos) rest = word.substr(colon);
  }
  if (target.host.empty()) return std::nullopt;
  if (rest.empty()) return target;
  if (rest.front() != ':') return std::nullopt;
  target.port = ParsePort(rest.substr(1));
  if (!target.port) return std::nullopt;
  return target;
}

// Only word is lowered, so lower must already be in lower case. The lengths must agree too.
bool IsWord(std::string_view word, std::string_view lower) {
  return std::equal(word.begin(), word.end(), lower.begin(), lower.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

// What follows the address: nothing, `raw`, or `ssh` with perhaps a user name.
bool ParseCarrier(std::span<const std::string_view> words, DialTarget& target) {
  // With no further words the target keeps its default carrier, telnet.
  if (words.empty()) return true;
  if (IsWord(words[0], "raw")) {
    target.carrier = Carrier::Raw;
    return words.size() == 1;
  }
  if (!IsWord(words[0], "ssh") || words.size() > 2) return false;
  target.carrier = Carrier::Ssh;
  if (words.size() == 1) return true;
  // The name is stored before it is checked, so after false the target is half filled and must be
  // dropped, as ParseDialingMapLine does.
  target.user = std::string(words[1]);  // a user name takes what a host name takes
  return std::all_of(target.user.begin(), target.user.end(), IsHostChar);
}

bool EndsAlike(std::string_view a, std::string_view b) {
  // After the swap a is the shorter, so the order of the arguments does not matter: "5550142" and
  // "913035550142" match, while "0142" is too short to match anything.
  if (a.size() > b.size()) std::swap(a, b);
  return a.size() >= kShortestSuffixMatch && b.ends_with(a);
}

DialingMap ReadLines(std::istream& in) {
  DialingMap map;
  std::string line;
  while (ReadTextLine(in, line)) {
    if (auto entry = ParseDialingMapLine(line)) map.push_back(std::move(*entry));
  }
  return map;
}

}  // namespace

std::string DigitsOf(std::string_view text) {
  std::string digits;
  std::copy_if(text.begin(), text.end(), std::back_inserter(digits),
               [](char c) { return c >= '0' && c <= '9'; });
  return digits;
}

std::string_view MethodName(Carrier carrier) {
  switch (carrier) {
    case Carrier::Ssh:
      return "ssh";
    case Carrier::Raw:
      return "raw";
    case Carrier::Telnet:
      break;
  }
  // Telnet leaves the switch to return here, which also gives a value outside the enum a name.
  return "telnet";
}

std::string AddressText(const DialTarget& target) {
  // Only an IPv6 host contains a colon; the brackets let ParseAddress read the text back.
  const bool v6 = target.host.find(':') != std::string::npos;
  return (v6 ? "[" + target.host + "]" : target.host) + ":" + std::to_string(target.port);
}

std::optional<DialingMapLine> ParseDialingMapLine(std::string_view line) {
  const std::vector<std::string_view> words = Words(line);
  if (words.size() < 2) return std::nullopt;
  // The number is the first word alone, so it must be written without blanks: in "303 555-0142
  // host" the second word would be taken as the address and "host" refused as a carrier.
  DialingMapLine entry{DigitsOf(words[0]), {}};
  if (entry.digits.empty()) return std::nullopt;
  auto address = ParseAddress(words[1]);
  if (!address) return std::nullopt;
  DialTarget& target = entry.target;
  if (!ParseCarrier(std::span(words).subspan(2), target)) return std::nullopt;
  target.host = std::move(address->host);
  // The carrier must be parsed first, since it decides the default port: "5550142 bbs.example.org
  // ssh" gets 22, the same line with "raw" keeps 23, and a written port wins over both.
  target.port = address->port.value_or(target.carrier == Carrier::Ssh ? kSshPort : target.port);
  return entry;
}

DialingMap ParseDialingMap(std::string_view text) {
  std::istringstream in{std::string(text)};
  return ReadLines(in);
}

OrFailure<DialingMap> ReadDialingMapFile(const std::filesystem::path& path) {
  OrFailure<std::string> text = ReadFileCapped(path, kLargestMap);
  if (!text) return text.failure();
  // A map cut at the cap loses its last line whole rather than read a shortened port.
  if (text->size() == kLargestMap) text->erase(text->find_last_of('\n') + 1);
  return ParseDialingMap(*text);
}

DialingMap ReadDialingMap(const std::filesystem::path& path) {
  OrFailure<DialingMap> map = ReadDialingMapFile(path);
  // The reason for a failure is dropped here; callers who want to show it use ReadDialingMapFile.
  return map ? std::move(*map) : DialingMap{};
}

DialingMap LoadDialingMap(const Settings& settings) {
  return ReadDialingMap(FindFile(settings, settings.reserved_names[kDialingMapFile]));
}

// The pointer leads into map and holds only while the map lives unchanged.
const DialingMapLine* FindLine(const DialingMap& map, std::string_view dialed) {
  const std::string digits = DigitsOf(dialed);
  if (digits.empty()) return nullptr;
  const auto equal =
      std::find_if(map.begin(), map.end(), [&](const auto& line) { return line.digits == digits; });
  if (equal != map.end()) return &*equal;
  const auto alike = std::find_if(map.begin(), map.end(),
                                  [&](const auto& line) { return EndsAlike(line.digits, digits); });
  if (alike != map.end()) return &*alike;
  return nullptr;
}

std::optional<DialTarget> LookUp(const DialingMap& map, std::string_view dialed) {
  const DialingMapLine* line = FindLine(map, dialed);
  if (!line) return std::nullopt;
  // The target is copied, so it may outlive the map.
  return line->target;
}

}  // namespace quelt

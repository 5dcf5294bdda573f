#pragma once
// The peers' readers, written from what their own code does and never kinder: SyncTERM's
// (xpdev's ini_file.c as bbslist.c calls it) and Qodem 1.0.1's phonebook loader. A test reads
// what quelt wrote through them to see what the peer will see.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quelt::test {

// Lines as C's fgets takes them with a buffer of size bytes: at most size - 1 bytes each.
inline std::vector<std::string> FgetsLines(std::string_view text, std::size_t size) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    end = end == std::string_view::npos ? text.size() : end + 1;
    end = std::min(end, at + size - 1);
    lines.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return lines;
}

inline bool CSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline std::string RightTrimmed(std::string s) {
  while (!s.empty() && CSpace(s.back())) s.pop_back();
  return s;
}
inline std::string_view LeftTrimmed(std::string_view s) {
  while (!s.empty() && CSpace(s.front())) s.remove_prefix(1);
  return s;
}
inline std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

struct SyncTermEntry {
  std::string name;
  std::map<std::string, std::string> keys;  // by the key in lower case; the first line wins
};

// Which SyncTERM: today's reads the whole file; an older one stopped at a line "!eof".
enum class SyncTermReader { Today, StopsAtEof };

// Nothing for a list SyncTERM takes for encrypted. Lines of at most 2048 bytes; a section is a line
// that begins with "[" and holds a "]", its name up to the last "]" (as it stands, not trimmed),
// the rest ignored; the first section of a name (without regard to case) is the one read; a value
// is trimmed, kept to 1023 bytes and ends at a 0xFF byte; SyncTERM keeps 64 bytes of an Address.
inline std::optional<std::vector<SyncTermEntry>> ReadLikeSyncTerm(
    std::string_view text, SyncTermReader reader = SyncTermReader::Today) {
  if (text.starts_with("; Encrypted INI File")) return std::nullopt;
  std::vector<SyncTermEntry> entries;
  SyncTermEntry* current = nullptr;
  SyncTermEntry ignored;
  for (std::string line : FgetsLines(text, 2049)) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (reader == SyncTermReader::StopsAtEof && line.starts_with('!') &&
        AsciiLower(RightTrimmed(line)) == "!eof")
      break;
    std::string_view p = LeftTrimmed(line);
    if (p.starts_with('[') && p.find(']', 1) != std::string_view::npos) {
      const std::string name(p.substr(1, p.rfind(']') - 1));
      current = &entries.emplace_back();
      for (std::size_t i = 0; i + 1 < entries.size(); ++i)
        if (AsciiLower(entries[i].name) == AsciiLower(name)) current = &ignored;
      if (current == &ignored) entries.pop_back();
      current->name = name;
      continue;
    }
    if (current == nullptr || p.empty() || p.front() == ';') continue;
    const std::size_t separator = std::min(p.find('='), p.find(':'));
    if (separator == std::string_view::npos) continue;
    const std::string key = AsciiLower(RightTrimmed(std::string(p.substr(0, separator))));
    std::string value = RightTrimmed(std::string(LeftTrimmed(p.substr(separator + 1))));
    value = value.substr(0, 1023);
    value = value.substr(0, value.find('\xff'));
    if (key == "address") value = value.substr(0, 64);
    current->keys.try_emplace(key, value);
  }
  return entries;
}

struct QodemEntryRead {
  std::map<std::string, std::string> fields;  // the last line of a field wins
  std::vector<std::string> notes;
  std::string codepage;  // as the loader ends with it, by its own name; empty when never set
};

// The codepage Qodem gives an emulation it reads (an unknown one is VT102's).
inline std::string QodemDefaultCodepage(std::string_view emulation) {
  static constexpr std::pair<std::string_view, std::string_view> kDefaults[] = {
      {"TTY", "ISO 8859-1"},  {"ANSI", "CP437"},  {"AVATAR", "CP437"}, {"VT52", "DEC"},
      {"VT100", "DEC"},       {"VT102", "DEC"},   {"VT220", "DEC"},    {"LINUX", "CP437"},
      {"L_UTF8", "DEC"},      {"XTERM", "CP437"}, {"X_UTF8", "DEC"},   {"PETSCII", "PETSCII"},
      {"ATASCII", "ATASCII"}, {"DEBUG", "CP437"}};
  for (const auto& [name, codepage] : kDefaults)
    if (AsciiLower(name) == AsciiLower(emulation)) return std::string(codepage);
  return "DEC";
}

// A codepage= value as the loader reads it, by its own name (an unknown one is DEC).
inline std::string QodemCodepageFrom(std::string_view value) {
  if (value == "ISO 8859-1" || value == "ISO-8859-1") return "ISO 8859-1";
  static constexpr std::pair<std::string_view, std::string_view> kAliases[] = {
      {"Windows-1250", "CP1250"},
      {"Windows-1251", "CP1251"},
      {"Windows-1252", "CP1252"},
      {"KOI8-R", "KOI8_R"},
      {"KOI8-U", "KOI8_U"}};
  for (const auto& [alias, codepage] : kAliases)
    if (AsciiLower(alias) == AsciiLower(value)) return std::string(codepage);
  static constexpr std::string_view kNames[] = {"DEC",    "CP437",  "CP720",  "CP737",  "CP775",
                                                "CP850",  "CP852",  "CP857",  "CP858",  "CP860",
                                                "CP862",  "CP863",  "CP866",  "CP1250", "CP1251",
                                                "CP1252", "KOI8_R", "KOI8_U", "ATASCII"};
  for (const std::string_view name : kNames)
    if (AsciiLower(name) == AsciiLower(value)) return std::string(name);
  return "DEC";
}

// Nothing where Qodem would crash: its loader fills a missing name, address, port, username
// or password of an entry with an empty one only when another entry follows, so the last
// entry must have them all (and a file at least one entry). Lines of at most 1023 bytes; an
// entry starts at "[entry]" between entries and ends at its keybindings_filename; a key is
// matched by its start, in the loader's order; the notes end at a line "END" begins with;
// emulation= sets the codepage to the emulation's own, a codepage= line sets its own.
inline std::optional<std::vector<QodemEntryRead>> ReadLikeQodem(std::string_view text) {
  static constexpr std::string_view kFields[] = {"name",
                                                 "address",
                                                 "port",
                                                 "username",
                                                 "password",
                                                 "tagged",
                                                 "doorway",
                                                 "method",
                                                 "emulation",
                                                 "codepage",
                                                 "quicklearn",
                                                 "use_modem_cfg",
                                                 "use_default_toggles",
                                                 "toggles",
                                                 "xonxoff",
                                                 "rtscts",
                                                 "baud",
                                                 "data_bits",
                                                 "parity",
                                                 "stop_bits",
                                                 "lock_dte_baud",
                                                 "times_on",
                                                 "last_call",
                                                 "notes",
                                                 "script_filename",
                                                 "capture_filename",
                                                 "translate_8bit_filename",
                                                 "translate_unicode_filename",
                                                 "keybindings_filename"};
  enum { kNone, kEntry, kNotes } state = kNone;
  std::vector<QodemEntryRead> entries;
  for (const std::string& raw : FgetsLines(text, 1024)) {
    const std::string line = RightTrimmed(raw);
    if (state == kNotes) {
      if (!line.empty() && std::string_view("END").starts_with(line))
        state = kEntry;
      else
        entries.back().notes.push_back(line);
      continue;
    }
    const std::string_view begin = LeftTrimmed(line);
    if (begin.empty() || begin.front() == '#') continue;
    if (state == kNone) {
      if (begin.starts_with("[entry]")) {
        entries.emplace_back();
        state = kEntry;
      }
      continue;
    }
    const std::size_t equals = begin.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = begin.substr(0, equals);
    for (const std::string_view field : kFields) {
      if (!key.starts_with(field)) continue;
      const std::string_view value = begin.substr(equals + 1);
      if (field == "emulation") entries.back().codepage = QodemDefaultCodepage(value);
      if (field == "codepage") entries.back().codepage = QodemCodepageFrom(value);
      if (field == "notes") {
        state = kNotes;
      } else {
        entries.back().fields[std::string(field)] = std::string(value);
        if (field == "keybindings_filename") state = kNone;
      }
      break;
    }
  }
  if (entries.empty()) return std::nullopt;
  for (const char* needed : {"name", "address", "port", "username", "password"})
    if (!entries.back().fields.contains(needed)) return std::nullopt;
  return entries;
}

}  // namespace quelt::test

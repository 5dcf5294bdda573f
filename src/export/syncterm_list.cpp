#include "export/syncterm_list.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace quelt {
namespace {

// The rates SyncTERM offers for a modem port.
constexpr std::array kModemRates = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

bool IsIniSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view ConnectionTypeOf(Carrier carrier) {
  switch (carrier) {
    case Carrier::Raw:
      return "Raw";
    case Carrier::Ssh:
      return "SSH";
    case Carrier::Telnet:
      break;
  }
  return "Telnet";
}

std::string_view SkipSpace(std::string_view text) {
  while (!text.empty() && IsIniSpace(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view TrimTrailingSpace(std::string_view text) {
  while (!text.empty() && IsIniSpace(text.back())) text.remove_suffix(1);
  return text;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameKey(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiLower(x) == AsciiLower(y);
         });
}

// A value as SyncTERM reads it back: one line, no 0xFF (where its reader ends a value), and no
// longer than it keeps.
std::string Value(std::string_view text, std::size_t limit = kSyncTermValueLimit) {
  std::string value = OneLine(text);
  std::replace(value.begin(), value.end(), '\xff', ' ');
  if (value.size() > limit) value.resize(limit);
  return value;
}

std::string_view ParityName(char parity) { return parity == 'E' ? "Even" : "None"; }

std::string AddressOf(const DirectoryBoard& board) {
  return Value(board.network ? board.network->host : board.dialed, std::string::npos);
}

// SyncTERM's own style: a tab, the key padded to 15 characters, "=", the value.
std::string KeyLine(std::string_view key, std::string_view value, std::string_view line_end) {
  std::string padded(key);
  padded.resize(std::max<std::size_t>(padded.size(), 15), ' ');
  return "\t" + padded + "=" + std::string(value) + std::string(line_end);
}

void EndLine(std::string& out, std::string_view line_end) {
  if (!out.empty() && out.back() != '\n') out += line_end;
}

// The section names of a text seen so far, told apart as SyncTERM tells them (without regard
// to case): where each lies in the text, in an open-addressed table at most half full, so
// that a list of 100,000 boards costs 8 bytes a slot and no allocation a name.
class SeenNames {
 public:
  // Sized at once for every "[" of the text: growing would hash each name again.
  explicit SeenNames(std::string_view text)
      : text_(text),
        slots_(std::bit_ceil(std::max<std::size_t>(
            2 * static_cast<std::size_t>(std::count(text.begin(), text.end(), '[')) + 2, 1024))) {}
  // False when a name the same but for case was seen before.
  bool Insert(std::string_view name) {
    if (2 * (used_ + 1) > slots_.size()) Grow();
    const Slot slot{static_cast<std::uint32_t>(name.data() - text_.data()),
                    static_cast<std::uint32_t>(name.size())};
    for (std::size_t at = Hash(name) & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
      if (slots_[at].length == kEmpty) {
        slots_[at] = slot;
        ++used_;
        return true;
      }
      if (SameKey(NameAt(slots_[at]), name)) return false;
    }
  }

 private:
  // The text is a list's, capped far below 4 GiB by every reader; a section name is one line.
  struct Slot {
    std::uint32_t offset = 0;
    std::uint32_t length = kEmpty;
  };
  static constexpr std::uint32_t kEmpty = UINT32_MAX;

  static std::size_t Hash(std::string_view name) {
    std::uint64_t h = 14695981039346656037u;
    for (const char c : name) h = (h ^ static_cast<unsigned char>(AsciiLower(c))) * 1099511628211u;
    return static_cast<std::size_t>(h ^ (h >> 32));
  }
  std::string_view NameAt(const Slot& slot) const { return text_.substr(slot.offset, slot.length); }
  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    used_ = 0;
    for (const Slot& slot : old)
      if (slot.length != kEmpty) Insert(NameAt(slot));
  }

  std::string_view text_;
  std::vector<Slot> slots_;  // a power of two
  std::size_t used_ = 0;
};

}  // namespace

std::optional<Failure> SyncTermRefusal(std::string_view text) {
  if (!text.starts_with("; Encrypted INI File")) return std::nullopt;
  return Failure{std::string(kSyncTermListName), 0,
                 "is encrypted, and quelt cannot add to an encrypted list"};
}

bool SyncTermFits(const DirectoryBoard& board) {
  return AddressOf(board).size() <= kSyncTermAddressLimit;
}

std::string SyncTermName(const DirectoryBoard& board) {
  std::string name = OneLine(board.name);
  std::replace(name.begin(), name.end(), '|', '!');
  std::replace(name.begin(), name.end(), '\xff', ' ');
  const std::size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos) return Value(board.listed);
  return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

std::string SyncTermKey(std::string_view name) {
  std::string key(name);
  std::transform(key.begin(), key.end(), key.begin(), AsciiLower);
  return key;
}

std::vector<std::pair<std::string_view, std::string>> SyncTermKeys(const DirectoryBoard& board) {
  std::vector<std::pair<std::string_view, std::string>> keys;
  if (board.network) {
    keys.emplace_back("ConnectionType", std::string(ConnectionTypeOf(board.network->carrier)));
    keys.emplace_back("Address", AddressOf(board));
    keys.emplace_back("Port", std::to_string(board.network->port));
    if (!board.network->user.empty()) keys.emplace_back("UserName", Value(board.network->user));
  } else {
    keys.emplace_back("ConnectionType", "Modem");
    keys.emplace_back("Address", AddressOf(board));
    if (board.baud > 0)
      keys.emplace_back("BPSRate", std::to_string(PortRateFor(board.baud, kModemRates)));
    if (const auto frame = FrameOf(board.settings)) {
      keys.emplace_back("DataBits", std::to_string(frame->data_bits));
      keys.emplace_back("Parity", std::string(ParityName(frame->parity)));
      keys.emplace_back("StopBits", std::to_string(frame->stop_bits));
    }
  }
  const std::string comment = Value(CommentText(board));
  if (!comment.empty()) keys.emplace_back("Comment", comment);
  return keys;
}

std::string SyncTermSection(const DirectoryBoard& board, std::string_view name,
                            std::string_view line_end) {
  std::string out = "[" + std::string(name) + "]" + std::string(line_end);
  for (const auto& [key, value] : SyncTermKeys(board)) out += KeyLine(key, value, line_end);
  return out;
}

std::string UpdateSyncTermSection(std::string_view old_section, const DirectoryBoard& board,
                                  std::string_view, std::string_view line_end) {
  const auto keys = SyncTermKeys(board);
  std::vector<bool> done(keys.size(), false);
  std::string out;
  bool header = true;
  for (const TextLine& line : LinesOf(old_section, kSyncTermLineLimit)) {
    const std::string_view bytes = old_section.substr(line.begin, line.end - line.begin);
    const std::optional<std::string_view> key = header ? std::nullopt : SyncTermKeyName(line.body);
    header = false;
    const auto ours = key ? std::find_if(keys.begin(), keys.end(),
                                         [&](const auto& k) { return SameKey(k.first, *key); })
                          : keys.end();
    if (ours == keys.end()) {
      out += bytes;
      continue;
    }
    const std::size_t at = static_cast<std::size_t>(ours - keys.begin());
    if (done[at]) continue;
    done[at] = true;
    out += KeyLine(ours->first, ours->second, line_end);
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (done[i]) continue;
    EndLine(out, line_end);
    out += KeyLine(keys[i].first, keys[i].second, line_end);
  }
  return out;
}

std::optional<std::string_view> SyncTermSectionName(std::string_view line) {
  line = SkipSpace(line);
  if (!line.starts_with('[')) return std::nullopt;
  line.remove_prefix(1);
  const std::size_t close = line.rfind(']');
  if (close == std::string_view::npos) return std::nullopt;
  return line.substr(0, close);
}

std::optional<std::string_view> SyncTermKeyName(std::string_view line) {
  line = SkipSpace(line);
  if (line.empty() || line.front() == ';' || line.front() == '[') return std::nullopt;
  const std::size_t equals = line.find('=');
  const std::size_t colon = line.find(':');
  const std::size_t separator = std::min(equals, colon);
  if (separator == std::string_view::npos) return std::nullopt;
  return TrimTrailingSpace(line.substr(0, separator));
}

bool IsSyncTermEnd(std::string_view line) {
  return line.starts_with('!') && SameKey(TrimTrailingSpace(line), "!eof");
}

DirectoryPieces SplitSyncTermList(std::string_view text) {
  PieceBuilder pieces(text);
  for (const TextLine& line : LinesOf(text, kSyncTermLineLimit)) {
    // SyncTERM's own reader once stopped at "!eof" and today reads on: new entries go before
    // it, for either to see.
    if (IsSyncTermEnd(line.body)) {
      pieces.AddBefore(line);
      continue;
    }
    const std::string_view trimmed = SkipSpace(line.body);
    if (const std::optional<std::string_view> name = SyncTermSectionName(line.body)) {
      pieces.StartEntry(line);
      pieces.SetKey(SyncTermKey(*name));
    } else if (pieces.InEntry() && !trimmed.empty() && trimmed.front() != ';') {
      pieces.Counts(line);
    }
  }
  return pieces.Finish();
}

void ReadSyncTermEntries(std::string_view text, const DirectoryEntryVisit& visit) {
  text = WithoutByteOrderMark(text);
  SeenNames seen(text);
  DirectoryEntryRead entry;
  bool in_entry = false;
  const auto flush = [&] {
    if (in_entry) visit(entry);
    in_entry = false;
  };
  ForEachLine(text, kSyncTermLineLimit, [&](const TextLine& line) {
    if (const std::optional<std::string_view> name = SyncTermSectionName(line.body)) {
      flush();
      in_entry = seen.Insert(*name);
      entry.name = *name;
      entry.values.clear();
      return;
    }
    const std::optional<std::string_view> key = SyncTermKeyName(line.body);
    if (!in_entry || !key) return;
    const std::string_view rest = SkipSpace(line.body).substr(key->size());
    entry.values.emplace_back(*key, TrimTrailingSpace(SkipSpace(SkipSpace(rest).substr(1))));
  });
  flush();
}

}  // namespace quelt

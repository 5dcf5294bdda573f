/*
 * Turns boards into sections of SyncTERM's list, and reads, splits and updates such a list. On the
 * way out SyncTermKeys picks a board's keys and values, and both a new section and an updated old
 * one take their lines from it. On the way in the tests SyncTermSectionName and SyncTermKeyName
 * decide what a line is. The entry reader remembers the section names it has reported for as long
 * as it lives, so its pieces must be handed to one reader in file order.
 */
#include "export/syncterm_list.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/text_pool.h"

namespace quelt {
namespace {

// The rates SyncTERM offers for a modem port.
constexpr std::array kModemRates = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

// Tab to carriage return takes in line feed, vertical tab and form feed too. Bytes from 0x80 up
// are no blanks, whether char is signed or not.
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

// This and TrimTrailingSpace return views into the caller's bytes, so a result lives no longer
// than the text. Blanks alone give an empty view.
std::string_view SkipSpace(std::string_view text) {
  while (!text.empty() && IsIniSpace(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view TrimTrailingSpace(std::string_view text) {
  while (!text.empty() && IsIniSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Letters outside ASCII keep their case, so two names that differ in the case of an accented
// letter stay two names.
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
  // The limit counts bytes; npos, as AddressOf passes it, switches the cut off.
  if (value.size() > limit) value.resize(limit);
  return value;
}

std::string_view ParityName(char parity) { return parity == 'E' ? "Even" : "None"; }

// The address is left at full length so that SyncTermFits can measure it: once cut, it would pass
// the test and name another host.
std::string AddressOf(const DirectoryBoard& board) {
  return Value(board.network ? board.network->host : board.dialed, std::string::npos);
}

// SyncTERM's own style: a tab, the key padded to 15 characters, "=", the value.
std::string KeyLine(std::string_view key, std::string_view value, std::string_view line_end) {
  std::string padded(key);
  // The maximum keeps resize from cutting a key longer than 15 characters. "ConnectionType" has 14
  // and gets one blank, "Port" gets eleven.
  padded.resize(std::max<std::size_t>(padded.size(), 15), ' ');
  return "\t" + padded + "=" + std::string(value) + std::string(line_end);
}

// The last line of a list may lack its line end, and a key added after it would then run on in the
// same line. Empty output needs none.
void EndLine(std::string& out, std::string_view line_end) {
  if (!out.empty() && out.back() != '\n') out += line_end;
}

// The section names seen so far, told apart as SyncTERM tells them (without regard to case):
// each kept once in a pool, found through an open-addressed table at most half full, so that
// a list of 100,000 boards costs a few bytes a name beside the names and no allocation a name.
class SeenNames {
 public:
  // Sized at once for the sections a list may hold: growing would hash each name again.
  explicit SeenNames(std::size_t sections_at_most)
      : slots_(std::bit_ceil(std::max<std::size_t>(2 * sections_at_most + 2, 1024)), kEmpty) {
    // For 1000 sections the table gets 2002 slots rounded up to 2048; up to 511 sections get the
    // least size, 1024.
    names_.reserve(sections_at_most);
  }
  bool Contains(std::string_view name) const { return slots_[SlotOf(name)] != kEmpty; }
  void Insert(std::string_view name) {
    // The name about to come is counted in: 1024 slots take 512 names and the 513th doubles them.
    // Growing moves the slots, so the name's slot is looked up afterwards.
    if (2 * (names_.size() + 1) > slots_.size()) Grow();
    const std::size_t at = SlotOf(name);
    if (slots_[at] != kEmpty) return;
    slots_[at] = static_cast<std::uint32_t>(names_.size());
    // The caller's view points into a piece of text that may be gone by the next lookup, hence the
    // copy in the pool.
    names_.push_back(texts_.Keep(name));
  }

 private:
  static constexpr std::uint32_t kEmpty = UINT32_MAX;

  // 64-bit FNV-1a over the lower-cased bytes, so names that SameKey finds equal hash alike. The
  // last step folds the high half into the low bits, which are the ones SlotOf keeps.
  static std::size_t Hash(std::string_view name) {
    std::uint64_t h = 14695981039346656037u;
    for (const char c : name) h = (h ^ static_cast<unsigned char>(AsciiLower(c))) * 1099511628211u;
    return static_cast<std::size_t>(h ^ (h >> 32));
  }
  // The slot that holds the name, or the empty one where it would go.
  std::size_t SlotOf(std::string_view name) const {
    // The mask stands for a modulo because the slot count is a power of two; it also wraps the
    // walk around at the table's end. The walk ends because Insert leaves at least half the slots
    // empty.
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = Hash(name) & mask;
    while (slots_[at] != kEmpty && !SameKey(names_[slots_[at]], name)) at = (at + 1) & mask;
    return at;
  }
  // The names in names_ are all different, so each one walks to an empty slot here. Only the
  // indexes are laid out anew; the names stay where they are.
  void Grow() {
    slots_.assign(slots_.size() * 2, kEmpty);
    for (std::size_t i = 0; i < names_.size(); ++i)
      slots_[SlotOf(names_[i])] = static_cast<std::uint32_t>(i);
  }

  TextPool texts_;
  std::vector<std::string_view> names_;  // in texts_
  std::vector<std::uint32_t> slots_;     // indexes into names_; a power of two of them
};

// SyncTERM's reading of a list's sections, a piece of it at a time: the section being read
// when a piece ends is read again, whole, from its first line in the next.
class SyncTermEntries final : public DirectoryEntryReader {
 public:
  SyncTermEntries(DirectoryEntryVisit visit, std::size_t sections_at_most)
      : visit_(std::move(visit)), seen_(sections_at_most) {}

  // Returns how many bytes are done with. The text from there on has to open the next piece, with
  // more behind it.
  std::size_t Read(std::string_view text, bool at_end) override {
    // A section left open by the piece before is met again from its header, and entry_ may still
    // view that older piece.
    in_entry_ = false;
    std::size_t read = 0;  // the end of what needs no second reading
    for (std::size_t begin = 0; begin < text.size();) {
      const TextLine line = LineAt(text, begin, kSyncTermLineLimit);
      // A line that may go on in the next piece waits for it; at the end of the list it is taken
      // as it is.
      if (!LineIsWhole(line, text, at_end)) break;
      begin = line.end;
      if (const std::optional<std::string_view> name = SyncTermSectionName(line.body)) {
        // A section is complete only when the next header or the end of the list comes. Flushing
        // before the lookup also marks its name as seen, so "[a]" right after "[A]" is skipped.
        Flush();
        in_entry_ = !seen_.Contains(*name);
        entry_.name = *name;
        entry_.values.clear();
        // A section to be reported holds the offset at its header until it is complete, a repeated
        // one is done with line by line. When "[B]" at byte 13 follows section "[A]", A is visited
        // and the offset becomes 13.
        read = in_entry_ ? line.begin : line.end;
      } else if (!in_entry_) {
        read = line.end;
      } else if (const std::optional<std::string_view> key = SyncTermKeyName(line.body)) {
        // SyncTermKeyName also skips the leading blanks, so its length leads to the blanks before
        // the separator. It returns a key only when a separator follows, so there is one for
        // substr(1) to drop: "Port   = 23 " gives "Port" and "23".
        const std::string_view rest = SkipSpace(line.body).substr(key->size());
        entry_.values.emplace_back(*key, TrimTrailingSpace(SkipSpace(SkipSpace(rest).substr(1))));
      }
    }
    // The open section is not visited here, or its second reading would report it twice.
    if (!at_end) return read;
    Flush();
    return text.size();
  }

 private:
  void Flush() {
    if (!in_entry_) return;
    seen_.Insert(entry_.name);
    visit_(entry_);
    in_entry_ = false;
  }

  DirectoryEntryVisit visit_;
  SeenNames seen_;
  DirectoryEntryRead entry_;  // views into the piece being read
  bool in_entry_ = false;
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
  // A name that is empty or all blanks gives npos, from which substr would throw; the listed text
  // takes its place. " A|B " becomes "A!B".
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
    // A key left out here is one UpdateSyncTermSection leaves alone, so a UserName already in the
    // list survives when the board has none. An empty Comment below works the same way.
    if (!board.network->user.empty()) keys.emplace_back("UserName", Value(board.network->user));
  } else {
    keys.emplace_back("ConnectionType", "Modem");
    keys.emplace_back("Address", AddressOf(board));
    if (board.baud > 0)
      keys.emplace_back("BPSRate", std::to_string(PortRateFor(board.baud, kModemRates)));
    // The three frame keys are written together or not at all.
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

// The name is not used: the old header line is copied, so the section keeps its spelling.
std::string UpdateSyncTermSection(std::string_view old_section, const DirectoryBoard& board,
                                  std::string_view, std::string_view line_end) {
  const auto keys = SyncTermKeys(board);
  std::vector<bool> done(keys.size(), false);
  std::string out;
  bool header = true;
  for (const TextLine& line : LinesOf(old_section, kSyncTermLineLimit)) {
    const std::string_view bytes = old_section.substr(line.begin, line.end - line.begin);
    // The first line is passed over as the header without a look at what it holds.
    const std::optional<std::string_view> key = header ? std::nullopt : SyncTermKeyName(line.body);
    header = false;
    const auto ours = key ? std::find_if(keys.begin(), keys.end(),
                                         [&](const auto& k) { return SameKey(k.first, *key); })
                          : keys.end();
    if (ours == keys.end()) {
      // Copied byte for byte with its own line end, which may differ from line_end.
      out += bytes;
      continue;
    }
    const std::size_t at = static_cast<std::size_t>(ours - keys.begin());
    // With "Port=23" and later "port=2323", the new Port line stands in the first one's place and
    // the second is dropped.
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
  // "[A [B] C] x" gives "A [B] C". "[]" gives an empty name, which is still a section.
  const std::size_t close = line.rfind(']');
  if (close == std::string_view::npos) return std::nullopt;
  return line.substr(0, close);
}

std::optional<std::string_view> SyncTermKeyName(std::string_view line) {
  line = SkipSpace(line);
  if (line.empty() || line.front() == ';' || line.front() == '[') return std::nullopt;
  const std::size_t equals = line.find('=');
  const std::size_t colon = line.find(':');
  // npos is the largest value, so the minimum is whichever separator comes first, or npos when
  // there is neither: "Port: 23=x" gives "Port".
  const std::size_t separator = std::min(equals, colon);
  if (separator == std::string_view::npos) return std::nullopt;
  return TrimTrailingSpace(line.substr(0, separator));
}

// The "!" must be the line's first byte, while case and trailing blanks do not matter: "!EOF  "
// counts, " !eof" does not.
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

std::unique_ptr<DirectoryEntryReader> SyncTermEntryReader(DirectoryEntryVisit visit,
                                                          std::size_t sections_at_most) {
  return std::make_unique<SyncTermEntries>(std::move(visit), sections_at_most);
}

void ReadSyncTermEntries(std::string_view text, const DirectoryEntryVisit& visit) {
  text = WithoutByteOrderMark(text);
  // Each section line holds at least one "[", so the count is never too low; one inside a value
  // only makes the table larger.
  const auto sections = static_cast<std::size_t>(std::count(text.begin(), text.end(), '['));
  SyncTermEntries(visit, sections).Read(text, true);
}

}  // namespace quelt

#include "export/qodem_phonebook.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace quelt {
namespace {

// Reading this key ends an entry, so whatever belongs to the entry has to be written before it.
constexpr std::string_view kLastKey = "keybindings_filename";

// The fields of Qodem's loader in the order it tries them, each matched by the key's start.
constexpr std::array<std::string_view, 29> kFields = {"name",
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
                                                      kLastKey};

// The rates Qodem offers for a serial port.
constexpr std::array kPortRates = {300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

using Keys = std::vector<std::pair<std::string_view, std::string>>;

std::string KeyLine(std::string_view key, std::string_view value, std::string_view line_end) {
  return std::string(key) + "=" + std::string(value) + std::string(line_end);
}

// The last line of a file may lack its line end, and a key added after it would run on into that
// line. Testing for '\n' covers both "\r\n" and "\n".
void EndLine(std::string& out, std::string_view line_end) {
  if (!out.empty() && out.back() != '\n') out += line_end;
}

std::string_view MethodOf(const DirectoryBoard& board) {
  if (!board.network) return "MODEM";
  switch (board.network->carrier) {
    case Carrier::Raw:
      return "SOCKET";
    case Carrier::Ssh:
      return "SSH";
    case Carrier::Telnet:
      break;
  }
  return "TELNET";
}

// The user an ssh line names; Qodem's loader wants the key on every entry, empty or not.
std::string UserOf(const DirectoryBoard& board) {
  return board.network ? Utf8Line(board.network->user) : std::string();
}

// The cut keeps the whole line within what Qodem reads at once: 8 bytes of "address=", at most
// 1000 of value and 2 of line end make 1010, under 1023.
std::string Address(const DirectoryBoard& board) {
  const std::string address = OneLine(board.network ? board.network->host : board.dialed);
  return std::string(Utf8Prefix(address, kQodemNoteLineLimit));
}

// The keys quelt sets, notes aside, in the order it writes them.
Keys KeysOf(const DirectoryBoard& board, std::string_view name) {
  Keys keys = {{"name", std::string(name)},
               {"address", Address(board)},
               {"port", board.network ? std::to_string(board.network->port) : ""},
               {"method", std::string(MethodOf(board))},
               // Qodem's loader takes the codepage from emulation= and then from a codepage=
               // line after it: an old line would pair ANSI with another emulation's glyphs.
               {"emulation", "ANSI"},
               {"codepage", "CP437"}};
  if (board.network) return keys;
  const auto frame = FrameOf(board.settings);
  const bool own_settings = board.baud > 0 || frame;
  keys.emplace_back("use_modem_cfg", own_settings ? "false" : "true");
  if (!own_settings) return keys;
  const SerialFrame f = frame.value_or(SerialFrame{});
  keys.emplace_back("baud", std::to_string(PortRateFor(board.baud, kPortRates)));
  keys.emplace_back("data_bits", std::to_string(f.data_bits));
  keys.emplace_back("parity", f.parity == 'E' ? "even" : "none");
  keys.emplace_back("stop_bits", std::to_string(f.stop_bits));
  return keys;
}

std::string NotesBlock(const DirectoryBoard& board, std::string_view line_end) {
  const std::vector<std::string> notes = QodemNoteLines(board);
  // The empty result also tells EntryUpdate to keep the notes the old entry has.
  if (notes.empty()) return {};
  std::string out = KeyLine("notes", "<<<END", line_end);
  for (const std::string& note : notes) out += note + std::string(line_end);
  return out + "END" + std::string(line_end);
}

// Qodem's own test: a non-empty line that the text "END" begins with.
bool EndsNotes(std::string_view trailing_trimmed) {
  // The test runs from "END" towards the line, so "EN" ends the notes but "ENDING" does not.
  // Without the check for empty, a blank note line would end them too, as any text starts with an
  // empty one.
  return !trailing_trimmed.empty() && std::string_view("END").starts_with(trailing_trimmed);
}

std::string_view TrimTrailingSpace(std::string_view text) {
  const std::string_view trimmed = TrimSpace(text);
  // Leading blanks stay, so " END" is not taken for the end of notes. The length is measured from
  // the start of text: for "  END  " the trimmed part begins at 2 and is 3 long, which keeps 5
  // characters. An empty result returns early, as its pointer need not lie inside text.
  return trimmed.empty() ? trimmed : text.substr(0, trimmed.data() + trimmed.size() - text.data());
}

// The field of a trimmed entry line, when it is a key line.
std::string_view FieldOfLine(std::string_view trimmed) {
  if (trimmed.empty() || trimmed.front() == '#') return {};
  const std::size_t equals = trimmed.find('=');
  return equals == std::string_view::npos ? std::string_view()
                                          : QodemField(trimmed.substr(0, equals));
}

// Notes leads back to Entry, not to Between, so an entry needs its last key even after its notes
// have ended.
enum class Scan { Between, Entry, Notes };

// What the scan tells where it builds pieces: where entries start, the lines that count, and
// the name each is keyed by.
struct PieceScan {
  PieceBuilder& pieces;
  void StartEntry(const TextLine& line) { pieces.StartEntry(line); }
  void Counts(const TextLine& line) { pieces.Counts(line); }
  void Value(std::string_view field, std::string_view value) {
    if (field == "name") pieces.SetKey(std::string(value));
  }
};

// What it tells a reader of the entries' values, one entry at a time.
struct EntryScan {
  const DirectoryEntryVisit& visit;
  DirectoryEntryRead entry;
  bool open = false;
  void StartEntry(const TextLine&) {
    Flush();
    open = true;
    entry.name = {};
    entry.values.clear();
  }
  void Counts(const TextLine&) {}
  void Value(std::string_view field, std::string_view value) {
    if (field.empty()) return;
    if (field == "name" && entry.name.empty()) entry.name = TrimSpace(value);
    entry.values.emplace_back(field, TrimSpace(value));
  }
  void Flush() {
    if (open) visit(entry);
    open = false;
  }
};

// One line of an entry's keys; answers the state after it.
template <typename Sink>
Scan EntryLine(Sink& sink, const TextLine& line, std::string_view trimmed) {
  if (trimmed.empty() || trimmed.front() == '#') return Scan::Entry;
  sink.Counts(line);
  const std::string_view field = FieldOfLine(trimmed);
  if (!field.empty()) sink.Value(field, trimmed.substr(trimmed.find('=') + 1));
  if (field == "notes") return Scan::Notes;
  if (field == kLastKey) return Scan::Between;
  return Scan::Entry;
}

// Qodem's reading of one line in the state the lines before left, told to the sink; answers
// the state after it.
template <typename Sink>
Scan ScanLine(Scan scan, const TextLine& line, Sink& sink) {
  const std::string_view trimmed = TrimSpace(line.body);
  switch (scan) {
    case Scan::Between:
      if (!trimmed.starts_with("[entry]")) return Scan::Between;
      sink.StartEntry(line);
      return Scan::Entry;
    case Scan::Entry:
      return EntryLine(sink, line, trimmed);
    case Scan::Notes:
      sink.Counts(line);
      return EndsNotes(TrimTrailingSpace(line.body)) ? Scan::Entry : Scan::Notes;
  }
  return scan;
}

// Qodem's reading of the whole text, told to the sink; answers the state at its end.
template <typename Sink>
Scan ScanPhonebook(std::string_view text, Sink& sink) {
  Scan scan = Scan::Between;
  ForEachLine(text, kQodemLineLimit,
              [&](const TextLine& line) { scan = ScanLine(scan, line, sink); });
  return scan;
}

// The same reading a piece at a time: an entry is visited once its keybindings_filename ends
// it, and the entry being read when a piece ends is read again, whole, in the next.
class QodemEntries final : public DirectoryEntryReader {
 public:
  explicit QodemEntries(DirectoryEntryVisit visit) : visit_(std::move(visit)) {}

  std::size_t Read(std::string_view text, bool at_end) override {
    scan_.open = false;
    Scan scan = Scan::Between;
    std::size_t read = 0;  // the end of what needs no second reading
    for (std::size_t begin = 0; begin < text.size();) {
      const TextLine line = LineAt(text, begin, kQodemLineLimit);
      if (!LineIsWhole(line, text, at_end)) break;
      begin = line.end;
      const Scan before = scan;
      scan = ScanLine(scan, line, scan_);
      if (scan == Scan::Between) {
        if (before != Scan::Between) scan_.Flush();
        read = line.end;
      } else if (before == Scan::Between) {
        read = line.begin;
      }
    }
    if (!at_end) return read;
    scan_.Flush();
    return text.size();
  }

 private:
  DirectoryEntryVisit visit_;
  EntryScan scan_{visit_, {}, false};
};

// The rewriting of one old entry: what quelt sets goes in once, in the place of the first
// line Qodem takes for it.
class EntryUpdate {
 public:
  EntryUpdate(const DirectoryBoard& board, std::string_view name, std::string_view line_end)
      : keys_(KeysOf(board, name)),
        done_(keys_.size(), false),
        notes_(NotesBlock(board, line_end)),
        user_(UserOf(board)),
        line_end_(line_end) {}

  // Good for one call per object, since the text built up is moved out at the end.
  std::string Run(std::string_view old_entry) {
    bool first = true;
    for (const TextLine& line : LinesOf(old_entry, kQodemLineLimit)) {
      // The body serves to judge a line; these bytes, with the line end they came with, are what
      // is copied.
      const std::string_view bytes = old_entry.substr(line.begin, line.end - line.begin);
      if (first) {
        out_ += bytes;
        first = false;
      } else {
        Line(line, bytes);
      }
    }
    if (in_notes_) {
      // Old notes that were never closed get their "END" here. Replaced notes need none, because
      // NotesBlock wrote its own.
      if (keep_notes_) {
        EndLine(out_, line_end_);
        out_ += "END" + std::string(line_end_);
      }
      in_notes_ = false;
    }
    // The old entry had no last key, so what is missing goes at its end and the key closes it.
    if (!closed_) {
      EndLine(out_, line_end_);
      AddMissing();
      out_ += KeyLine(kLastKey, "", line_end_);
    }
    return std::move(out_);
  }

 private:
  void Line(const TextLine& line, std::string_view bytes) {
    if (in_notes_) {
      if (keep_notes_) out_ += bytes;
      // Worked out after the copying, so the "END" line is kept or dropped together with its
      // notes.
      in_notes_ = !EndsNotes(TrimTrailingSpace(line.body));
      return;
    }
    // Past the last key no line is taken for a field, and what follows is copied unchanged.
    const std::string_view field = closed_ ? std::string_view() : FieldOfLine(TrimSpace(line.body));
    if (field == "notes") {
      in_notes_ = true;
      keep_notes_ = notes_.empty();
      if (keep_notes_) out_ += bytes;
      // New notes go in at the first notes line. Later notes blocks are dropped when the board has
      // notes and kept when it has none.
      if (!notes_done_ && !notes_.empty()) out_ += notes_;
      notes_done_ = true;
      return;
    }
    // The old line is only noted as present and then copied below, so a stored login survives the
    // update.
    if (field == "username" || field == "password") {
      (field == "username" ? has_username_ : has_password_) = true;
    } else if (field == kLastKey) {
      // Has to come before the key's own bytes are added, or the missing keys would fall outside
      // the entry.
      AddMissing();
      closed_ = true;
    } else if (const auto ours = Ours(field); ours != keys_.size()) {
      // The first line of a field is rewritten under the full key name, and repeats are dropped:
      // "port=23" followed by "port=24" leaves one port line.
      if (!done_[ours]) out_ += KeyLine(keys_[ours].first, keys_[ours].second, line_end_);
      done_[ours] = true;
      return;
    }
    out_ += bytes;
  }

  // Answers keys_.size() when the field is not one that is set for this board; such a line is then
  // copied.
  std::size_t Ours(std::string_view field) const {
    for (std::size_t i = 0; i < keys_.size(); ++i)
      if (!field.empty() && keys_[i].first == field) return i;
    return keys_.size();
  }

  void AddMissing() {
    for (std::size_t i = 0; i < keys_.size(); ++i)
      if (!done_[i]) out_ += KeyLine(keys_[i].first, keys_[i].second, line_end_);
    std::fill(done_.begin(), done_.end(), true);
    // An old "username=" with nothing after it counts as present, so the board's ssh user does not
    // replace it.
    if (!has_username_) out_ += KeyLine("username", user_, line_end_);
    if (!has_password_) out_ += KeyLine("password", "", line_end_);
    has_username_ = has_password_ = true;
    if (!notes_done_) out_ += notes_;
    notes_done_ = true;
  }

  // Must stay declared before done_, which takes its size from keys_ when the members are built in
  // order.
  Keys keys_;
  // Runs parallel to keys_: true once that key is in the output.
  std::vector<bool> done_;
  std::string notes_;
  std::string user_;  // for an entry that has no user name of its own
  std::string_view line_end_;
  std::string out_;
  bool in_notes_ = false;
  bool keep_notes_ = false;  // the old notes stay: quelt has none for the board
  bool notes_done_ = false;
  bool has_username_ = false;
  bool has_password_ = false;
  bool closed_ = false;  // past the keybindings_filename, where the entry ends
};

}  // namespace

std::string QodemPhonebookHead(std::string_view line_end) {
  return "# Qodem Phonebook" + std::string(line_end) + "#" + std::string(line_end);
}

std::string QodemName(const DirectoryBoard& board) {
  // Utf8Line's result lasts only for this statement, so the trimmed view is copied into a string
  // at once.
  const std::string name(TrimSpace(Utf8Line(board.name)));
  return name.empty() ? Utf8Line(board.listed) : name;
}

// Names match byte for byte, so two that differ in case are two entries.
std::string QodemKey(std::string_view name) { return std::string(name); }

std::string_view QodemField(std::string_view key) {
  // Only the key's start has to match and case counts: "port =23" sets port, while "Port=23" sets
  // nothing.
  for (const std::string_view field : kFields)
    if (key.starts_with(field)) return field;
  return {};
}

std::vector<std::string> QodemNoteLines(const DirectoryBoard& board) {
  std::vector<std::string> lines;
  for (const std::string& text : {SysopText(board), board.note}) {
    std::string_view rest;
    const std::string utf8 = Utf8Line(text);
    for (rest = utf8; !rest.empty();) {
      // One byte is held back for the full stop that may follow. A note of 1500 plain ASCII bytes
      // becomes lines of 999 and 501.
      const std::string_view piece = Utf8Prefix(rest, kQodemNoteLineLimit - 1);
      std::string line(piece);
      if (EndsNotes(TrimTrailingSpace(line))) line += ".";
      lines.push_back(std::move(line));
      rest.remove_prefix(piece.size());
    }
  }
  return lines;
}

std::string QodemEntry(const DirectoryBoard& board, std::string_view name,
                       std::string_view line_end) {
  const Keys keys = KeysOf(board, name);
  std::string out = "[entry]" + std::string(line_end);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    out += KeyLine(keys[i].first, keys[i].second, line_end);
    // The login keys follow port, where Qodem's field order has them too.
    if (keys[i].first == "port") {
      out += KeyLine("username", UserOf(board), line_end);
      out += KeyLine("password", "", line_end);
    }
  }
  out += NotesBlock(board, line_end);
  out += KeyLine(kLastKey, "", line_end);
  return out;
}

std::string UpdateQodemEntry(std::string_view old_entry, const DirectoryBoard& board,
                             std::string_view name, std::string_view line_end) {
  return EntryUpdate(board, name, line_end).Run(old_entry);
}

DirectoryPieces SplitQodemPhonebook(std::string_view text) {
  PieceBuilder pieces(text);
  PieceScan scan{pieces};
  ScanPhonebook(text, scan);
  return pieces.Finish();
}

std::string CloseQodemPhonebook(std::string_view text, std::string_view line_end) {
  PieceBuilder pieces(text);
  PieceScan scan{pieces};
  const Scan end = ScanPhonebook(text, scan);
  std::string closing;
  if (end == Scan::Notes) closing += "END" + std::string(line_end);
  if (end != Scan::Between) closing += KeyLine(kLastKey, "", line_end);
  return closing;
}

void ReadQodemEntries(std::string_view text, const DirectoryEntryVisit& visit) {
  QodemEntries(visit).Read(WithoutByteOrderMark(text), true);
}

std::unique_ptr<DirectoryEntryReader> QodemEntryReader(DirectoryEntryVisit visit) {
  return std::make_unique<QodemEntries>(std::move(visit));
}

}  // namespace quelt

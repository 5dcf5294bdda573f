#include "export/qodem_phonebook.h"

#include <array>

namespace quelt {
namespace {

constexpr std::string_view kLastKey = "keybindings_filename";

// The rates Qodem offers for a serial port.
constexpr std::array kPortRates = {300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

void AddKey(std::string& out, std::string_view key, std::string_view value,
            std::string_view line_end) {
  out += std::string(key) + "=" + std::string(value) + std::string(line_end);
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

void AddSerialKeys(std::string& out, const DirectoryBoard& board, std::string_view line_end) {
  const auto frame = FrameOf(board.settings);
  const bool own_settings = board.baud > 0 || frame;
  AddKey(out, "use_modem_cfg", own_settings ? "false" : "true", line_end);
  if (!own_settings) return;
  AddKey(out, "baud", std::to_string(PortRateFor(board.baud, kPortRates)), line_end);
  const SerialFrame f = frame.value_or(SerialFrame{});
  AddKey(out, "data_bits", std::to_string(f.data_bits), line_end);
  AddKey(out, "parity", f.parity == 'E' ? "even" : "none", line_end);
  AddKey(out, "stop_bits", std::to_string(f.stop_bits), line_end);
}

void AddNotes(std::string& out, const DirectoryBoard& board, std::string_view line_end) {
  const std::vector<std::string> notes = QodemNoteLines(board);
  if (notes.empty()) return;
  AddKey(out, "notes", "<<<END", line_end);
  for (const std::string& note : notes) out += note + std::string(line_end);
  out += "END" + std::string(line_end);
}

// Qodem's own test: a non-empty line that the text "END" begins with.
bool EndsNotes(std::string_view trailing_trimmed) {
  return !trailing_trimmed.empty() && std::string_view("END").starts_with(trailing_trimmed);
}

std::string_view TrimTrailingSpace(std::string_view text) {
  const std::string_view trimmed = TrimSpace(text);
  return trimmed.empty() ? trimmed : text.substr(0, trimmed.data() + trimmed.size() - text.data());
}

enum class Scan { Between, Entry, Notes };

// One line of an entry's keys; answers the state after it.
Scan EntryLine(PieceBuilder& pieces, const TextLine& line, std::string_view trimmed) {
  if (trimmed.empty() || trimmed.front() == '#') return Scan::Entry;
  pieces.Counts(line);
  const std::size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) return Scan::Entry;
  const std::string_view key = trimmed.substr(0, equals);
  if (key.starts_with("name")) pieces.SetKey(std::string(trimmed.substr(equals + 1)));
  if (key.starts_with("notes")) return Scan::Notes;
  if (key.starts_with(kLastKey)) return Scan::Between;
  return Scan::Entry;
}

// Qodem's reading of the whole text into pieces; answers the state at its end.
Scan ScanPhonebook(std::string_view text, PieceBuilder& pieces) {
  Scan scan = Scan::Between;
  for (const TextLine& line : LinesOf(text)) {
    const std::string_view trimmed = TrimSpace(line.body);
    switch (scan) {
      case Scan::Between:
        if (!trimmed.starts_with("[entry]")) break;
        pieces.StartEntry(line);
        scan = Scan::Entry;
        break;
      case Scan::Entry:
        scan = EntryLine(pieces, line, trimmed);
        break;
      case Scan::Notes:
        pieces.Counts(line);
        if (EndsNotes(TrimTrailingSpace(line.body))) scan = Scan::Entry;
        break;
    }
  }
  return scan;
}

}  // namespace

std::string QodemPhonebookHead(std::string_view line_end) {
  return "# Qodem Phonebook" + std::string(line_end) + "#" + std::string(line_end);
}

std::string QodemName(std::string_view name) { return std::string(TrimSpace(Utf8Line(name))); }

std::vector<std::string> QodemNoteLines(const DirectoryBoard& board) {
  std::vector<std::string> lines;
  for (const std::string& text : {SysopText(board), board.note}) {
    if (text.empty()) continue;
    std::string line = Utf8Line(text);
    if (EndsNotes(TrimTrailingSpace(line))) line += ".";
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string QodemEntry(const DirectoryBoard& board, std::string_view line_end) {
  std::string out = "[entry]" + std::string(line_end);
  AddKey(out, "name", QodemName(board.name), line_end);
  AddKey(out, "address", OneLine(board.network ? board.network->host : board.dialed), line_end);
  AddKey(out, "port", board.network ? std::to_string(board.network->port) : "", line_end);
  AddKey(out, "method", MethodOf(board), line_end);
  if (board.network && !board.network->user.empty())
    AddKey(out, "username", board.network->user, line_end);
  AddKey(out, "emulation", "ANSI", line_end);
  if (!board.network) AddSerialKeys(out, board, line_end);
  AddNotes(out, board, line_end);
  AddKey(out, kLastKey, "", line_end);
  return out;
}

std::vector<DirectoryPiece> SplitQodemPhonebook(std::string_view text) {
  PieceBuilder pieces(text);
  ScanPhonebook(text, pieces);
  return pieces.Finish();
}

std::string CloseQodemPhonebook(std::string_view text, std::string_view line_end) {
  PieceBuilder pieces(text);
  const Scan end = ScanPhonebook(text, pieces);
  std::string closing;
  if (end == Scan::Notes) closing += "END" + std::string(line_end);
  if (end != Scan::Between) closing += std::string(kLastKey) + "=" + std::string(line_end);
  return closing;
}

}  // namespace quelt

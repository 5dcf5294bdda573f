#include "export/syncterm_list.h"

#include <algorithm>
#include <array>

#include "core/text_helpers.h"

namespace quelt {
namespace {

// SyncTERM's own style: a tab, the key padded to 15 characters, "=", the value.
void AddKey(std::string& out, std::string_view key, std::string_view value,
            std::string_view line_end) {
  std::string padded(key);
  padded.resize(std::max<std::size_t>(padded.size(), 15), ' ');
  out += "\t" + padded + "=" + std::string(value) + std::string(line_end);
}

// The rates SyncTERM offers for a modem port.
constexpr std::array kModemRates = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

std::string_view ParityName(char parity) { return parity == 'E' ? "Even" : "None"; }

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

void AddConnection(std::string& out, const DirectoryBoard& board, std::string_view line_end) {
  if (board.network) {
    AddKey(out, "ConnectionType", ConnectionTypeOf(board.network->carrier), line_end);
    AddKey(out, "Address", OneLine(board.network->host), line_end);
    AddKey(out, "Port", std::to_string(board.network->port), line_end);
    if (!board.network->user.empty()) AddKey(out, "UserName", board.network->user, line_end);
    return;
  }
  AddKey(out, "ConnectionType", "Modem", line_end);
  AddKey(out, "Address", OneLine(board.dialed), line_end);
  if (board.baud > 0)
    AddKey(out, "BPSRate", std::to_string(PortRateFor(board.baud, kModemRates)), line_end);
  if (const auto frame = FrameOf(board.settings)) {
    AddKey(out, "DataBits", std::to_string(frame->data_bits), line_end);
    AddKey(out, "Parity", ParityName(frame->parity), line_end);
    AddKey(out, "StopBits", std::to_string(frame->stop_bits), line_end);
  }
}

bool IsHeader(std::string_view trimmed) {
  return trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']';
}

}  // namespace

std::string SyncTermName(std::string_view name) {
  std::string written = OneLine(name);
  std::replace(written.begin(), written.end(), ']', ')');
  return written;
}

std::string SyncTermKey(std::string_view name) { return Lower(TrimSpace(name)); }

std::string SyncTermSection(const DirectoryBoard& board, std::string_view line_end) {
  std::string out = "[" + SyncTermName(board.name) + "]" + std::string(line_end);
  AddConnection(out, board, line_end);
  const std::string comment = CommentText(board);
  if (!comment.empty()) AddKey(out, "Comment", OneLine(comment), line_end);
  return out;
}

std::vector<DirectoryPiece> SplitSyncTermList(std::string_view text) {
  PieceBuilder pieces(text);
  for (const TextLine& line : LinesOf(text)) {
    const std::string_view trimmed = TrimSpace(line.body);
    if (IsHeader(trimmed)) {
      pieces.StartEntry(line);
      pieces.SetKey(SyncTermKey(trimmed.substr(1, trimmed.size() - 2)));
    } else if (pieces.InEntry() && !trimmed.empty() && trimmed.front() != ';') {
      pieces.Counts(line);
    }
  }
  return pieces.Finish();
}

}  // namespace quelt

// Feeds arbitrary bytes as an existing dialing directory (the first byte picks SyncTERM's list,
// Qodem's phonebook or quelt.csv) through the reader and the merge: the pieces are the file's
// bytes again, and after the merge every board is read back as an entry of its own holding
// exactly the text written for it.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/directory_file.h"
#include "export/directory_format.h"

namespace {

using quelt::DirectoryBoard;
using quelt::DirectoryPiece;

std::vector<DirectoryBoard> Boards() {
  DirectoryBoard telnet;
  telnet.name = "Byte Me";
  telnet.dialed = "555-0142";
  telnet.note = "END";
  telnet.network = quelt::DialTarget{"bbs.example.org", 23, quelt::Carrier::Telnet, ""};
  DirectoryBoard modem;
  modem.name = "Pit] Stop, \"The\"";
  modem.dialed = "1-719-555-0100";
  modem.baud = 2400;
  modem.settings = "N81";
  modem.sysop = "Al";
  return {telnet, modem};
}

std::string Joined(const std::vector<DirectoryPiece>& pieces) {
  std::string text;
  for (const DirectoryPiece& piece : pieces) text += piece.text;
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const quelt::DirectoryFormat> formats = quelt::DirectoryFormats();
  const quelt::DirectoryFormat& f = formats[data[0] % formats.size()];
  const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (Joined(f.split(file)) != file) std::abort();
  // As the export writes it: a file that is missing or empty starts with the format's head.
  const std::string text = file.empty() ? f.head("\r\n") : std::string(file);
  const std::vector<DirectoryPiece> pieces = f.split(text);
  const std::string_view line_end = quelt::LineEndOf(text);
  std::vector<quelt::NewEntry> entries;
  for (const DirectoryBoard& board : Boards())
    entries.push_back({f.key(board.name), f.entry(board, line_end)});
  const quelt::MergedDirectory merged =
      quelt::MergeEntries(pieces, entries, {line_end, f.blank_line_between, f.closing});
  const std::vector<DirectoryPiece> again = f.split(merged.text);
  for (const quelt::NewEntry& entry : entries) {
    bool found = false;
    for (const DirectoryPiece& piece : again)
      found = found || (piece.key == entry.key && piece.text == entry.text);
    if (!found) std::abort();
  }
  return 0;
}

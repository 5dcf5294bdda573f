// Feeds arbitrary bytes as an existing dialing directory (the first byte picks SyncTERM's list,
// Qodem's phonebook or quelt.csv) through the reader and the merge: the pieces are the file's
// bytes again, and after the merge every board is read back as an entry of its own under its
// name.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/directory_file.h"
#include "export/directory_format.h"
#include "export/directory_merge.h"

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

std::string Joined(const quelt::DirectoryPieces& split) {
  std::string text;
  for (const DirectoryPiece& piece : split.pieces) text += piece.text;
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
  const std::vector<DirectoryBoard> boards = Boards();
  const quelt::BoardWalk walk = [&boards](const quelt::BoardVisit& visit) {
    for (std::size_t i = 0; i < boards.size(); ++i) visit(static_cast<long>(i + 1), boards[i]);
    return true;
  };
  quelt::DirectoryMerge merge(f, text);
  if (!merge.Plan(walk)) std::abort();
  std::string merged;
  const quelt::TextSink sink = [&merged](std::string_view bytes) {
    merged += bytes;
    return true;
  };
  if (!merge.Write(walk, sink)) std::abort();
  // Every board is read back as an entry of its own, under its name where entries are keyed.
  const quelt::DirectoryPieces again = f.split(merged);
  for (const DirectoryBoard& board : boards) {
    const std::string name = f.name(board);
    bool found = false;
    for (std::size_t i = 0; i < again.end; ++i) {
      const DirectoryPiece& piece = again.pieces[i];
      found = found || (f.key ? piece.key == f.key(name) : piece.key == name);
    }
    if (!found) std::abort();
  }
  return 0;
}

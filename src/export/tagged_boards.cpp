#include "export/tagged_boards.h"

#include "app/program.h"
#include "core/dos_files.h"
#include "core/text_helpers.h"
#include "list/entry_decoding.h"
#include "list/entry_layout.h"
#include "list/entry_scan.h"

namespace quelt {
namespace {

// A pass of its own over the list, with the program's settings, tables and geography.
struct ListScan {
  explicit ListScan(const Program& p) : program(p.platform) {
    program.settings = p.settings;
    program.tables = p.tables;
    program.geo = p.geo;
  }
  Program program;
};

// The preamble, up to and including its "(Leading" line; false at the end of the file.
bool SkipPreamble(LineReader& list, std::string& line) {
  do {
    if (!list.ReadLine(line)) return false;
  } while (!line.starts_with("(Leading"));
  line.clear();
  return true;
}

DirectoryBoard BoardOf(Program& scan, const AddressLookUp& look_up) {
  ListEntry& e = scan.entry;
  CutEntryFields(e);
  SplitSysop(scan);
  DecodeAllCodes(scan);
  DirectoryBoard board;
  board.listed = e.list_phone;
  board.name = Trim(e.name);
  if (board.name.empty()) board.name = board.listed;  // a name is what directories key by
  board.dialed = e.phone;
  board.baud = static_cast<int>(e.baud_rate);
  board.settings = e.modem_settings;
  board.computer_type = e.computer_type_name;
  board.software = e.software_name;
  board.rating = Trim(e.rating);
  board.flags = Trim(e.flags);
  board.sysop = e.sysop;
  board.sysop_note = e.sysop_note;
  if (!e.next_line_pending) board.note = Trim(e.next_line);
  board.network = look_up(e.phone);
  return board;
}

}  // namespace

TaggedBoards ReadTaggedBoards(const Program& p, const AddressLookUp& look_up) {
  TaggedBoards tagged;
  ListScan scan(p);
  Program& s = scan.program;
  LineReader& list = s.browser.list;
  if (!list.Open(FindFile(p, p.settings.list_file_name))) return tagged;
  tagged.list_read = true;
  std::string& line = s.entry.line;
  if (!SkipPreamble(list, line)) return tagged;
  for (;;) {
    while (line.empty())
      if (!list.ReadLine(line)) return tagged;
    // The browser ends the program at a last line that is not the end marker, before that
    // entry could be shown and tagged; the scan ends there too.
    if (IsEndMarker(line) || list.AtEnd()) return tagged;
    if (TakeEntryLine(s) && IsTagged(p.tags, s.browser.numbers_read))
      tagged.boards.push_back(BoardOf(s, look_up));
    if (s.entry.next_line_pending)
      line.swap(s.entry.next_line);
    else
      line.clear();
  }
}

}  // namespace quelt

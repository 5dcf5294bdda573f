#include "export/tagged_boards.h"

#include "core/dos_files.h"
#include "core/house_style.h"
#include "core/settings.h"
#include "core/text_helpers.h"
#include "export/directory_board.h"
#include "list/entry_decoding.h"
#include "list/entry_scan.h"
#include "list/list_entry.h"
#include "list/list_file.h"

namespace quelt {
namespace {

// The preamble, up to and including its "(Leading" line; false at the end of the file.
bool SkipPreamble(LineReader& list) {
  for (;;) {
    const std::optional<std::string_view> line = list.NextLine();
    if (!line) return false;
    if (line->starts_with("(Leading")) return true;
  }
}

DirectoryBoard BoardOf(const Settings& settings, const CodeTables& tables, const Geography& geo,
                       const EntryWalk::Step& step, const AddressLookUp& look_up) {
  ListEntry e;
  FillTakenEntry(e, step.entry, step.next, geo);
  DecodeForDetail(e, tables, settings, HouseStyle{});  // a directory names no flags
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

bool VisitTaggedBoards(const Settings& settings, const CodeTables& tables, const Geography& geo,
                       const TaggedNumber& tagged, const AddressLookUp& look_up,
                       const BoardVisit& visit) {
  LineReader list;
  if (!list.Open(FindFile(settings, settings.list_file_name))) return false;
  if (!SkipPreamble(list)) return true;
  // Numbered as a pass numbers them, to the end marker or the end of the file.
  EntryWalk walk(list, geo);
  long number = 0;
  while (const std::optional<EntryWalk::Step> step = walk.Next())
    if (tagged(++number)) visit(number, BoardOf(settings, tables, geo, *step, look_up));
  return true;
}

}  // namespace quelt

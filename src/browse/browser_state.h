#pragma once
// The browser's program-wide state: pass counters, preamble paging, what a pass finds in the
// list (its date, the keeper's voice), going back, the search (its own record), the two bar
// switches and the open list.
#include <optional>
#include <string>

#include "browse/finding.h"
#include "core/house_style.h"
#include "list/list_file.h"
#include "platform/posix/file_identity.h"
#include "today/mapped_boards.h"

namespace quelt {

enum class CommandOutcome { NextEntry, RedrawEntry, RestartPass };

struct BrowserState {
  LineReader list;                            // the list, open for the whole pass
  std::optional<FileIdentity> list_identity;  // the list as the pass opened it

  long numbers_read = 0;  // also the entry number
  long numbers_passed = 0;
  bool preamble_done = false;
  bool hide_rest = false;
  int line_row = 0;
  bool list_mentions_keeper = false;
  std::string list_date;  // looked up at the start of every pass
  HouseStyle style;       // settled at the end of every preamble, from the one before
  MappedBoards mapped;    // the dialing map and the last checks, read at the start of every pass

  long back_to_passed = 0;   // going back (Up): the passing board to stop at, by its count
  Search search;             // written by browse/finding alone
  bool order_check = false;  // "D" on the bar
  bool fe_tagging = false;   // "f" on the bar
};

}  // namespace quelt

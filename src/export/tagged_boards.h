#pragma once
// The tagged boards, read from the list the way a pass numbers its entries: every entry with a
// valid phone counts, and one whose number the tag set holds is taken in full. So the export
// works whatever the tag file holds (lines, or mail-merge records).
#include <functional>
#include <optional>
#include <string_view>

#include "dial/dialing_map.h"
#include "export/directory_board.h"

namespace quelt {

struct CodeTables;
struct Settings;
struct Geography;

// The network address of a dialed number, when one is known.
using AddressLookUp = std::function<std::optional<DialTarget>(std::string_view dialed)>;
// Whether the user tagged the entry of a number (1 for the first entry of a pass).
using TaggedNumber = std::function<bool(long number)>;

// One tagged board and its number in the list.
using BoardVisit = std::function<void(long number, const DirectoryBoard& board)>;

// Visits the tagged boards in the list's order, reading the list on its own and leaving the
// browser's pass and current entry as they are; false when the list could not be opened. One
// board at a time is held, however many are tagged.
bool VisitTaggedBoards(const Settings& settings, const CodeTables& tables, const Geography& geo,
                       const TaggedNumber& tagged, const AddressLookUp& look_up,
                       const BoardVisit& visit);

}  // namespace quelt

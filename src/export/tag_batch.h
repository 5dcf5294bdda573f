#pragma once
// What the tags in hand belong to. A tag is kept by entry number, and a number names a board
// only in the list it was counted in: when the list is replaced under the run (renamed over,
// or written over in place), the marks are let go and the tagged boards' records stay in
// quelt.fon answering to no number, so no board of the new list shows as tagged, and no untag
// takes another board's record out.
#include <optional>

#include "platform/posix/file_identity.h"

namespace quelt {

struct Console;
struct Settings;
struct TagSet;
class TagFile;

struct TagBatch {
  std::optional<FileIdentity> list;  // the list the marks count in, as its pass opened it
  long of_earlier_list = 0;          // boards in quelt.fon tagged before the list changed
};

// A new batch, the tag file just emptied: no marks, and no board of an earlier list in hand.
void StartTagBatch(TagSet& tags, TagBatch& batch);
// Marks, or boards in the tag file that an export can still take.
bool BatchHoldsBoards(const TagSet& tags, const TagBatch& batch);
// When marks are in hand and the list is now another than theirs: says so on the bottom rows
// until a key, and lets the marks go. True then.
bool LetGoOfTagsOnChange(Console& con, TagSet& tags, TagFile& tag_file, TagBatch& batch,
                         const Settings& settings, const std::optional<FileIdentity>& list_now);
// Whether the tagged boards can be read from the list by their numbers, as the directories
// quelt writes read them; when not, the bottom rows say why until a key.
bool TagsReadableFromList(Console& con, TagSet& tags, TagFile& tag_file, TagBatch& batch,
                          const Settings& settings);

}  // namespace quelt

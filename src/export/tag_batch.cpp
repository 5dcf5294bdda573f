/*
 * Ties the tags in hand to the list they were counted in and tells the user when that list
 * changes. Marks let go are added to of_earlier_list, so the batch still holds boards with nothing
 * marked, and reading tagged boards from the list is refused until StartTagBatch sets the count
 * back to 0.
 */
#include "export/tag_batch.h"

#include <string>

#include "core/code_tables.h"
#include "core/console.h"
#include "core/console_helpers.h"
#include "core/dos_files.h"
#include "core/settings.h"
#include "export/tag_file.h"
#include "export/tag_set.h"

namespace quelt {
namespace {

std::string BoardsText(long n) { return std::to_string(n) + (n == 1 ? " board" : " boards"); }

std::string ChangedText(const Settings& settings, long n) {
  return settings.list_file_name + " has changed since " + BoardsText(n) +
         (n == 1 ? " was" : " were") + " tagged: the list shows no tags now, and " +
         settings.reserved_names[kTagFile] + " keeps the " + (n == 1 ? "board" : "boards") +
         " as tagged";
}

std::string UnreadableText(const Settings& settings, long n) {
  return settings.reserved_names[kTagFile] + " holds " + BoardsText(n) + " tagged before " +
         settings.list_file_name +
         " changed: SyncTERM, Qodem and CSV take boards from the list as it is -- nothing "
         "exported";
}

}  // namespace

void StartTagBatch(TagSet& tags, TagBatch& batch) {
  ClearAllTags(tags);
  batch = {};
}

bool BatchHoldsBoards(const TagSet& tags, const TagBatch& batch) {
  return AnyTagged(tags) || batch.of_earlier_list > 0;
}

bool LetGoOfTagsOnChange(Console& con, TagSet& tags, TagFile& tag_file, TagBatch& batch,
                         const Settings& settings, const std::optional<FileIdentity>& list_now) {
  // Marks pinned to no list (its pass could not tell what it read) are taken as they stand.
  if (!AnyTagged(tags) || !batch.list || list_now == batch.list) return false;
  // Counted before the marks are cleared, for the sum and the notice. With the marks gone, a
  // second call returns false at once and the notice is not repeated.
  const long n = TaggedCount(tags);
  batch.of_earlier_list += n;
  tag_file.Disown();
  ClearAllTags(tags);
  ShowNotice(con, ChangedText(settings, n));
  return true;
}

bool TagsReadableFromList(Console& con, TagSet& tags, TagFile& tag_file, TagBatch& batch,
                          const Settings& settings) {
  // The result is not needed: the count tested next also covers marks let go by an earlier call.
  LetGoOfTagsOnChange(con, tags, tag_file, batch, settings,
                      IdentityOf(FindFile(settings, settings.list_file_name)));
  if (batch.of_earlier_list == 0) return true;
  ShowNotice(con, UnreadableText(settings, batch.of_earlier_list));
  return false;
}

}  // namespace quelt

#include "export/tag_batch.h"

#include <string>

#include "core/console_helpers.h"
#include "core/dos_files.h"
#include "export/export_scope.h"

namespace quelt {
namespace {

std::string BoardsText(long n) { return std::to_string(n) + (n == 1 ? " board" : " boards"); }

std::string ChangedText(const ExportScope& p, long n) {
  return p.settings.list_file_name + " has changed since " + BoardsText(n) +
         (n == 1 ? " was" : " were") + " tagged: the list shows no tags now, and " +
         p.settings.reserved_names[kTagFile] + " keeps the " + (n == 1 ? "board" : "boards") +
         " as tagged";
}

std::string UnreadableText(const ExportScope& p, long n) {
  return p.settings.reserved_names[kTagFile] + " holds " + BoardsText(n) + " tagged before " +
         p.settings.list_file_name +
         " changed: SyncTERM, Qodem and CSV take boards from the list as it is -- nothing "
         "exported";
}

}  // namespace

void StartTagBatch(ExportScope& p) {
  ClearAllTags(p.tags);
  p.batch = {};
}

bool BatchHoldsBoards(const ExportScope& p) {
  return AnyTagged(p.tags) || p.batch.of_earlier_list > 0;
}

bool LetGoOfTagsOnChange(ExportScope& p, const std::optional<FileIdentity>& list_now) {
  // Marks pinned to no list (its pass could not tell what it read) are taken as they stand.
  if (!AnyTagged(p.tags) || !p.batch.list || list_now == p.batch.list) return false;
  const long n = TaggedCount(p.tags);
  p.batch.of_earlier_list += n;
  p.tag_file.Disown();
  ClearAllTags(p.tags);
  ShowNotice(p, ChangedText(p, n));
  return true;
}

bool TagsReadableFromList(ExportScope& p) {
  LetGoOfTagsOnChange(p, IdentityOf(FindFile(p.settings, p.settings.list_file_name)));
  if (p.batch.of_earlier_list == 0) return true;
  ShowNotice(p, UnreadableText(p, p.batch.of_earlier_list));
  return false;
}

}  // namespace quelt

/*
 * Keeps the marks, the tag file and the identity of the list the marks count in step with one
 * another. A change goes to the file first and to the marks once the file has accepted it; a
 * removal that fails at the flush has its mark set again through Revive. An export closes the file
 * but leaves the marks and the batch in place. The next toggle or untag-all then opens the file
 * anew through Hold, which clears both.
 */
#include "export/tags.h"

#include <vector>

#include "core/console_helpers.h"
#include "core/dos_files.h"
#include "core/settings.h"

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

bool Tags::IsTagged(long n) const { return quelt::IsTagged(marks_, n); }

bool Tags::AnyMarked() const { return AnyTagged(marks_); }

bool Tags::HoldsBoards() const { return AnyMarked() || batch_.of_earlier_list > 0; }

bool Tags::FileHeld() const { return file_.IsOpen(); }

bool Tags::TagAllRunning() const { return tag_all_; }

bool Tags::ToggleWouldTag(long n) const { return !file_.IsOpen() || !IsTagged(n); }

TagFileResult Tags::Toggle(const std::filesystem::path& path, long n,
                           const std::function<std::string()>& record,
                           const std::optional<FileIdentity>& list) {
  // Asked before Hold, because Hold opens a file not yet held and clears the marks. If entry 5 is
  // still marked after an export, this answers true, so 5 starts the new batch instead of being
  // untagged.
  const bool tagging = ToggleWouldTag(n);
  TagFileResult result = Hold(path);
  if (result) return result;
  if (tagging) {
    result = file_.Append(n, record());
    if (result) return result;
    // Only the first mark pins the list. After LetGoOnChange no marks remain, so the next tag pins
    // the new list while of_earlier_list keeps its count.
    if (!AnyMarked()) batch_.list = list;
  } else {
    file_.RemoveLater(n);
    // The tag-all pass takes its untags out of the file once, at its end.
    if (!tag_all_) result = FlushRemovals();
    if (result) return result;
  }
  // In a tag-all pass an untag clears its mark here, before the file is rewritten; EndTagAll sets
  // it again if the flush fails.
  SetTagBit(marks_, n, tagging);
  return {};
}

TagFileResult Tags::UntagAll(const std::filesystem::path& path) {
  TagFileResult result = Hold(path);
  if (!result) result = file_.RemoveAll();
  if (!result) StartBatch();
  return result;
}

void Tags::BeginTagAll() { tag_all_ = true; }

TagFileResult Tags::EndTagAll() {
  tag_all_ = false;
  return FlushRemovals();
}

// A list_now without a value differs from a pinned list, so a list that can't be identified counts
// as changed.
long Tags::LetGoOnChange(const std::optional<FileIdentity>& list_now) {
  // Marks pinned to no list (its pass could not tell what it read) are taken as they stand.
  if (!AnyMarked() || !batch_.list || list_now == batch_.list) return 0;
  // Counted before the marks are cleared. The total builds up over several changes: 3 boards let
  // go, then 2 more, make 5.
  const long n = TaggedCount(marks_);
  batch_.of_earlier_list += n;
  file_.Disown();
  ClearAllTags(marks_);
  return n;
}

long Tags::OfEarlierList() const { return batch_.of_earlier_list; }

TagFileResult Tags::CloseForExport(const std::filesystem::path& path, SafeFile& hold) {
  std::vector<long> revived;
  TagFileResult result = file_.CloseForExport(path, hold, &revived);
  Revive(revived);
  return result;
}

TagFileResult Tags::Close() { return file_.Close(); }

TagFileResult Tags::Hold(const std::filesystem::path& path) {
  if (file_.IsOpen()) return {};
  TagFileResult result = file_.Open(path);
  if (!result) StartBatch();
  return result;
}

void Tags::StartBatch() {
  ClearAllTags(marks_);
  batch_ = {};
}

TagFileResult Tags::FlushRemovals() {
  std::vector<long> revived;
  TagFileResult result = file_.Flush(&revived);
  Revive(revived);
  return result;
}

void Tags::Revive(const std::vector<long>& entries) {
  for (const long n : entries) SetTagBit(marks_, n, true);
}

bool LetGoOfTagsOnChange(Console& con, Tags& tags, const Settings& settings,
                         const std::optional<FileIdentity>& list_now) {
  const long n = tags.LetGoOnChange(list_now);
  if (n == 0) return false;
  ShowNotice(con, ChangedText(settings, n));
  return true;
}

bool TagsReadableFromList(Console& con, Tags& tags, const Settings& settings) {
  // Comes first, so that marks on a list that has just changed are already counted by the check
  // below.
  LetGoOfTagsOnChange(con, tags, settings, IdentityOf(FindFile(settings, settings.list_file_name)));
  if (tags.OfEarlierList() == 0) return true;
  ShowNotice(con, UnreadableText(settings, tags.OfEarlierList()));
  return false;
}

}  // namespace quelt

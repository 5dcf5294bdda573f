/*
 * Keeps the tag file and the tag bits in step as entries are tagged and untagged. ToggleTag
 * changes the file first and the bit after it, so a failed write leaves the mark as it was. A
 * single untag is flushed at once; during a tag-all pass the removals are collected, and EndTagAll
 * must follow to flush them. HoldTagFile opens the file on first use and starts a new batch with
 * it.
 */
#include "browse/tagging.h"

#include <cstring>
#include <sstream>
#include <vector>

#include "browse/browser_records.h"
#include "browse/detail_view.h"
#include "core/console_helpers.h"
#include "core/dos_files.h"
#include "core/text_helpers.h"
#include "export/tag_batch.h"
#include "list/list_entry.h"

namespace quelt {
namespace {

constexpr double kTagToneHz = 222;
// One tick of the PC timer, which runs about 18.2 times a second: some 55 ms, so the half tick
// after the tag tone is about 27 ms.
constexpr double kTickSeconds = 1 / 18.2;

std::filesystem::path TagFilePath(const Settings& settings) {
  return FindFile(settings, settings.reserved_names[kTagFile]);
}

void SayWhatFailed(Console& con, const Settings& settings, const TagFileResult& result,
                   std::string_view outcome) {
  if (result.Ok()) return;  // every pass ends here: no look for the file's name then
  const std::string name = TagFilePath(settings).filename().string();
  ShowNotice(con, TagFileFailureText(result, name) + " -- " + std::string(outcome));
}

// Held anew, the file begins a new batch: the marks an export left go with its boards.
TagFileResult HoldTagFile(const Settings& settings, TagSet& tags, TagFile& tag_file,
                          TagBatch& batch) {
  if (tag_file.IsOpen()) return {};
  const TagFileResult result = tag_file.Open(TagFilePath(settings));
  if (result.Ok()) StartTagBatch(tags, batch);
  return result;
}

std::string EntryRecord(Console& con, ListEntry& entry, MergeRecord& record,
                        BrowserState& browser) {
  if (browser.fe_tagging) {
    record.is_sysop.assign(1, '2');
    std::ostringstream text;
    WriteMergeRecord(entry, record, con.platform.Time(), text);
    return text.str();
  }
  std::string text;
  WriteQuotedField(text, entry.name);
  WriteQuotedField(text, entry.phone);
  WriteQuotedField(text, entry.baud_rate_text);
  WriteQuotedField(text, entry.modem_settings);
  // The last field keeps its comma too, so a record is four quoted fields, each followed by a
  // comma, and then the line end.
  return text + "\r\n";
}

// Removals that could not reach the file leave their entries tagged, as the file has them.
TagFileResult FlushRemovals(TagSet& tags, TagFile& tag_file) {
  std::vector<long> revived;
  const TagFileResult result = tag_file.Flush(&revived);
  // Within a tag-all pass ToggleTag has already cleared these bits, so they must be set again here
  // to agree with the file.
  for (const long n : revived) SetTagBit(tags, n, true);
  return result;
}

TagFileResult ChangeTagFile(Console& con, const Settings& settings, ListEntry& entry,
                            MergeRecord& record, TagSet& tags, TagFile& tag_file, TagBatch& batch,
                            BrowserState& browser, long n, bool tagging) {
  TagFileResult result = HoldTagFile(settings, tags, tag_file, batch);
  if (!result.Ok()) return result;
  if (tagging) return tag_file.Append(n, EntryRecord(con, entry, record, browser));
  tag_file.RemoveLater(n);
  // The tag-all pass takes its untags out of the file once, at its end.
  return browser.auto_run ? TagFileResult{} : FlushRemovals(tags, tag_file);
}

// The name and sysop rows show whether the entry is tagged.
void DrawTagMark(Console& con, const ListEntry& entry, const TagSet& tags,
                 const BrowserState& browser) {
  const HiddenPointer hidden(con, PointerAfter::Shown);
  DrawNameRow(con, entry, tags, browser);
  DrawSysopRow(con, entry);
}

}  // namespace

bool ToggleTag(Console& con, const Settings& settings, ListEntry& entry, MergeRecord& record,
               TagSet& tags, TagFile& tag_file, TagBatch& batch, BrowserState& browser) {
  ShowFreeSpace(con, HeldTextBytes(entry));
  // The running count doubles as the entry's number, so the entry passed in must be the one
  // counted last.
  const long n = browser.numbers_read;
  // With no tag file held, the toggle begins a new batch, so it tags.
  const bool tagging = !tag_file.IsOpen() || !IsTagged(tags, n);
  // A tag-all pass skips the tone and the pause, which would otherwise hold it up at every entry
  // it toggles.
  if (!browser.auto_run) {
    con.platform.Sound().Tone(kTagToneHz, 1);
    Pause(con, kTickSeconds / 2);
  }
  const TagFileResult result =
      ChangeTagFile(con, settings, entry, record, tags, tag_file, batch, browser, n, tagging);
  if (!result.Ok()) {
    SayWhatFailed(con, settings, result,
                  tagging ? "the board is not tagged" : "the board stays tagged");
    return false;
  }
  // The first tag of a batch records which list the batch belongs to. The test has to come before
  // SetTagBit, or the new tag itself would make the set look in use.
  if (tagging && !AnyTagged(tags)) batch.list = browser.list_identity;
  SetTagBit(tags, n, tagging);
  DrawTagMark(con, entry, tags, browser);
  return true;
}

void WriteQuotedField(std::string& record, std::string_view text) {
  record += '"';
  record += Trim(text);
  record += "\",";
}

void BeginTagAll(BrowserState& browser) {
  browser.auto_run = true;
  // A search left running would otherwise go on during the tag-all pass.
  browser.search_mode = SearchMode::None;
}

void EndTagAll(Console& con, const Settings& settings, TagSet& tags, TagFile& tag_file,
               BrowserState& browser) {
  // From here on an untag is flushed at once again instead of waiting for the end of a pass.
  browser.auto_run = false;
  const TagFileResult result = FlushRemovals(tags, tag_file);
  SayWhatFailed(con, settings, result, "the boards untagged by the pass stay tagged");
}

bool UntagAll(Console& con, const Settings& settings, TagSet& tags, TagFile& tag_file,
              TagBatch& batch) {
  TagFileResult result = HoldTagFile(settings, tags, tag_file, batch);
  if (result.Ok()) result = tag_file.RemoveAll();
  if (!result.Ok()) {
    SayWhatFailed(con, settings, result, "the tags stay as they are");
    return false;
  }
  // Runs after the file has been emptied, so that a failed RemoveAll does not reach this reset of
  // the batch.
  StartTagBatch(tags, batch);
  return true;
}

}  // namespace quelt

#include "browse/tagging.h"

#include <cstring>
#include <sstream>
#include <vector>

#include "browse/browse_scope.h"
#include "browse/detail_view.h"
#include "core/console_helpers.h"
#include "core/dos_files.h"
#include "core/text_helpers.h"
#include "export/tag_batch.h"
#include "list/list_entry.h"

namespace quelt {
namespace {

constexpr double kTagToneHz = 222;
constexpr double kTickSeconds = 1 / 18.2;

std::filesystem::path TagFilePath(const BrowseScope& p) {
  return FindFile(p.settings, p.settings.reserved_names[kTagFile]);
}

void SayWhatFailed(BrowseScope& p, const TagFileResult& result, std::string_view outcome) {
  if (result.Ok()) return;  // every pass ends here: no look for the file's name then
  const std::string name = TagFilePath(p).filename().string();
  ShowNotice(p, TagFileFailureText(result, name) + " -- " + std::string(outcome));
}

// Held anew, the file begins a new batch: the marks an export left go with its boards.
TagFileResult HoldTagFile(BrowseScope& p) {
  if (p.tag_file.IsOpen()) return {};
  const TagFileResult result = p.tag_file.Open(TagFilePath(p));
  if (result.Ok()) StartTagBatch(p.tags, p.batch);
  return result;
}

std::string EntryRecord(BrowseScope& p) {
  if (p.browser.fe_tagging) {
    p.record.is_sysop.assign(1, '2');
    std::ostringstream record;
    WriteMergeRecord(p.entry, p.record, p.platform.Time(), record);
    return record.str();
  }
  const ListEntry& e = p.entry;
  std::string record;
  WriteQuotedField(record, e.name);
  WriteQuotedField(record, e.phone);
  WriteQuotedField(record, e.baud_rate_text);
  WriteQuotedField(record, e.modem_settings);
  return record + "\r\n";
}

// Removals that could not reach the file leave their entries tagged, as the file has them.
TagFileResult FlushRemovals(BrowseScope& p) {
  std::vector<long> revived;
  const TagFileResult result = p.tag_file.Flush(&revived);
  for (const long n : revived) SetTagBit(p.tags, n, true);
  return result;
}

TagFileResult ChangeTagFile(BrowseScope& p, long n, bool tagging) {
  TagFileResult result = HoldTagFile(p);
  if (!result.Ok()) return result;
  if (tagging) return p.tag_file.Append(n, EntryRecord(p));
  p.tag_file.RemoveLater(n);
  // The tag-all pass takes its untags out of the file once, at its end.
  return p.browser.auto_run ? TagFileResult{} : FlushRemovals(p);
}

// The name and sysop rows show whether the entry is tagged.
void DrawTagMark(BrowseScope& p) {
  const HiddenPointer hidden(p, PointerAfter::Shown);
  DrawNameRow(p);
  DrawSysopRow(p);
}

}  // namespace

bool ToggleTag(BrowseScope& p) {
  BrowserState& b = p.browser;
  ShowFreeSpace(p, HeldTextBytes(p.entry));
  const long n = b.numbers_read;
  // With no tag file held, the toggle begins a new batch, so it tags.
  const bool tagging = !p.tag_file.IsOpen() || !IsTagged(p.tags, n);
  if (!b.auto_run) {
    p.platform.Sound().Tone(kTagToneHz, 1);
    Pause(p, kTickSeconds / 2);
  }
  const TagFileResult result = ChangeTagFile(p, n, tagging);
  if (!result.Ok()) {
    SayWhatFailed(p, result, tagging ? "the board is not tagged" : "the board stays tagged");
    return false;
  }
  if (tagging && !AnyTagged(p.tags)) p.batch.list = b.list_identity;
  SetTagBit(p.tags, n, tagging);
  DrawTagMark(p);
  return true;
}

void WriteQuotedField(std::string& record, std::string_view text) {
  record += '"';
  record += Trim(text);
  record += "\",";
}

void BeginTagAll(BrowseScope& p) {
  p.browser.auto_run = true;
  p.browser.search_mode = SearchMode::None;
}

void EndTagAll(BrowseScope& p) {
  p.browser.auto_run = false;
  const TagFileResult result = FlushRemovals(p);
  SayWhatFailed(p, result, "the boards untagged by the pass stay tagged");
}

bool UntagAll(BrowseScope& p) {
  TagFileResult result = HoldTagFile(p);
  if (result.Ok()) result = p.tag_file.RemoveAll();
  if (!result.Ok()) {
    SayWhatFailed(p, result, "the tags stay as they are");
    return false;
  }
  StartTagBatch(p.tags, p.batch);
  return true;
}

}  // namespace quelt

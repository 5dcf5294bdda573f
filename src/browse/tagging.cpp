/*
 * Carries a tag or untag from the user's key to the tag file and then to the screen. The Tags
 * object makes the change and answers with an optional failure; an empty result means success. A
 * failure becomes a notice that also says what state the tags are left in, and the entry's rows
 * are redrawn only after a success.
 */
#include "browse/tagging.h"

#include <sstream>
#include <string>

#include "browse/browser_state.h"
#include "browse/detail_view.h"
#include "core/console.h"
#include "core/console_helpers.h"
#include "core/dos_files.h"
#include "core/input_stream.h"
#include "core/settings.h"
#include "core/text_helpers.h"
#include "export/tag_file.h"
#include "export/tags.h"
#include "list/list_entry.h"
#include "make/merge_record.h"

namespace quelt {
namespace {

constexpr double kTagToneHz = 222;
// The DOS timer ticks about 18.2 times a second, so one tick is some 55 ms and the pause after the
// tone about 27 ms.
constexpr double kTickSeconds = 1 / 18.2;

std::filesystem::path TagFilePath(const Settings& settings) {
  return FindFile(settings, settings.reserved_names[kTagFile]);
}

void SayWhatFailed(Console& con, const Settings& settings, const TagFileResult& result,
                   std::string_view outcome) {
  if (!result) return;  // every pass ends here: no look for the file's name then
  const std::string name = TagFilePath(settings).filename().string();
  ShowNotice(con, TagFileFailureText(*result, name) + " -- " + std::string(outcome));
}

std::string EntryRecord(Console& con, ListEntry& entry, MergeRecord& record,
                        BrowserState& browser) {
  // This form changes the caller's record: is_sysop is left as the single character '2' after the
  // call.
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
  // The last field keeps its comma too, so a record ends in a quote, a comma and CR LF.
  return text + "\r\n";
}

// The name and sysop rows show whether the entry is tagged.
void DrawTagMark(Console& con, const ListEntry& entry, const Tags& tags,
                 const BrowserState& browser) {
  const HiddenPointer hidden(con, PointerAfter::Shown);
  DrawNameRow(con, entry, tags, browser);
  DrawSysopRow(con, entry);
}

}  // namespace

bool ToggleTag(Console& con, const Settings& settings, ListEntry& entry, MergeRecord& record,
               Tags& tags, BrowserState& browser) {
  ShowFreeSpace(con, HeldTextBytes(entry));
  const long n = browser.numbers_read;
  // Asked before Toggle, because the failure notice needs to know which way the change was meant
  // to go.
  const bool tagging = tags.ToggleWouldTag(n);
  // A running tag-all skips the tone and the pause, which would otherwise slow it at each entry.
  if (!tags.TagAllRunning()) {
    con.platform.Sound().Tone(kTagToneHz, 1);
    Pause(con, kTickSeconds / 2);
  }
  // The record is passed as a callback holding references to the entry and the merge record, so it
  // must not be kept beyond their life.
  const TagFileResult result = tags.Toggle(
      TagFilePath(settings), n, [&] { return EntryRecord(con, entry, record, browser); },
      browser.list_identity);
  if (result) {
    SayWhatFailed(con, settings, result,
                  tagging ? "the board is not tagged" : "the board stays tagged");
    return false;
  }
  DrawTagMark(con, entry, tags, browser);
  return true;
}

void WriteQuotedField(std::string& record, std::string_view text) {
  record += '"';
  record += Trim(text);
  record += "\",";
}

void EndTagAll(Console& con, const Settings& settings, Tags& tags) {
  SayWhatFailed(con, settings, tags.EndTagAll(), "the boards untagged by the pass stay tagged");
}

bool UntagAll(Console& con, const Settings& settings, Tags& tags) {
  const TagFileResult result = tags.UntagAll(TagFilePath(settings));
  if (result) {
    SayWhatFailed(con, settings, result, "the tags stay as they are");
    return false;
  }
  return true;
}

}  // namespace quelt

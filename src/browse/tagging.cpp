#include "browse/tagging.h"

#include "app/program.h"
#include "browse/detail_view.h"
#include "core/console_helpers.h"
#include "core/dos_files.h"
#include "core/text_helpers.h"
#include "list/list_entry.h"

namespace quelt {
namespace {

constexpr int kTagFileIndex = 3;  // reserved_names 3, quelt.fon
constexpr double kTagToneHz = 222;
constexpr double kTickSeconds = 1 / 18.2;

void OpenTagFile(Program& p) {
  BrowserState& b = p.browser;
  const auto path = FindFile(p, p.settings.reserved_names[kTagFileIndex]);
  b.tag_file.close();
  b.tag_file.clear();
  b.tag_file.open(path, std::ios::binary | std::ios::trunc);
  b.tag_file_open = true;
}

void AppendEntry(Program& p) {
  if (p.browser.fe_tagging) {
    p.record.is_sysop.assign(1, '2');
    WriteMergeRecord(p, p.browser.tag_file);
  } else {
    const ListEntry& e = p.entry;
    WriteQuotedField(p, e.name);
    WriteQuotedField(p, e.phone);
    WriteQuotedField(p, e.baud_rate_text);
    WriteQuotedField(p, e.modem_settings);
    p.browser.tag_file << "\r\n";
  }
  p.browser.tag_file.flush();
}

}  // namespace

void ToggleTag(Program& p) {
  BrowserState& b = p.browser;
  ShowFreeSpace(p, HeldTextBytes(p.entry));
  if (!b.tag_file_open) OpenTagFile(p);
  const long n = b.numbers_read;
  const bool tagging = !IsTagged(p.tags, n);
  SetTagBit(p.tags, n, tagging);
  if (!b.auto_run) {
    p.platform.Sound().Tone(kTagToneHz, 1);
    Pause(p, kTickSeconds / 2);
  }
  // An untag leaves the file and the name row as they are, until the entry is shown again.
  if (!tagging) return;
  AppendEntry(p);
  HidePointer(p);
  DrawNameRow(p);
  DrawSysopRow(p);
  ShowPointer(p);
}

void WriteQuotedField(Program& p, std::string_view text) {
  p.browser.tag_file << '"' << Trim(text) << "\",";
}

void BeginTagAll(Program& p) {
  p.browser.auto_run = true;
  p.browser.search_mode = 0;
}

void UntagAll(Program& p) { ClearAllTags(p.tags); }

}  // namespace quelt

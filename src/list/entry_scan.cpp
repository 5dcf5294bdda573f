#include "list/entry_scan.h"

#include "app/program.h"
#include "filter/filter_test.h"
#include "list/call_class.h"
#include "list/entry_decoding.h"
#include "list/entry_layout.h"

namespace quelt {
namespace {

constexpr int kMostNumbers = 1400;  // the capacity of the tag set

}  // namespace

bool TakeEntryLine(Program& p) {
  ListEntry& e = p.entry;
  BrowserState& b = p.browser;
  b.restart_requested = false;
  e.next_line_pending = false;
  b.entry_counted = false;
  if (e.line.empty()) return false;
  e.inactive = e.line.front() == '*';
  if (e.inactive) e.line.erase(0, 1);
  if (!IsEntryLine(e.line)) return false;
  CutPhone(e);
  if (!PhoneIsValid(e.phone)) return false;
  e.list_phone = e.phone;
  ClassifyNumber(p);
  RewriteForDialing(p);
  if (b.numbers_read < kMostNumbers) ++b.numbers_read;
  ReadAhead(p);
  return true;
}

void FilterStep(Program& p) {
  BrowserState& b = p.browser;
  b.entry_passed = false;
  CutEntryFields(p.entry);
  DecodeFilterFields(p);
  if (p.filter.skip_inactive != 0 && p.entry.inactive) return;
  if (!EntryPassesFilter(p)) return;
  b.entry_passed = true;
  if (!b.entry_counted) {
    ++b.numbers_passed;
    b.entry_counted = true;
  }
}

}  // namespace quelt

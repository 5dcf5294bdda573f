#pragma once
// The records the browser reads and changes, all owned by the program: the browser shows the
// entries, filters them, tags, dials, exports and edits the filter, so it reaches each of them.
#include "browse/browser_state.h"
#include "core/code_tables.h"
#include "core/console.h"
#include "core/settings.h"
#include "dial/dialer.h"
#include "export/tags.h"
#include "filter/filter_settings.h"
#include "list/geography.h"
#include "list/list_entry.h"
#include "make/merge_record.h"

namespace quelt {

struct BrowserRecords {
  Console& con;
  const Settings& settings;  // written by start-up alone
  const CodeTables& tables;
  ListEntry& entry;
  Geography& geo;
  FilterSettings& filter;
  MergeRecord& record;  // the entry's, as a tag writes it
  DialerState& dialer;
  Tags& tags;
  BrowserState& browser;
};

}  // namespace quelt

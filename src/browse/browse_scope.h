#pragma once
// What the browser reaches: the export's, the user's filter, the mail-merge record, and the
// browser's own state across passes.
#include "browse/browser_state.h"
#include "export/export_scope.h"
#include "filter/filter_settings.h"
#include "make/merge_record.h"

namespace quelt {

struct BrowseScope : ExportScope {
  using ExportScope::ExportScope;

  FilterSettings filter;
  MergeRecord record;
  BrowserState browser;
};

}  // namespace quelt

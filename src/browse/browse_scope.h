#pragma once
// What the browser reaches: the export's, and the browser's own state across passes.
#include "browse/browser_state.h"
#include "export/export_scope.h"

namespace quelt {

struct BrowseScope : ExportScope {
  using ExportScope::ExportScope;

  BrowserState browser;
};

}  // namespace quelt

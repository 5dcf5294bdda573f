#pragma once
// All the program's state, one instance of each record: the scopes of every layer and what
// only the composition root knows. RunProgram creates it; a screen takes the scope of its
// own layer, which this object is.
#include "browse/browser_state.h"
#include "export/export_scope.h"

namespace quelt {

struct Program : ExportScope {
  using ExportScope::ExportScope;

  BrowserState browser;
  bool filter_loaded = false;  // only a filter that start-up read is written back at exit

  void ShowCreditsAndSave() override;
  void CloseFiles() override;
};

}  // namespace quelt

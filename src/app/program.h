#pragma once
// All the program's state, one instance of each record: the scopes of every layer and what
// only the composition root knows. RunProgram creates it; a screen takes the scope of its
// own layer, which this object is.
#include "browse/browser_state.h"
#include "browse/tag_set.h"
#include "dial/dial_scope.h"

namespace quelt {

struct Program : DialScope {
  using DialScope::DialScope;

  TagSet tags;
  BrowserState browser;
  bool filter_loaded = false;  // only a filter that start-up read is written back at exit

  void ShowCreditsAndSave() override;
  void CloseFiles() override;
};

}  // namespace quelt

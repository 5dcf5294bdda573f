#pragma once
// All the program's state, one instance of each record: the scopes of every layer and what
// only the composition root knows. RunProgram creates it; a screen takes the scope of its
// own layer, which this object is.
#include <string>

#include "browse/browse_scope.h"

namespace quelt {

struct Program : BrowseScope {
  explicit Program(Platform& platform_in);

  bool filter_loaded = false;  // only a filter that start-up read is written back at exit
  std::string farewell;        // said on standard error once the terminal is given back

  // The filter written back (when start-up read one); a failure is the run's failure and its
  // farewell.
  void SaveFilterAtExit();

  // The way out's hooks, wired into the console.
  void ShowCreditsAndSave();
  void CloseFiles();
};

}  // namespace quelt

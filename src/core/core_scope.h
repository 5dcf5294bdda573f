#pragma once
// What every layer may reach: the console, the settings of the run and the code tables. Each
// subsystem's scope extends the one below it, and app's Program is the last of them.
#include "core/code_tables.h"
#include "core/console.h"
#include "core/settings.h"

namespace quelt {

struct CoreScope : Console {
  using Console::Console;

  Settings settings;
  CodeTables tables;
};

}  // namespace quelt

#pragma once
// What every layer may reach: the platform, the settings of the run, the code tables, the
// state of the keyboard and mouse, and the way out. Each subsystem's scope extends the one
// below it, and app's Program is the last of them.
#include "core/code_tables.h"
#include "core/input_stream.h"
#include "core/settings.h"
#include "platform/platform.h"

namespace quelt {

struct CoreScope {
  explicit CoreScope(Platform& platform_in) : platform(platform_in) {}
  CoreScope(const CoreScope&) = delete;
  CoreScope& operator=(const CoreScope&) = delete;
  virtual ~CoreScope() = default;

  Platform& platform;
  Settings settings;
  CodeTables tables;
  InputState input;
  bool in_credits = false;
  bool run_failed = false;  // set where a run fails: its exit status is 1 however it then ends

  CellBuffer& screen() { return platform.Screen(); }

  // The way out (core/program_exit.h) leaves the parts that know every record to the
  // composition root: the credits screen with the filter saved, and what is still open.
  virtual void ShowCreditsAndSave() {}
  virtual void CloseFiles() {}
};

}  // namespace quelt

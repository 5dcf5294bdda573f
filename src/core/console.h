#pragma once
// What every screen uses: the platform (screen, keyboard, mouse, clock), the state of the
// keyboard and mouse, where the run stands on its way out, and the way out itself.
#include <functional>

#include "core/input_stream.h"
#include "platform/platform.h"

namespace quelt {

// The parts of the way out (core/program_exit.h) that know every record: the composition
// root wires them.
struct ExitHooks {
  std::function<void()> show_credits_and_save;  // the credits screen, with the filter saved
  std::function<void()> close_files;            // what is still open
};

struct Console {
  explicit Console(Platform& platform_in) : platform(platform_in) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Platform& platform;
  InputState input;
  bool in_credits = false;
  bool run_failed = false;  // set where a run fails: its exit status is 1 however it then ends
  ExitHooks way_out;

  CellBuffer& screen() { return platform.Screen(); }
  const CellBuffer& screen() const { return platform.Screen(); }
};

}  // namespace quelt

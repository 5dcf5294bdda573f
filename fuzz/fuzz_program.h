#pragma once
// A program as start-up leaves it before it reads any file, working in the run's scratch
// directory: what every target that drives the program begins from.
#include "app/program.h"
#include "app/startup.h"
#include "core/code_tables.h"
#include "fuzz_work_dir.h"

namespace quelt::fuzz {

inline void StartInWorkDir(Program& program) { program.settings.work_dir = WorkDir(); }

}  // namespace quelt::fuzz

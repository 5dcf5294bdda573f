#pragma once
// The credits screen of the way out (core/program_exit.h), and the filter saved after it.
namespace quelt {

struct Program;

// Draws the credits and waits for a key unless the run used a switch (Escape draws them
// again), then writes the filter file back if start-up read it.
void ShowCreditsAndSave(Program& program);

}  // namespace quelt

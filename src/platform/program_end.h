#pragma once
// The end of the program, as an exception that unwinds to RunProgram (see core/program_exit.h).
namespace quelt {

struct ProgramExit {
  int status = 0;
  bool by_signal = false;  // SIGINT, SIGTERM or SIGHUP ended the run, past the credits
};

}  // namespace quelt

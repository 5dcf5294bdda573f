#pragma once
// The one exception that crosses module boundaries: the end of the program, thrown by
// CreditsAndExit (and by a fatal halt) and caught by RunProgram.
namespace quelt {

struct ProgramExit {
  int status = 0;
};

}  // namespace quelt

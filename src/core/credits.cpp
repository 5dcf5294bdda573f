#include "core/credits.h"

#include "core/program.h"
#include "core/program_exit.h"

namespace quelt {

// Placeholder until the credits land.
void CreditsAndExit(Program& p) { FinalExit(p, 0); }

void FinalExit(Program& p, int status) {
  p.screen().SetColour(7, 0);
  p.screen().Cls();
  throw ProgramExit{status};
}

}  // namespace quelt

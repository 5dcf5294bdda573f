#include "core/program_exit.h"

#include "core/console_helpers.h"
#include "core/core_scope.h"
#include "core/pens.h"

namespace quelt {

void CreditsAndExit(CoreScope& c) {
  c.in_credits = true;                     // F1 here is an ordinary key
  c.platform.Programs().TakeScreenBack();  // F1 may come while an outside program has it
  c.ShowCreditsAndSave();
  FinalExit(c, c.run_failed ? 1 : 0);
}

void FinalExit(CoreScope& c, int status) {
  c.input.leaving = true;  // a draw the exit unwinds through does not show the pointer again
  HidePointer(c);
  Color(c, kConsolePen);
  c.screen().Cls();
  c.CloseFiles();
  throw ProgramExit{c.run_failed && status == 0 ? 1 : status};
}

}  // namespace quelt

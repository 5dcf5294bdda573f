#include "core/program_exit.h"

#include "core/console.h"
#include "core/console_helpers.h"
#include "core/pens.h"

namespace quelt {

void CreditsAndExit(Console& c) {
  c.in_credits = true;                     // F1 here is an ordinary key
  c.platform.Programs().TakeScreenBack();  // F1 may come while an outside program has it
  if (c.way_out.show_credits_and_save) c.way_out.show_credits_and_save();
  FinalExit(c, c.run_failed ? 1 : 0);
}

void FinalExit(Console& c, int status) {
  c.input.leaving = true;  // a draw the exit unwinds through does not show the pointer again
  HidePointer(c);
  Color(c, kConsolePen);
  c.screen().Cls();
  if (c.way_out.close_files) c.way_out.close_files();
  throw ProgramExit{c.run_failed && status == 0 ? 1 : status};
}

}  // namespace quelt

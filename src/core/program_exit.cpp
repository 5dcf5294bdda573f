#include "core/program_exit.h"

#include "core/console.h"
#include "core/console_helpers.h"
#include "core/input_stream.h"
#include "core/pens.h"
#include "platform/program_end.h"

namespace quelt {

void CreditsAndExit(Console& con) {
  con.in_credits = true;                     // F1 here is an ordinary key
  con.platform.Programs().TakeScreenBack();  // F1 may come while an outside program has it
  if (con.way_out.show_credits_and_save) con.way_out.show_credits_and_save();
  FinalExit(con, con.run_failed ? 1 : 0);
}

void FinalExit(Console& con, int status) {
  con.input.leaving = true;  // a draw the exit unwinds through does not show the pointer again
  HidePointer(con);
  Color(con, kConsolePen);
  con.screen().Cls();
  if (con.way_out.close_files) con.way_out.close_files();
  throw ProgramExit{con.run_failed && status == 0 ? 1 : status};
}

}  // namespace quelt

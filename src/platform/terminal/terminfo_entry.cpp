/*
 * Looks the type up with setupterm, whose status argument keeps a failure from ending the program.
 */
#include "platform/terminal/terminfo_entry.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace quelt {

bool TerminfoKnows(const char* term) {
  int status = 0;
  if (setupterm(term, STDOUT_FILENO, &status) != OK) return false;
  del_curterm(cur_term);
  return true;
}

}  // namespace quelt

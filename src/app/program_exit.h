#pragma once
// The one exception that crosses module boundaries: the end of the program. CreditsAndExit
// throws it, and so does the terminal backend when a signal (SIGINT, SIGTERM, SIGHUP) ends the
// run; RunProgram catches it, open files and ports close as the stack unwinds.
#include "platform/program_end.h"

#pragma once
// The single way out of the program, reachable from every layer. The end is the one exception
// that crosses module boundaries (ProgramExit): RunProgram catches it, and open files and
// ports close as the stack unwinds. The terminal backend throws it too when a signal
// (SIGINT, SIGTERM, SIGHUP) ends the run.
namespace quelt {

struct Console;

// Credits screen, key wait (unless started with a switch), the filter saved, plain screen,
// and the end of the program, with status 1 once the run failed (Console::run_failed),
// however it leaves, 0 otherwise. Never returns.
[[noreturn]] void CreditsAndExit(Console& con);
// The final exit without credits or save (a fatal halt); status 1 at least when closing the
// files failed.
[[noreturn]] void FinalExit(Console& con, int status);

}  // namespace quelt

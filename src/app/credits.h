#pragma once
// The single way out of the program.
namespace quelt {

struct Program;

// Credits screen, key wait (unless started with a switch), SaveFilter, plain screen, and
// the end of the program (throws ProgramExit; its status is 1 once the run failed, however
// it leaves, 0 otherwise: Program::run_failed). Never returns.
[[noreturn]] void CreditsAndExit(Program& p);
// The final exit without credits or save (a fatal halt).
[[noreturn]] void FinalExit(Program& p, int status);

}  // namespace quelt

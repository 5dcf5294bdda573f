#pragma once
// The single way out of the program.
namespace quelt {

struct Program;

// Credits screen, key wait (unless started with a switch), SaveFilter, plain screen, and
// the end of the program (throws ProgramExit). Never returns.
[[noreturn]] void CreditsAndExit(Program& p);
// The final exit without credits or save (a fatal halt).
[[noreturn]] void FinalExit(Program& p, int status);

}  // namespace quelt

#pragma once
// The list browser: passes over the list, the per-line step and the end screen.
namespace quelt {

struct Program;

// Runs passes until the user leaves; leaves only through CreditsAndExit.
[[noreturn]] void RunBrowser(Program& p);

}  // namespace quelt

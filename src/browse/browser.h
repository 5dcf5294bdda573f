#pragma once
// The list browser: passes over the list, the preamble pages, the per-line step.
namespace quelt {

struct BrowserRecords;

// Runs passes until the user leaves; leaves only through CreditsAndExit.
[[noreturn]] void RunBrowser(BrowserRecords& records);
// One pass: the preamble (shown page by page the first time), then the entries up to the
// end screen. Returns when a new pass is to start (a restart, or Space at the end screen).
void RunPass(BrowserRecords& records);

}  // namespace quelt

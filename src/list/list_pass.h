#pragma once
// The start of every pass over the list, and the status line at its foot.
namespace quelt {

struct Program;

// Resets the counters, opens the list and finds its date; shows the "Can't find" screen and
// leaves the program when the list cannot be opened.
void OpenListForPass(Program& p);
void DrawStatusLine(Program& p);

}  // namespace quelt

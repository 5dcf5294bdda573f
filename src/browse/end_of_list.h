#pragma once
// The screen at the end of the entries, with the counts of the pass.
namespace quelt {

struct BrowseScope;

// Returns when the user asks for a new pass (Space, Enter or a click on "Spacebar");
// "!" opens the filter editor and draws the screen again; Escape leaves the program.
void EndOfListScreen(BrowseScope& p);

}  // namespace quelt

#pragma once
// The screen at the end of the entries, with the counts of the pass.
namespace quelt {

struct BrowserState;
struct CodeTables;
struct Console;
struct FilterSettings;
struct Geography;
struct Settings;

// How the entries ended: at the "  BBS TYPE" line, or at the end of a file cut before it.
enum class EntriesEnd { AtEndMarker, AtEndOfFile };

// Returns when the user asks for a new pass (Space, Enter or a click on "Spacebar");
// "!" opens the filter editor and draws the screen again; Escape leaves the program. A list
// that ended without its marker is said so on the screen.
void EndOfListScreen(Console& con, const Settings& settings, const CodeTables& tables,
                     Geography& geo, FilterSettings& filter, BrowserState& browser, EntriesEnd end);

}  // namespace quelt

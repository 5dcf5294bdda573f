#pragma once
// The command step under a shown entry: the bar on rows 23 and 24, the poll of keyboard and
// mouse, the typing of a jump or search text, and the commands.
#include <optional>

#include "browse/browser_state.h"
#include "platform/key_codes.h"

namespace quelt {

struct BrowserRecords;
struct Console;
struct Settings;

// Rows 23 and 24 (and the status line); leaves the cursor at row 24, column 1, in yellow
// on black.
void DrawCommandBar(Console& con, const Settings& settings, const BrowserState& browser);
// Waits for a command and carries it out; Escape leaves the program.
CommandOutcome WaitForCommand(BrowserRecords& records);

// The command a click on row 23 gives: the command whose click columns hold it, else the key
// of the label that begins with the character under the pointer (Escape for the "E"), else that
// character. Exposed for its table test.
Key BarClickCommand(const Console& con, const BrowserState& browser, int col);
// The typed text a click on row 24 gives (the "0" is the character with code 0); nothing
// outside the letter line.
std::optional<char> LetterLineClick(int col);

}  // namespace quelt

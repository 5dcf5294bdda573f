#pragma once
// The console, keyboard and mouse operations every screen uses.
#include <string>
#include <string_view>

#include "platform/screen_types.h"

namespace quelt {

struct Program;

// Keys. InKey takes one key without waiting, serving the global traps first: F1 leaves the
// program through CreditsAndExit, the four arrows are recorded in Program::arrow and never
// returned. ServeEvents is the cheap check that long loops call between steps.
std::string InKey(Program& p);
void ServeEvents(Program& p);
void FlushKeys(Program& p);
void AwaitInput(Program& p);  // nothing to do until the user acts
// The traps for a key taken straight from the keyboard; answers it unless it was trapped.
std::string ServeKeyTraps(Program& p, std::string key);

// Mouse.
int MouseDriverPresent(Program& p);
void ShowPointer(Program& p);
void HidePointer(Program& p);
void ReadPointer(Program& p);
bool ClickRead(const Program& p);  // the last ReadPointer found exactly left or right

// Time.
void Pause(Program& p, double seconds);
bool WaitKeyOrClick(Program& p);  // true for Escape

// Screen.
void Locate(Program& p, int row, int col);
void Color(Program& p, int fg, int bg);
void Color(Program& p, Colour colour);
void Print(Program& p, std::string_view text);
void PrintLine(Program& p, std::string_view text);
void PrintAt(Program& p, int row, int col, std::string_view text);  // Locate, then Print
void ClearToEndOfLine(Program& p);
void PrintCentred(Program& p, int row, int fg, std::string_view text);
void PrintQuip(Program& p);
std::string QuipText(const Program& p);  // what PrintQuip prints
void PrintBlankLines(Program& p, int n);
void ShowFreeSpace(Program& p);
// A message of the program's own on the bottom rows, in yellow on black: row 24 is cleared
// first, and row 25 too when the text runs on to it. ShowNotice then waits for a key.
void PrintNotice(Program& p, std::string_view text);
void ShowNotice(Program& p, std::string_view text);
// Steps back one cell (to column 80 of the row above from column 1), blanks it, stays there.
void RubOut(Program& p);
// The console's line input: prints the prompt and "? ", echoes the typed line (Backspace
// edits it) and ends the line on Enter. Answers the text typed.
std::string LineInput(Program& p, std::string_view prompt);

}  // namespace quelt

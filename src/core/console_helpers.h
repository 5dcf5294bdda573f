#pragma once
// The console, keyboard and mouse operations every screen uses.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/screen_types.h"

namespace quelt {

struct CoreScope;

// Keys. InKey takes one key without waiting, serving the global traps first: F1 leaves the
// program through CreditsAndExit, the four arrows are recorded in Program::arrow and never
// returned. ServeEvents is the cheap check that long loops call between steps.
std::string InKey(CoreScope& p);
void ServeEvents(CoreScope& p);
void FlushKeys(CoreScope& p);
// Nothing to do until the user acts, or until the screen's next timer (seconds from now).
void AwaitInput(CoreScope& p, double timer_seconds = Keyboard::kNoTimer);
// The traps for a key taken straight from the keyboard; answers it unless it was trapped.
std::string ServeKeyTraps(CoreScope& p, std::string key);

// Mouse.
int MouseDriverPresent(CoreScope& p);
void ShowPointer(CoreScope& p);
void HidePointer(CoreScope& p);
void ReadPointer(CoreScope& p);
bool ClickRead(const CoreScope& p);  // the last ReadPointer found exactly left or right

// Time.
void Pause(CoreScope& p, double seconds);
bool WaitKeyOrClick(CoreScope& p);  // true for Escape

// Screen.
void Locate(CoreScope& p, int row, int col);
void Color(CoreScope& p, Colour colour);
void Print(CoreScope& p, std::string_view text);
void PrintLine(CoreScope& p, std::string_view text);
void PrintAt(CoreScope& p, int row, int col, std::string_view text);  // Locate, then Print
void ClearToEndOfLine(CoreScope& p);
void PrintCentred(CoreScope& p, int row, Colour pen, std::string_view text);
void PrintQuip(CoreScope& p);
std::string QuipText(const CoreScope& p);  // what PrintQuip prints
void PrintBlankLines(CoreScope& p, int n);
// Row 25 from column 74: the bytes of text storage left free by what the program holds.
void ShowFreeSpace(CoreScope& p, std::size_t bytes_held);
// A message of the program's own on the bottom rows, in yellow on black: row 24 is cleared
// first, and row 25 too when the text runs on to it. ShowNotice then waits for a key.
void PrintNotice(CoreScope& p, std::string_view text);
void ShowNotice(CoreScope& p, std::string_view text);
// Steps back one cell (to column 80 of the row above from column 1), blanks it, stays there.
void RubOut(CoreScope& p);
// The console's line input: prints the prompt and "? ", echoes the typed line (Backspace
// edits it) and ends the line on Enter. Answers the text typed.
std::string LineInput(CoreScope& p, std::string_view prompt);

}  // namespace quelt

#pragma once
// The console, keyboard and mouse operations every screen uses.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/input_stream.h"  // keys and the mouse
#include "platform/screen_types.h"

namespace quelt {

struct CoreScope;

// Time.
void Pause(CoreScope& p, double seconds);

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

}  // namespace quelt

#pragma once
// The console, keyboard and mouse operations every screen uses.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/screen_types.h"

namespace quelt {

struct Console;
struct HouseStyle;
struct Settings;

// Time.
void Pause(Console& con, double seconds);

// Screen.
void Locate(Console& con, int row, int col);
void Color(Console& con, Colour colour);
void Print(Console& con, std::string_view text);
void PrintLine(Console& con, std::string_view text);
void PrintAt(Console& con, int row, int col, std::string_view text);  // Locate, then Print
void ClearToEndOfLine(Console& con);
void PrintCentred(Console& con, int row, Colour pen, std::string_view text);
// QuipText (core/house_style.h), where the style has the quips on.
void PrintQuip(Console& con, const Settings& settings, const HouseStyle& style);
void PrintBlankLines(Console& con, int n);
// Row 25 from column 74: the bytes of text storage left free by what the program holds.
void ShowFreeSpace(Console& con, std::size_t bytes_held);
// A message of the program's own on the bottom rows, in yellow on black: row 24 is cleared
// first, and row 25 too when the text runs on to it. ShowNotice then waits for a key.
void PrintNotice(Console& con, std::string_view text);
void ShowNotice(Console& con, std::string_view text);
// Steps back one cell (to column 80 of the row above from column 1), blanks it, stays there.
void RubOut(Console& con);

}  // namespace quelt

#pragma once
// How a DOS text colour is drawn in curses: the colour pair and attributes of a cell.
// Pure, so the mapping can be checked without a terminal.
#include "platform/screen_types.h"

namespace quelt {

enum class ColourDepth {
  kNone,     // no colours: bright is bold, a light grey background is reverse video
  kEight,    // 8 colours, 64 pairs, pair 0 fixed as light grey on black; bright is bold
  kSixteen,  // 16 foregrounds on 8 backgrounds
};

// Picks the depth from the terminal's COLORS and COLOR_PAIRS (0 when it has no colours).
ColourDepth DepthFor(int colours, int pairs);
// The NO_COLOR convention: a value that is set and not empty asks for no colours (kNone).
bool ColoursRefused(const char* no_color);

// The curses colour number of a DOS colour 0-15 (COLORS >= 16 for the bright half).
short CursesColour(int dos_colour);

struct CellStyle {
  short pair = 0;
  bool bold = false;
  bool reverse = false;
  bool blink = false;
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

CellStyle StyleFor(Colour colour, ColourDepth depth);

// The pairs a depth uses, 1..PairCount (kEight also pair 0), and the colours of one of them.
int PairCount(ColourDepth depth);
struct PairColours {
  short fg = 7;
  short bg = 0;
  friend bool operator==(const PairColours&, const PairColours&) = default;
};
PairColours ColoursOfPair(int pair, ColourDepth depth);

}  // namespace quelt

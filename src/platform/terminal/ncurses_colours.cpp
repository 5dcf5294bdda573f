#include "platform/terminal/ncurses_colours.h"

#include "platform/screen_types.h"

namespace quelt {
namespace {

// DOS orders its colours blue-green-red, curses red-green-blue.
constexpr short kDosToCurses[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Eight-colour pairs count down from light grey so that pair 0, which curses keeps as the
// default colours, is light grey on black.
int EightPair(int fg, int bg) { return bg * 8 + (7 - (fg & 7)); }

}  // namespace

ColourDepth DepthFor(int colours, int pairs) {
  if (colours >= 16 && pairs > 16 * 8) return ColourDepth::kSixteen;
  if (colours >= 8 && pairs >= 64) return ColourDepth::kEight;
  return ColourDepth::kNone;
}

bool ColoursRefused(const char* no_color) { return no_color != nullptr && *no_color != '\0'; }

short CursesColour(int dos_colour) {
  const short base = kDosToCurses[dos_colour & 7];
  return static_cast<short>(dos_colour >= 8 ? base + 8 : base);
}

CellStyle StyleFor(Colour colour, ColourDepth depth) {
  CellStyle style;
  style.blink = colour.blink;
  switch (depth) {
    case ColourDepth::kSixteen:
      style.pair = static_cast<short>(1 + colour.bg * 16 + colour.fg);
      break;
    case ColourDepth::kEight:
      style.pair = static_cast<short>(EightPair(colour.fg, colour.bg));
      style.bold = colour.fg >= 8;
      break;
    case ColourDepth::kNone:
      // Light grey is the background the screens mark a choice with (the chosen Skip
      // Inactive answer, the menu's highlight, the questionnaire's field); the darker ones
      // sit behind plain text and headings. Reversing them all would make the mark vanish.
      style.bold = colour.fg >= 8;
      style.reverse = colour.bg == 7;
      break;
  }
  return style;
}

int PairCount(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::kSixteen:
      return 16 * 8;
    case ColourDepth::kEight:
      return 63;
    case ColourDepth::kNone:
      return 0;
  }
  return 0;
}

PairColours ColoursOfPair(int pair, ColourDepth depth) {
  if (depth == ColourDepth::kSixteen) {
    const int index = pair - 1;
    return {CursesColour(index % 16), CursesColour(index / 16)};
  }
  return {CursesColour(7 - pair % 8), CursesColour(pair / 8)};
}

}  // namespace quelt

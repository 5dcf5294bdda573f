#pragma once
// The pens that more than one screen draws with; a pen only one screen uses stands beside it.
#include "platform/screen_types.h"

namespace quelt {

// The console's own colours, as the program finds the screen and leaves it.
inline constexpr Colour kConsolePen = Colour::Dos(7, 0);
// A screen of the program's own text, bright white on black.
inline constexpr Colour kTextPen = Colour::Dos(15, 0);

}  // namespace quelt

#pragma once
// Small value types shared by every screen: positions and colours on the 80 x 25 text screen.
#include <cstdint>

namespace quelt {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

// 1-based, as every screen of the program counts.
struct ScreenPos {
  int row = 1;
  int col = 1;
  friend bool operator==(ScreenPos, ScreenPos) = default;
};

// A text-mode attribute: foreground 0-15, background 0-7, blink.
struct Colour {
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool blink = false;

  // The DOS COLOR statement: a foreground of 16 or more is the colour 16 lower, blinking.
  static constexpr Colour Dos(int fg, int bg) {
    return Colour{static_cast<std::uint8_t>(fg & 15), static_cast<std::uint8_t>(bg & 7), fg >= 16};
  }
  friend bool operator==(Colour, Colour) = default;
};

}  // namespace quelt

#pragma once
// Keys in DOS codes: a key is a text of 0, 1 or 2 characters; an extended key is code 0
// followed by its PC scan code.
#include <string>
#include <string_view>

namespace quelt::key {

inline constexpr char kEscape = 27;
inline constexpr char kEnter = 13;
inline constexpr char kBackspace = 8;
inline constexpr char kTab = 9;

enum class Scan : unsigned char {
  AltU = 22,
  AltD = 32,
  AltL = 38,
  AltX = 45,
  AltB = 48,
  F1 = 59,
  F2 = 60,
  F3 = 61,
  F4 = 62,
  F5 = 63,
  F6 = 64,
  F7 = 65,
  F8 = 66,
  F9 = 67,
  F10 = 68,
  Home = 71,
  Up = 72,
  PgUp = 73,
  Left = 75,
  Right = 77,
  End = 79,
  Down = 80,
  PgDn = 81,
  Insert = 82,
  Delete = 83,
};

inline std::string Extended(Scan s) { return std::string{'\0', static_cast<char>(s)}; }
inline std::string Char(char c) { return std::string(1, c); }
inline bool IsExtended(std::string_view k, Scan s) {
  return k.size() == 2 && k[0] == '\0' &&
         static_cast<unsigned char>(k[1]) == static_cast<unsigned char>(s);
}

// Scan code of Alt plus a letter (Alt-A .. Alt-Z), 0 for anything else.
unsigned char AltLetterScan(char letter);

}  // namespace quelt::key

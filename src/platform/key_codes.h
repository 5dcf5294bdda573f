#pragma once
// Keys as values: a key is a character, or an extended key (a PC scan code), which DOS reads as
// code 0 followed by the scan code. DosText gives that DOS form where a key is kept as text.
#include <optional>
#include <string>

namespace quelt {
namespace key {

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

}  // namespace key

class Key {
 public:
  // Code 0 alone, which no keyboard gives: what an input event that is no key holds.
  constexpr Key() = default;
  static constexpr Key Of(char c) { return Key(false, static_cast<unsigned char>(c)); }
  static constexpr Key Extended(key::Scan scan) {
    return Key(true, static_cast<unsigned char>(scan));
  }

  constexpr bool IsExtended() const { return extended_; }
  // The character; code 0 for an extended key, as DOS reads it first.
  constexpr char Char() const { return extended_ ? '\0' : static_cast<char>(code_); }
  // The scan code of an extended key.
  constexpr key::Scan ScanCode() const { return static_cast<key::Scan>(code_); }
  friend constexpr bool operator==(Key, Key) = default;

 private:
  constexpr Key(bool extended, unsigned char code) : extended_(extended), code_(code) {}
  bool extended_ = false;
  unsigned char code_ = 0;
};

// The key as DOS text: its character, or code 0 and the scan code. For the places that keep
// keys as text (a typed line, what goes to the board); keys are compared as keys.
std::string DosText(Key k);

namespace key {
// Alt plus a letter (Alt-A .. Alt-Z); nothing for any other character.
std::optional<Key> AltLetter(char letter);
}  // namespace key

}  // namespace quelt

#include "platform/key_codes.h"

#include <cctype>

namespace quelt {

std::string DosText(Key k) {
  if (!k.IsExtended()) return std::string(1, k.Char());
  return std::string{'\0', static_cast<char>(k.ScanCode())};
}

namespace key {

std::optional<Key> AltLetter(char letter) {
  // PC scan codes of the letter keys, A to Z.
  static constexpr unsigned char kScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                              49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  const int c = std::toupper(static_cast<unsigned char>(letter));
  if (c < 'A' || c > 'Z') return std::nullopt;
  return Key::Extended(static_cast<Scan>(kScan[c - 'A']));
}

}  // namespace key
}  // namespace quelt

#include "platform/key_codes.h"

#include <cctype>

namespace quelt::key {

unsigned char AltLetterScan(char letter) {
  // PC scan codes of the letter keys, A to Z.
  static constexpr unsigned char kScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                              49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  const int c = std::toupper(static_cast<unsigned char>(letter));
  if (c < 'A' || c > 'Z') return 0;
  return kScan[c - 'A'];
}

}  // namespace quelt::key

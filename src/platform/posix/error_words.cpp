/*
 * Turns an errno value into strerror's text with its first letter lowered, to follow other words.
 */
#include "platform/posix/error_words.h"

#include <cctype>
#include <cstring>

namespace quelt {

std::string ErrorWords(int error_number) {
  std::string words = std::strerror(error_number);
  if (!words.empty())
    words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
  return words;
}

}  // namespace quelt

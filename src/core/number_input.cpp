/*
 * Reads one item at a time from the stream. ReadInteger consumes a token and its separator before
 * judging it, so a refused token is passed over and the next read starts behind it. ReadRestOfLine
 * takes what follows from there, unparsed.
 */
#include "core/number_input.h"

#include <cctype>

#include "core/dos_files.h"
#include "core/text_helpers.h"

namespace quelt {
namespace {

bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }

// An optional sign, then digits with at most one decimal point.
bool LooksNumeric(const std::string& token) {
  std::size_t i = token.empty() || (token[0] != '-' && token[0] != '+') ? 0 : 1;
  bool digits = false, point = false;
  for (; i < token.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(token[i]);
    if (std::isdigit(c))
      digits = true;
    else if (c == '.' && !point)
      point = true;
    else
      return false;
  }
  return digits;
}

}  // namespace

std::optional<std::int16_t> NumberInput::ReadInteger() {
  int c = in_.peek();
  // Commas are not skipped here: "5,,7" reads as 5, 0, 7, since an empty token counts as 0.
  while (c == ' ' || IsLineEnd(c)) {
    in_.get();
    c = in_.peek();
  }
  if (c == std::char_traits<char>::eof()) return std::nullopt;
  std::string token;
  while ((c = in_.get()) != std::char_traits<char>::eof() && c != ' ' && c != ',' && !IsLineEnd(c))
    token += static_cast<char>(c);
  if (c == ' ') {  // blanks, then perhaps the comma or line end they stand before
    while (in_.peek() == ' ') in_.get();
    if (in_.peek() == ',' || IsLineEnd(in_.peek())) c = in_.get();
  }
  // CR LF is one line end; an LF left behind would make ReadRestOfLine answer an empty line.
  if (c == '\r' && in_.peek() == '\n') in_.get();
  line_ended_ = IsLineEnd(c) || c == std::char_traits<char>::eof();
  if (!token.empty() && !LooksNumeric(token)) return std::nullopt;
  const double value = Val(token);
  // The coarse bound keeps the rounded value within a long; the exact limit applies afterwards:
  // 32767.4 passes as 32767, while 32767.5 rounds to 32768 and is refused.
  if (!(value > -40000.0 && value < 40000.0)) return std::nullopt;
  const long rounded = RoundEven(value);
  if (rounded < -32768 || rounded > 32767) return std::nullopt;
  return static_cast<std::int16_t>(rounded);
}

std::optional<std::string> NumberInput::ReadRestOfLine() {
  std::string line;
  line_ended_ = true;
  if (!ReadTextLine(in_, line)) return std::nullopt;
  return line;
}

}  // namespace quelt

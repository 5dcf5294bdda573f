#pragma once
// Numbers and texts read from a small file as BASIC's INPUT # reads them: each item ends at a
// blank, a comma or a line end, and line breaks carry no meaning between numbers.
#include <cstdint>
#include <istream>
#include <optional>
#include <string>

namespace quelt {

class NumberInput {
 public:
  explicit NumberInput(std::istream& in) : in_(in) {}

  // The next integer (a decimal number rounded to the nearest integer). Nothing at the end
  // of the file, for a token that is no number, or for one too large for 16 bits.
  std::optional<std::int16_t> ReadInteger();
  // The rest of the current line after the last number's separator, or the next line when
  // that number ended its line. Nothing at the end of the file.
  std::optional<std::string> ReadRestOfLine();

 private:
  std::istream& in_;
  bool line_ended_ = true;
};

}  // namespace quelt

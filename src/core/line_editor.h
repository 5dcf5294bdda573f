#pragma once
// One editor of a typed line: it echoes what it takes where the cursor stands, Backspace rubs
// the last character out, Enter ends the line; extended keys and arrows are ignored.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quelt {

struct Console;

struct LineRules {
  std::size_t max_length;
  bool (*takes)(char c);  // the characters that go into the line
  bool ends_screen_line;  // Enter also moves the cursor to the next row
};

// The console's line input: printable characters, 255 at most, the screen line ended on Enter.
extern const LineRules kConsoleLine;

std::string EditLine(Console& p, const LineRules& rules);
// The same, where Escape gives the line up: none then.
std::optional<std::string> EditLineOrEscape(Console& p, const LineRules& rules);
// Prints the prompt and "? ", then edits a console line. Answers the text typed.
std::string LineInput(Console& p, std::string_view prompt);

}  // namespace quelt

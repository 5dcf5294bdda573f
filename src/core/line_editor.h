#pragma once
// One editor of a typed line, fed one key at a time: it echoes what it takes, Backspace rubs
// the last character out, Enter ends the line; other keys it does not take are ignored.
// Escape is the screen's own business: a line may take it as a character, a screen may leave.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/key_codes.h"
#include "platform/screen_types.h"

namespace quelt {

struct Console;

// What Backspace does on a line with a place of its own that holds no character.
enum class EmptyBackspace {
  Nothing,
  BlanksTheCellBefore,  // in the line's pen, when that cell is on the row; the cursor to the start
};

struct LineRules {
  std::size_t max_length;
  bool (*takes)(char c);  // the characters that go into the line
  bool ends_screen_line;  // Enter also moves the cursor to the next row
  // An extended key (code 0 and its scan code) goes in as its two characters; else it is ignored.
  bool takes_extended_keys = false;
  // For a line with a place of its own:
  bool clears_row_first = false;  // a character typed at the start clears the row from there
  std::optional<Colour> pen{};    // the echo's colours; none: the current ones
  EmptyBackspace empty_backspace = EmptyBackspace::Nothing;
};

// The console's line input: printable characters, 255 at most, the screen line ended on Enter.
extern const LineRules kConsoleLine;

enum class LineStep { Editing, Ended };

class LineEditor {
 public:
  // A line typed where the cursor stands, which flows on to the next row as the console does.
  explicit LineEditor(const LineRules& rules);
  // A line with a place of its own on one row: the cell of its first character, and the text
  // it holds already, standing there. A character goes in while its cell is on the row.
  LineEditor(const LineRules& rules, ScreenPos start, std::string text = {});

  LineStep Take(Console& con, Key key);
  const std::string& text() const { return text_; }

 private:
  bool Takes(std::string_view key) const;
  void Echo(Console& con, std::string_view key);
  void Backspace(Console& con);
  void BlankCell(Console& con, int col);

  const LineRules* rules_;
  std::string text_;
  std::optional<ScreenPos> start_;  // none: the line follows the cursor
  int col_ = 0;                     // where the next character goes, on a line with a place
};

std::string EditLine(Console& con, const LineRules& rules);
// Prints the prompt and "? ", then edits a console line. Answers the text typed.
std::string LineInput(Console& con, std::string_view prompt);

}  // namespace quelt

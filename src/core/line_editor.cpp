/*
 * Builds a typed line in text_ and keeps the screen in step with it. Take handles Enter and
 * Backspace first, so neither reaches the rules; any other key must pass Takes before Echo stores
 * and prints it. Without start_ the echo goes wherever the cursor stands, while with it each write
 * is located by row and col_.
 */
#include "core/line_editor.h"

#include <algorithm>
#include <utility>

#include "core/console.h"
#include "core/console_helpers.h"
#include "core/input_stream.h"
#include "platform/key_codes.h"

namespace quelt {

const LineRules kConsoleLine{255, [](char c) { return static_cast<unsigned char>(c) >= ' '; },
                             true};

// Only the address of the rules is kept, so they must outlive the editor.
LineEditor::LineEditor(const LineRules& rules) : rules_(&rules) {}

// Text "abc" at column 10 puts col_ at 13. Nothing is printed here.
LineEditor::LineEditor(const LineRules& rules, ScreenPos start, std::string text)
    : rules_(&rules),
      text_(std::move(text)),
      start_(start),
      col_(start.col + static_cast<int>(text_.size())) {}

LineStep LineEditor::Take(Console& con, Key key) {
  if (key == Key::Of(key::kEnter)) {
    if (rules_->ends_screen_line) con.screen().NewLine();
    return LineStep::Ended;
  }
  if (key == Key::Of(key::kBackspace)) {
    Backspace(con);
    return LineStep::Editing;
  }
  // The line holds its keys as DOS text: an extended key as its two characters.
  const std::string text = DosText(key);
  if (Takes(text)) Echo(con, text);
  return LineStep::Editing;
}

// A key goes in whole or not at all: with a limit of 255 and 254 held, an extended key's two
// characters are refused.
bool LineEditor::Takes(std::string_view key) const {
  if (key.empty() || text_.size() + key.size() > rules_->max_length) return false;
  if (key.size() > 1 && !rules_->takes_extended_keys) return false;
  if (start_ && col_ > kScreenCols) return false;
  return std::ranges::all_of(key, rules_->takes);
}

// A line with a place echoes at its own column, which the cursor after the write moves on.
void LineEditor::Echo(Console& con, std::string_view key) {
  text_ += key;
  if (!start_) {
    Print(con, key);
    return;
  }
  if (rules_->pen) Color(con, *rules_->pen);
  // This holds again once the line has been rubbed out to nothing, so the next character clears
  // the row anew.
  if (rules_->clears_row_first && col_ == start_->col) {
    Locate(con, start_->row, col_);
    ClearToEndOfLine(con);
  }
  Locate(con, start_->row, col_);
  Print(con, key);
  col_ = con.screen().CursorCol();
}

void LineEditor::Backspace(Console& con) {
  if (!start_) {
    if (text_.empty()) return;
    text_.pop_back();
    RubOut(con);
  } else if (!text_.empty()) {
    // The last character stands one cell before col_. Printing the blank moves the cursor on,
    // hence the second Locate.
    BlankCell(con, col_ - 1);
    --col_;
    Locate(con, start_->row, col_);
    text_.pop_back();
  } else if (rules_->empty_backspace == EmptyBackspace::BlanksTheCellBefore &&
             start_->col - 1 <= kScreenCols) {
    BlankCell(con, start_->col - 1);
    Locate(con, start_->row, start_->col);
  }
}

void LineEditor::BlankCell(Console& con, int col) {
  if (rules_->pen) Color(con, *rules_->pen);
  Locate(con, start_->row, col);
  Print(con, " ");
}

std::string EditLine(Console& con, const LineRules& rules) {
  LineEditor line(rules);
  for (;;)
    if (line.Take(con, WaitKey(con)) == LineStep::Ended) return line.text();
}

std::string LineInput(Console& con, std::string_view prompt) {
  Print(con, std::string(prompt) + "? ");
  return EditLine(con, kConsoleLine);
}

}  // namespace quelt

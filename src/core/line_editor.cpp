/*
 * Turns keys into an edited line, kept on the screen and in memory together. Take sorts each key:
 * Enter ends the line, Backspace rubs out, and the rest must pass Takes before Echo stores and
 * prints it. Without start_ the line follows the cursor; with it, col_ marks the next cell, and
 * each write locates its cell first. Edit feeds WaitKey's keys to Take until the line ends.
 */
#include "core/line_editor.h"

#include <algorithm>
#include <utility>

#include "core/console.h"
#include "core/console_helpers.h"
#include "platform/key_codes.h"

namespace quelt {

// The cast lets characters from 128 up pass, which a signed char would make negative and refuse.
const LineRules kConsoleLine{255, [](char c) { return static_cast<unsigned char>(c) >= ' '; },
                             true};

// Only a pointer to the rules is kept, so they must outlive the editor.
LineEditor::LineEditor(const LineRules& rules) : rules_(&rules) {}

LineEditor::LineEditor(const LineRules& rules, ScreenPos start, std::string text)
    : rules_(&rules),
      text_(std::move(text)),
      start_(start),
      col_(start.col + static_cast<int>(text_.size())) {}

LineStep LineEditor::Take(Console& p, Key key) {
  if (key == Key::Of(key::kEnter)) {
    if (rules_->ends_screen_line) p.screen().NewLine();
    return LineStep::Ended;
  }
  if (key == Key::Of(key::kBackspace)) {
    Backspace(p);
    return LineStep::Editing;
  }
  // The line holds its keys as DOS text: an extended key as its two characters.
  const std::string text = DosText(key);
  if (Takes(text)) Echo(p, text);
  return LineStep::Editing;
}

bool LineEditor::Takes(std::string_view key) const {
  if (key.empty() || text_.size() + key.size() > rules_->max_length) return false;
  if (key.size() > 1 && !rules_->takes_extended_keys) return false;
  if (start_ && col_ > kScreenCols) return false;
  // Both characters of an extended key must pass, so rules that take such keys need a `takes` that
  // accepts code 0.
  return std::ranges::all_of(key, rules_->takes);
}

// A line with a place echoes at its own column, which the cursor after the write moves on.
void LineEditor::Echo(Console& p, std::string_view key) {
  text_ += key;
  if (!start_) {
    Print(p, key);
    return;
  }
  if (rules_->pen) Color(p, *rules_->pen);
  // Also true once Backspace has emptied the line, so the next first character clears the row
  // again.
  if (rules_->clears_row_first && col_ == start_->col) {
    Locate(p, start_->row, col_);
    ClearToEndOfLine(p);
  }
  Locate(p, start_->row, col_);
  Print(p, key);
  col_ = p.screen().CursorCol();
}

void LineEditor::Backspace(Console& p) {
  if (!start_) {
    if (text_.empty()) return;
    text_.pop_back();
    RubOut(p);
  } else if (!text_.empty()) {
    // With col_ at 13 this blanks cell 12; the write moves the cursor, so it is located again.
    BlankCell(p, col_ - 1);
    --col_;
    Locate(p, start_->row, col_);
    text_.pop_back();
  } else if (rules_->empty_backspace == EmptyBackspace::BlanksTheCellBefore &&
             start_->col - 1 <= kScreenCols) {
    BlankCell(p, start_->col - 1);
    Locate(p, start_->row, start_->col);
  }
}

void LineEditor::BlankCell(Console& p, int col) {
  if (rules_->pen) Color(p, *rules_->pen);
  Locate(p, start_->row, col);
  Print(p, " ");
}

namespace {

std::optional<std::string> Edit(Console& p, const LineRules& rules, bool escape_gives_up) {
  LineEditor line(rules);
  for (;;) {
    const Key key = WaitKey(p);
    if (escape_gives_up && key == Key::Of(key::kEscape)) return std::nullopt;
    if (line.Take(p, key) == LineStep::Ended) return line.text();
  }
}

}  // namespace

// Without escape_gives_up, Edit returns only on Enter and with a text, so there is a value to
// dereference.
std::string EditLine(Console& p, const LineRules& rules) { return *Edit(p, rules, false); }

std::optional<std::string> EditLineOrEscape(Console& p, const LineRules& rules) {
  return Edit(p, rules, true);
}

std::string LineInput(Console& p, std::string_view prompt) {
  Print(p, std::string(prompt) + "? ");
  return EditLine(p, kConsoleLine);
}

}  // namespace quelt

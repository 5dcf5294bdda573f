#include "browse/end_of_list.h"

#include <string>
#include <string_view>

#include "browse/browse_scope.h"
#include "core/console_helpers.h"
#include "core/pens.h"
#include "core/program_exit.h"
#include "core/text_helpers.h"
#include "filter/filter_editor.h"
#include "platform/key_codes.h"

namespace quelt {
namespace {

struct PromptPiece {
  std::string_view text;
  bool is_key;
};

constexpr PromptPiece kPrompt[] = {
    {"Press ", false},
    {"!", true},
    {" to change filter, ", false},
    {"Spacebar", true},
    {" to restart, ", false},
    {"ESC", true},
    {" to quit", false},
};

struct PromptTarget {
  int first, last;
  char key;
};

constexpr PromptTarget kTargets[] = {{7, 7, '!'}, {27, 34, ' '}, {48, 50, key::kEscape}};

enum class Choice { Restart, EditFilter };

constexpr Colour kPromptPen = Colour::Dos(4, 7);
constexpr Colour kPromptKeyPen = Colour::Dos(0, 7);
constexpr Colour kMouseHintPen = Colour::Dos(3, 0);

// Answers the prompt row.
int DrawEndScreen(BrowseScope& p) {
  HidePointer(p);
  Color(p, kTextPen);
  p.screen().Cls();
  Print(p, "End of List reached");
  PrintBlankLines(p, 2);
  PrintLine(p, "There were" + NumberWithSign(p.browser.numbers_read) +
                   " modem numbers read, of which" + NumberWithSign(p.browser.numbers_passed) +
                   " passed the filter.");
  PrintBlankLines(p, 3);
  const int prompt_row = p.screen().CursorRow();
  for (const PromptPiece& piece : kPrompt) {
    Color(p, piece.is_key ? kPromptKeyPen : kPromptPen);
    Print(p, piece.text);
  }
  p.screen().NewLine();
  Color(p, kMouseHintPen);
  p.screen().NewLine();
  PrintLine(p, "        (use mouse to point/clink above)");
  ShowPointer(p);
  return prompt_row;
}

std::string ClickedKey(BrowseScope& p, int prompt_row) {
  if (!p.mouse.visible) return {};
  ReadPointer(p);
  if (!ClickRead(p) || p.mouse.row != prompt_row) return {};
  for (const PromptTarget& t : kTargets)
    if (p.mouse.col >= t.first && p.mouse.col <= t.last) return key::Char(t.key);
  return {};
}

Choice AwaitChoice(BrowseScope& p, int prompt_row) {
  for (;;) {
    p.browser.search_mode = SearchMode::None;
    std::string key = Upper(InKey(p));
    if (std::string clicked = ClickedKey(p, prompt_row); !clicked.empty()) key = clicked;
    if (key == key::Char(key::kEscape)) CreditsAndExit(p);
    if (key == " " || key == key::Char(key::kEnter)) return Choice::Restart;
    if (key == "!") return Choice::EditFilter;
    AwaitInput(p);
  }
}

}  // namespace

void EndOfListScreen(BrowseScope& p) {
  while (AwaitChoice(p, DrawEndScreen(p)) == Choice::EditFilter) FilterEditor(p);
}

}  // namespace quelt

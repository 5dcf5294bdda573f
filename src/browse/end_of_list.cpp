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

// The prompt's row: below the title, the two counts and the blank lines between them.
constexpr int kPromptRow = 7;
constexpr ClickArea kPromptAreas[] = {
    {kPromptRow, 7, 7, '!'}, {kPromptRow, 27, 34, ' '}, {kPromptRow, 48, 50, key::kEscape}};

enum class Choice { Restart, EditFilter };

constexpr Colour kPromptPen = Colour::Dos(4, 7);
constexpr Colour kPromptKeyPen = Colour::Dos(0, 7);
constexpr Colour kMouseHintPen = Colour::Dos(3, 0);

// On row 5, the middle one of the empty rows between the counts and the prompt, so that
// nothing else moves.
constexpr std::string_view kNoMarkerText =
    "The list ends without its \"  BBS TYPE\" line: it may have been cut short.";
constexpr Colour kNoMarkerPen = Colour::Dos(14, 0);

void DrawEndScreen(BrowseScope& p, EntriesEnd end) {
  const HiddenPointer hidden(p, PointerAfter::Shown);
  Color(p, kTextPen);
  p.screen().Cls();
  Print(p, "End of List reached");
  PrintBlankLines(p, 2);
  PrintLine(p, "There were" + NumberWithSign(p.browser.numbers_read) +
                   " modem numbers read, of which" + NumberWithSign(p.browser.numbers_passed) +
                   " passed the filter.");
  p.screen().NewLine();
  if (end == EntriesEnd::AtEndOfFile) {
    Color(p, kNoMarkerPen);
    Print(p, kNoMarkerText);
  }
  PrintBlankLines(p, 2);
  for (const PromptPiece& piece : kPrompt) {
    Color(p, piece.is_key ? kPromptKeyPen : kPromptPen);
    Print(p, piece.text);
  }
  p.screen().NewLine();
  Color(p, kMouseHintPen);
  p.screen().NewLine();
  PrintLine(p, "        (use mouse to point/clink above)");
}

Choice AwaitChoice(BrowseScope& p) {
  p.browser.search_mode = SearchMode::None;
  for (;;) {
    const InputEvent event = WaitEvent(p, kPromptAreas);
    const std::string key = event.IsKey() ? Upper(event.key) : std::string{};
    if (key == key::Char(key::kEscape)) CreditsAndExit(p);
    if (key == " " || key == key::Char(key::kEnter)) return Choice::Restart;
    if (key == "!") return Choice::EditFilter;
  }
}

}  // namespace

void EndOfListScreen(BrowseScope& p, EntriesEnd end) {
  for (;;) {
    DrawEndScreen(p, end);
    if (AwaitChoice(p) == Choice::Restart) return;
    FilterEditor(p, p.filter, p.geo, p.settings, p.tables);
  }
}

}  // namespace quelt

/*
 * Draws the counts of a finished pass above a prompt, then turns a key or click into a new pass,
 * the filter editor or the end of the program. The prompt's pieces and its click areas describe
 * the same row separately, so a change of wording has to be made in both. Only a restart returns
 * to the caller.
 */
#include "browse/end_of_list.h"

#include <string>
#include <string_view>

#include "browse/browser_state.h"
#include "core/console.h"
#include "core/console_helpers.h"
#include "core/input_event.h"
#include "core/input_stream.h"
#include "core/pens.h"
#include "core/program_exit.h"
#include "core/text_helpers.h"
#include "filter/filter_editor.h"
#include "platform/key_codes.h"
#include "platform/screen_types.h"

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
// The columns follow from the lengths in kPrompt: "Press " fills 1 to 6, so "!" is at 7; the next
// 19 characters end at 26, so "Spacebar" covers 27 to 34; 13 more put "ESC" at 48 to 50.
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

void DrawEndScreen(Console& con, const BrowserState& browser, EntriesEnd end) {
  const HiddenPointer hidden(con, PointerAfter::Shown);
  Color(con, kTextPen);
  con.screen().Cls();
  Print(con, "End of List reached");
  PrintBlankLines(con, 2);
  PrintLine(con, "There were" + NumberWithSign(browser.numbers_read) +
                     " modem numbers read, of which" + NumberWithSign(browser.numbers_passed) +
                     " passed the filter.");
  con.screen().NewLine();
  if (end == EntriesEnd::AtEndOfFile) {
    Color(con, kNoMarkerPen);
    // Printed without a line end, so the cursor stays on this row and the prompt lands on
    // kPromptRow with or without the message.
    Print(con, kNoMarkerText);
  }
  PrintBlankLines(con, 2);
  for (const PromptPiece& piece : kPrompt) {
    Color(con, piece.is_key ? kPromptKeyPen : kPromptPen);
    Print(con, piece.text);
  }
  con.screen().NewLine();
  Color(con, kMouseHintPen);
  con.screen().NewLine();
  PrintLine(con, "        (use mouse to point/clink above)");
}

Choice AwaitChoice(Console& con, BrowserState& browser) {
  // A jump or search that ran off the end must not carry on into the next pass; its text is kept.
  browser.search.Stop();
  for (;;) {
    // A click in an area arrives as that area's key, so the tests below serve both; other events
    // just wait again.
    const InputEvent event = WaitEvent(con, kPromptAreas);
    if (event.IsKey(Key::Of(key::kEscape))) CreditsAndExit(con);
    if (event.IsKey(Key::Of(' ')) || event.IsKey(Key::Of(key::kEnter))) return Choice::Restart;
    if (event.IsKey(Key::Of('!'))) return Choice::EditFilter;
  }
}

}  // namespace

void EndOfListScreen(Console& con, const Settings& settings, const CodeTables& tables,
                     Geography& geo, FilterSettings& filter, BrowserState& browser,
                     EntriesEnd end) {
  for (;;) {
    DrawEndScreen(con, browser, end);
    if (AwaitChoice(con, browser) == Choice::Restart) return;
    // The redrawn page still has the counts of the finished pass; a changed filter needs a restart
    // to show its effect.
    FilterEditor(con, filter, geo, settings, tables, browser.style);
  }
}

}  // namespace quelt

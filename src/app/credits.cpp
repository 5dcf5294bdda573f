/*
 * Draws the credits on the way out, then writes the user's filter back. The console's
 * show_credits_and_save hook leads here through Program; RunProgram calls SaveFilterAtExit
 * directly when a signal ends the run. A failed save marks the run failed and leaves its message
 * in farewell, to be printed once the terminal is given back.
 */
#include "app/credits.h"

#include <string>

#include "app/program.h"
#include "core/console_helpers.h"
#include "core/pens.h"
#include "filter/filter_file.h"

namespace quelt {
namespace {

constexpr unsigned char kFullBlock = 219;
constexpr int kBandRows = 10;
constexpr int kCreditsCol = 10;
constexpr Colour kBandPen = Colour::Dos(5, 5);
constexpr Colour kCreditsPen = Colour::Dos(15, 5);  // the lines on the band

struct CreditsLine {
  int row;
  const char* text;
};

constexpr CreditsLine kCredits[] = {
    {2, "quelt, a reader for the published list of bulletin board systems"},
    {3, "Reader version "},
    {6, "Pages, filters, tags and dials the boards; exports dialing directories"},
    {8, "Also builds a list from mail-merge records (/i), runs the sysop"},
    {9, "questionnaire (/q), and shows its help with:  quelt /?"},
};

void DrawCredits(Program& p) {
  Color(p.console, kTextPen);
  p.console.screen().Cls();
  Color(p.console, kBandPen);
  const std::string band(kScreenCols, static_cast<char>(kFullBlock));
  for (int row = 1; row <= kBandRows; ++row) {
    Locate(p.console, row, 1);
    Print(p.console, band);
  }
  Color(p.console, kCreditsPen);
  for (const CreditsLine& line : kCredits) {
    Locate(p.console, line.row, kCreditsCol);
    Print(p.console, line.text);
    // Row 3 is the version line of kCredits: the version and the quip go on where its text ended,
    // so moving that entry means changing this test.
    if (line.row == 3) {
      Print(p.console, p.settings.version_text);
      PrintQuip(p.console, p.settings, p.browser.style);
    }
  }
}

// Escape on the credits draws them again; any other key or a click goes on.
void ShowCreditsUntilDismissed(Program& p) {
  for (;;) {
    {
      // The pointer stays hidden while drawing and pausing, and comes back as this scope ends,
      // before a click is waited for.
      const HiddenPointer hidden(p.console, PointerAfter::Shown);
      DrawCredits(p);
      Pause(p.console, 0.5);
    }
    if (p.settings.switch_seen || !WaitKeyOrClick(p.console)) return;
  }
}

}  // namespace

void ShowCreditsAndSave(Program& p) {
  ShowCreditsUntilDismissed(p);
  HidePointer(p.console);
  p.SaveFilterAtExit();
}

void Program::SaveFilterAtExit() {
  // Help and a refused list name end the run before LoadFilesAndTables; saving then would put an
  // unread filter over the user's file.
  if (!filter_loaded) return;
  const std::string failure = SaveFilter(filter, geo, settings);
  if (failure.empty()) return;
  console.run_failed = true;
  farewell = settings.reserved_names[kFilterFile] + " could not be saved: " + failure +
             "; the filter you set is lost";
}

}  // namespace quelt

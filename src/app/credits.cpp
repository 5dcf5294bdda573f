/*
 * Draws the closing credits on a coloured band, waits for the user, and then writes the filter
 * back. The console's way out calls ShowCreditsAndSave through a hook that Program sets, while
 * RunProgram calls SaveFilterAtExit directly when a signal ends the run. A failed save throws
 * nothing here: it marks the run as failed and leaves a farewell to be printed later.
 */
#include "app/credits.h"

#include <optional>
#include <string>

#include "app/program.h"
#include "core/console_helpers.h"
#include "core/input_stream.h"
#include "core/pens.h"
#include "core/settings.h"
#include "filter/filter_file.h"
#include "platform/posix/failure.h"
#include "platform/screen_types.h"

namespace quelt {
namespace {

constexpr unsigned char kFullBlock = 219;
// Must reach past the last row in kCredits, now 9, or text would fall off the band.
constexpr int kBandRows = 10;
constexpr int kCreditsCol = 10;
constexpr Colour kBandPen = Colour::Dos(5, 5);
constexpr Colour kCreditsPen = Colour::Dos(15, 5);  // the lines on the band

struct CreditsLine {
  int row;
  const char* text;
};

// DrawCredits knows the version line by its row, 3, so moving that line means changing the test
// there too.
constexpr CreditsLine kCredits[] = {
    {2, "quelt, a reader for the published list of bulletin board systems"},
    {3, "Reader version "},
    {6, "Pages, filters, tags and dials the boards; exports dialing directories"},
    {8, "Also builds a list from mail-merge records (/i), runs the sysop"},
    {9, "questionnaire (/q), and shows its help with:  quelt /?"},
};

void DrawCredits(Program& program) {
  Color(program.console, kTextPen);
  program.console.screen().Cls();
  Color(program.console, kBandPen);
  const std::string band(kScreenCols, static_cast<char>(kFullBlock));
  for (int row = 1; row <= kBandRows; ++row) {
    Locate(program.console, row, 1);
    Print(program.console, band);
  }
  Color(program.console, kCreditsPen);
  for (const CreditsLine& line : kCredits) {
    Locate(program.console, line.row, kCreditsCol);
    Print(program.console, line.text);
    if (line.row == 3) {
      Print(program.console, program.settings.version_text);
      PrintQuip(program.console, program.settings, program.browser.style);
    }
  }
}

// Escape on the credits draws them again; any other key or a click goes on.
void ShowCreditsUntilDismissed(Program& program) {
  for (;;) {
    {
      // The inner block ends before the wait, so the pointer is back by the time a click can
      // dismiss the credits.
      const HiddenPointer hidden(program.console, PointerAfter::Shown);
      DrawCredits(program);
      Pause(program.console, 0.5);
    }
    // A run with a switch leaves at once without waiting for a key, which keeps scripted runs from
    // hanging here.
    if (program.settings.switch_seen || !WaitKeyOrClick(program.console)) return;
  }
}

}  // namespace

void ShowCreditsAndSave(Program& program) {
  ShowCreditsUntilDismissed(program);
  HidePointer(program.console);
  program.SaveFilterAtExit();
}

void Program::SaveFilterAtExit() {
  // Runs that end before the filter is read, such as help or a refused list name, must not
  // overwrite the user's file with defaults.
  if (!filter_loaded) return;
  const std::optional<Failure> failure = SaveFilter(filter, geo, settings);
  if (!failure) return;
  console.run_failed = true;
  farewell =
      failure->what + " could not be saved: " + failure->Words() + "; the filter you set is lost";
}

}  // namespace quelt

/*
 * Takes the tagged boards from the tag file to a dialing directory, either through a DOS converter
 * started by a batch file or through quelt's own writers. ExportTagged closes the tag file, makes
 * fondir's input when that converter is used, and shows the menu. The choice then leads to
 * ExportNative or to a screen that offers to run the batch just written. Each step can end the
 * export early, and the later ones rely on the files the earlier ones left.
 */
#include "export/export_tagged.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "core/console.h"
#include "core/console_helpers.h"
#include "core/dos_files.h"
#include "core/house_style.h"
#include "core/input_event.h"
#include "core/input_stream.h"
#include "core/pens.h"
#include "core/program_exit.h"
#include "core/settings.h"
#include "export/batch_runner.h"
#include "export/fondir_input.h"
#include "export/native_export.h"
#include "export/tag_file.h"
#include "export/tags.h"
#include "platform/children.h"
#include "platform/key_codes.h"
#include "platform/posix/safe_file.h"
#include "platform/screen_types.h"

namespace quelt {
namespace {

// One menu item: the text shown and what it puts on the batch line, or the directory quelt
// writes for it.
struct MenuItem {
  std::string_view shown;
  std::string_view target;
  std::optional<NativeFormat> native = std::nullopt;
};

// Items quelt writes itself have an empty target and must stay behind the converter's, because
// UpWrapRow counts the converter items and takes them to be the first rows.
constexpr MenuItem kCvtfonTargets[] = {
    {"Telix", "quelt.dir=Telix"},         {"Qmodem", "quelt.dir=Qmodem"},
    {"Boyan", "quelt.dir=Boyan"},         {"GT Power 14.00", "quelt.dir=GT"},
    {"Procomm", "quelt.dir=Procomm"},     {"Procomm Plus", "quelt.dir=Procomm Plus"},
    {"PC-Talk III", "quelt.dir=PC-Talk"}, {"K9X", "quelt.dir=K9X"},
    {"PibTerm", "quelt.dir=PibTerm"},     {"SyncTERM", "", NativeFormat::SyncTerm},
    {"Qodem", "", NativeFormat::Qodem},   {"CSV", "", NativeFormat::Csv},
};

constexpr MenuItem kFondirTargets[] = {
    {"B - Boyan", "B"},      {"R - Rcomm", "R"},      {"P - Procomm", "P"},
    {"K - K9-express", "K"}, {"+ - Procomm+1", "+"},  {"O - MirrOr", "O"},
    {"2 - Procomm+2", "2"},  {"A - PcAnywhere", "A"}, {"Q - Qmodem", "Q"},
    {"Y - CarboncopY", "Y"}, {"G - Gt Power", "G"},   {"D - ADial", "D"},
    {"T - Telix", "T"},      {"F - F-Commo", "F"},    {"I - PIbterm", "I"},
    {"U - Unicom", "U"},     {"M - TeleMate", "M"},   {"L - ULtiterm", "L"},
    {"C - PC-talk4", "C"},   {"E - Pilot", "E"},
};

// The batch file is for DOS, so its lines end in CR LF whatever system quelt runs on.
constexpr std::string_view kLineEnd = "\r\n";
constexpr Colour kMenuPen = Colour::Dos(11, 0);
constexpr Colour kHighlightPen = Colour::Dos(1, 7);
constexpr int kItemCol = 10;
constexpr int kMenuTop = 5;
// A click on the start of row 2 is the menu's Escape.
constexpr ClickArea kMenuAreas[] = {{kMenuTop - 3, 1, 16, key::kEscape}};

// The spans point at constant tables that last for the whole run, so a Menu can hold one without
// owning it.
std::span<const MenuItem> Targets(Converter c) {
  if (c == Converter::Cvtfon) return kCvtfonTargets;
  return kFondirTargets;
}

std::string ConverterName(Converter c) { return c == Converter::Cvtfon ? "cvtfon" : "fondir"; }

struct Menu {
  std::span<const MenuItem> items;
  int top = kMenuTop;
  int row = kMenuTop;
  // The row of the last item, itself included: cvtfon's 12 items from row 5 end on row 16.
  int Bottom() const { return top + static_cast<int>(items.size()) - 1; }
  // Up from the first item lands on the last converter type, as it always has; the
  // directories quelt writes itself follow it and are reached downwards.
  int UpWrapRow() const {
    // For cvtfon 9 of the 12 items are converter types, so up from row 5 lands on row 13. Fondir's
    // 20 items are all converter types, and there the result equals Bottom(), row 24.
    const auto converters =
        std::count_if(items.begin(), items.end(), [](const MenuItem& i) { return !i.native; });
    return top + static_cast<int>(converters) - 1;
  }
};

void DrawItem(Console& con, const Menu& menu, int row) {
  if (row < menu.top || row > menu.Bottom()) return;
  PrintAt(con, row, kItemCol, menu.items[static_cast<std::size_t>(row - menu.top)].shown);
}

void DrawItemIn(Console& con, const Menu& menu, int row, Colour pen) {
  Color(con, pen);
  DrawItem(con, menu, row);
}

void MoveHighlight(Console& con, Menu& menu, Arrow arrow) {
  const HiddenPointer hidden(con);
  // The old row is drawn again in the plain pen before the row changes; otherwise two items would
  // stay highlighted. An arrow with no vertical part just redraws the same row.
  DrawItemIn(con, menu, menu.row, kMenuPen);
  if (arrow.dy < 0 && --menu.row < menu.top) menu.row = menu.UpWrapRow();
  if (arrow.dy > 0 && ++menu.row > menu.Bottom()) menu.row = menu.top;
  DrawItemIn(con, menu, menu.row, kHighlightPen);
}

// Only for items with a target: ChooseDirectoryType returns a native item before it gets here.
// Telix makes "quelt.dir=Telix" the end of the cvtfon line, or "/o:T" the end of the fondir line.
std::string BatchText(const Settings& settings, Converter c, const MenuItem& item) {
  const auto& names = settings.reserved_names;
  if (c == Converter::Cvtfon)
    return "cvtfon " + names[kTagFile] + "=Comma " + std::string(item.target) +
           std::string(kLineEnd);
  // Fondir gets a second line that erases its input file once it has run, since that file is made
  // anew for each export. Cvtfon reads the tag file itself, so nothing is erased there.
  return "fondir " + names[kFondirInputFile] + " /o:" + std::string(item.target) +
         std::string(kLineEnd) + "erase " + names[kFondirInputFile] + std::string(kLineEnd);
}

void DrawMenuScreen(Console& con, const Settings& settings, Converter c, const Menu& menu) {
  Color(con, kMenuPen);
  con.screen().Cls();
  PrintLine(con, "Preparing to run " + ConverterName(c) + ".exe !");
  PrintLine(con, "Just be sure you have a copy on same subdir!");
  Print(con, "Using arrow keys on numeric key pad, select type of phone dir you want");
  Print(con, settings.reserved_names[kTagFile] + " converted to, then hit Enter.");
  PrintLine(con, "  Hit Esc to quit.");
  // All the items are drawn in the plain pen; the caller highlights the current one afterwards.
  for (int row = menu.top; row <= menu.Bottom(); ++row) DrawItem(con, menu, row);
}

// Enter or the left button (true), Escape or the right button (false).
bool AskToRun(Console& con) {
  // Other keys and events are passed over, so the question stays until it is answered. A click
  // with any button but the left one counts as a no.
  for (;;) {
    const InputEvent event = WaitEvent(con);
    if (event.IsKey(Key::Of(key::kEscape))) return false;
    if (event.IsKey(Key::Of(key::kEnter))) return true;
    if (event.IsClick()) return event.click.button == MouseButton::Left;
  }
}

// A batch file that cannot be written is said on the bottom rows, not passed over.
bool WriteBatch(Console& con, const std::filesystem::path& batch, std::string_view text) {
  if (ReplaceFileSafely(batch, text)) return true;
  ShowNotice(con, "Can't write " + batch.filename().string() + ": disk full or write-protected?");
  return false;
}

void DrawConverterQuestion(Console& con, Converter converter) {
  const HiddenPointer hidden(con, PointerAfter::Shown);
  Color(con, kTextPen);
  con.screen().Cls();
  Print(con, "Hit Enter or Left Mouse Button to Shell to Op System");
  Print(con, " and run " + ConverterName(converter) + " now.");
  PrintLine(con, "Hit Esc or Right Mouse Button to Skip.");
}

// Called while the screen is suspended, which is why the prompt goes out through WriteConsole and
// not through the Print functions. The caller waits for the key.
void RunConverter(Console& con, const Settings& settings, const HouseStyle& style) {
  const HiddenPointer hidden(con, PointerAfter::Shown);
  RunBatchFile(con, settings, settings.reserved_names[kBatchFile]);
  con.platform.Programs().WriteConsole(std::string(kLineEnd) + "Hit Enter to Return" +
                                       QuipText(settings, style) + std::string(kLineEnd));
}

}  // namespace

MenuChoice ChooseDirectoryType(Console& con, const Settings& settings, Converter converter) {
  const std::filesystem::path batch = FindFile(settings, settings.reserved_names[kBatchFile]);
  Menu menu{Targets(converter)};
  {
    const HiddenPointer hidden(con, PointerAfter::Shown);
    // The batch is emptied before the menu shows, so leaving with Escape or picking a native
    // directory does not leave an earlier export's commands in it. It also tells of an unwritable
    // file before the user has chosen anything.
    if (!WriteBatch(con, batch, "")) return {};
    DrawMenuScreen(con, settings, converter, menu);
  }
  DrawItemIn(con, menu, menu.row, kHighlightPen);
  for (;;) {
    const InputEvent event = WaitEvent(con, kMenuAreas);
    if (event.IsKey(Key::Of(key::kEnter))) {
      const MenuItem& item = menu.items[static_cast<std::size_t>(menu.row - menu.top)];
      if (item.native) return {true, item.native};
      // A batch that could not be written counts as no choice, so ExportTagged leaves without
      // offering to run it.
      return {WriteBatch(con, batch, BatchText(settings, converter, item)), std::nullopt};
    }
    if (event.IsKey(Key::Of(key::kEscape))) return {};
    if (event.IsArrow()) MoveHighlight(con, menu, event.arrow);
  }
}

void RunConverterScreen(Console& con, const Settings& settings, const HouseStyle& style,
                        Converter converter) {
  DrawConverterQuestion(con, converter);
  // Keys typed ahead are dropped, or an Enter left over from the menu could start the converter
  // before the question is read.
  FlushKeys(con);
  if (!AskToRun(con)) return;
  bool leave = false;
  {
    // The block ends the suspension before CreditsAndExit can run, so the credits come on quelt's
    // own screen; leave carries the answer out of it.
    SuspendedScreen suspended(con.platform.Programs());
    RunConverter(con, settings, style);
    leave = WaitKeyOrClick(con);
  }
  if (leave) CreditsAndExit(con);
}

ExportResult ExportTagged(Console& con, Tags& tags, const Geography& geo, const Settings& settings,
                          const CodeTables& tables, const HouseStyle& style, bool via_cvtfon) {
  // Checked before any file is touched: with no boards tagged there is only a tone, and the batch
  // file keeps what it held.
  if (!tags.HoldsBoards()) {
    con.platform.Sound().Tone(60, 1);
    return ExportResult::NothingTagged;
  }
  const Converter converter = via_cvtfon ? Converter::Cvtfon : Converter::Fondir;
  // Declared at this level so that it lasts through the menu and the converter's run, and is let
  // go on every return.
  SafeFile hold;  // the batch stays as it is until the converter has had it
  const auto& names = settings.reserved_names;
  const TagFileResult held = tags.CloseForExport(FindFile(settings, names[kTagFile]), hold);
  // A value here is the failure; an empty result means the tag file is closed and ready to be
  // read.
  if (held) {
    ShowNotice(con, TagFileFailureText(*held, names[kTagFile]) + " -- nothing exported");
    return ExportResult::MenuLeft;
  }
  // Made from the tag file, so it has to come after CloseForExport. Cvtfon needs no such step.
  if (converter == Converter::Fondir && !MakeFondirInput(settings)) {
    ShowNotice(con, "Can't make " + names[kFondirInputFile] + " from " + names[kTagFile]);
    return ExportResult::MenuLeft;
  }
  const MenuChoice choice = ChooseDirectoryType(con, settings, converter);
  if (!choice.chosen) return ExportResult::MenuLeft;
  // Native writers take the boards from the list, with the tags only saying which ones, so the
  // tags must be readable from it first. Converters work from the files and skip this test.
  if (choice.native && !TagsReadableFromList(con, tags, settings)) return ExportResult::MenuLeft;
  if (choice.native)
    ExportNative(
        con, settings, tables, style, geo, [&tags](long n) { return tags.IsTagged(n); },
        *choice.native);
  else
    RunConverterScreen(con, settings, style, converter);
  // Returned for a native directory too, and also when the user chose not to run the converter:
  // the batch is then written and left for later.
  return ExportResult::ConverterPrepared;
}

}  // namespace quelt

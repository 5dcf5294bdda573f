/*
 * Prepares the state that a run begins with. SetStartingValues works in place on a Program that
 * exists already, partly by assigning fresh default objects and partly field by field. RunProgram
 * builds its Program as a local object, so that state ends with the call.
 */
#include "core/startup.h"

#include <algorithm>

#include "core/program.h"
#include "core/program_exit.h"

namespace quelt {
namespace {

constexpr std::array<const char*, 8> kReservedNames = {
    "quelt.dat", "quelt.flt", "quelt.fon", "quelt.fo1",
    "compiler.dat", "acodes.dat", "runcvt.bat", "quelt.lst"};
constexpr std::array<int, 8> kBaudSteps = {300, 1200, 2400, 9600, 14400, 16800, 19200, 24000};
constexpr std::array<const char*, 18> kTitleWords = {
    "mr", "dr", "ms", "jr", "sr", "rev", "maj", "gen", "pvt",
    "lt", "adm", "col", "cmdr", "prof", "pres", "chmn", "hon", "capt"};

// The built-in lists are numbered from 1; slot 0 stays unused.
template <typename Slots, typename Items>
void FillFromOne(Slots& slots, const Items& items) {
  std::copy(items.begin(), items.end(), slots.begin() + 1);
}

}  // namespace

void SetStartingValues(Program& p) {
  Settings& s = p.settings;
  s.version_text = "7.7";
  s.import_lines_expected = 122;
  // A fresh object replaces the whole dialer state, so a field added to DialerState is reset here
  // without another line.
  p.dialer = DialerState{};
  // Only these four fields of the browser are set; whatever else it holds stays as it was.
  p.browser.search_mode = 0;
  p.browser.search_text.clear();
  p.browser.auto_run = false;
  p.browser.preamble_done = false;
  p.mouse = MouseStatus{};
  p.arrow = ArrowEvent{};
  p.geo.local_prefix.fill(false);
  p.filter = FilterSettings{};
  FillFromOne(s.reserved_names, kReservedNames);
  FillFromOne(s.baud_steps, kBaudSteps);
  FillFromOne(s.title_words, kTitleWords);
}

// Placeholders until the rest of start-up lands.
int RunProgram(Platform& platform, const std::vector<std::string>& args, const std::filesystem::path& work_dir) {
  Program p(platform);
  // Settings holds its own copy of the arguments, so it does not depend on the caller's vector.
  p.settings.args = args;
  p.settings.work_dir = work_dir;
  return 0;
}
void ReadCommandLine(Program&) {}
void SettleListFileName(Program&) {}
int ReservedNameIndex(const Program&) { return 0; }
void ReadCompilerFile(Program&) {}
void LoadFilesAndTables(Program&) {}

}  // namespace quelt

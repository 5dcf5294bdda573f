/*
 * Turns the command line into settings, picks one role from them and runs it. RunProgram takes out
 * the probe and map options first, then reads the switches, settles the list name, refuses
 * reserved names, clears stale temporaries and loads the small files before the role starts. Roles
 * do not return: they end by throwing ProgramExit, which RunProgram turns into a status and a
 * farewell. Two further entry points serve runs without a terminal; they repeat the command-line
 * steps on a bare Settings and return an exit status directly.
 */
#include "app/startup.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <span>

#include "app/program.h"
#include "app/unix_options.h"
#include "browse/browser.h"
#include "core/console_helpers.h"
#include "core/dos_files.h"
#include "core/help_text.h"
#include "core/input_stream.h"
#include "core/pens.h"
#include "core/program_exit.h"
#include "core/text_helpers.h"
#include "filter/filter_file.h"
#include "list/geography.h"
#include "make/import.h"
#include "make/questionnaire.h"
#include "make/questionnaire_pages.h"
#include "platform/program_end.h"
#include "today/probe.h"
#include "today/today_map.h"

namespace quelt {
namespace {

constexpr const char* kDefaultListName = "plimsol.lst";
constexpr const char* kDefaultStem = "plimsol";
constexpr double kRefusalPause = 10.0;

std::string JoinedArgs(const std::vector<std::string>& args) {
  std::string tail;
  for (const auto& arg : args) tail += (tail.empty() ? "" : " ") + arg;
  return tail;
}

// ReadCommandLine cuts the tail at this position, so it must index the same lowered and trimmed
// string that was searched.
struct SwitchAt {
  char letter;     // '?', 'h', 'i' or 'q'
  std::size_t at;  // where its "/" stands in the tail
};

// Lower case is enough, because ReadCommandLine lowers the tail before the search.
bool IsSwitchLetter(char c) { return c == '?' || c == 'h' || c == 'i' || c == 'q'; }

// A switch is a word of its own ("/i") or ends a word after a name ("march/i", as DOS took
// it); a "/" with more of a path after it separates directories. In the order they stand.
std::vector<SwitchAt> FindSwitches(std::string_view tail) {
  std::vector<SwitchAt> found;
  for (std::size_t pos = 0; pos < tail.size();) {
    const std::size_t start = tail.find_first_not_of(' ', pos);
    if (start == std::string_view::npos) break;
    std::size_t end = std::min(tail.find(' ', start), tail.size());
    pos = end;
    const std::size_t first_in_word = found.size();
    // Switches are peeled off the end of the word and inserted at the word's first slot, which
    // restores their order. For "march/i/q" the loop finds q at 7, then i at 5, and leaves i
    // before q.
    for (; end - start >= 2 && tail[end - 2] == '/' && IsSwitchLetter(tail[end - 1]); end -= 2)
      found.insert(found.begin() + static_cast<std::ptrdiff_t>(first_in_word),
                   SwitchAt{tail[end - 1], end - 2});
  }
  return found;
}

struct KeeperTexts {
  std::string compiler_name = "Plimsol's";
  std::string kicked_suffix = " -- take it your way Nyuk!";
  std::string no_new_users_suffix = " -- you said it Nyuk!";
  std::string adult_age_text = " (18+)";
};

// All four lines or none: a short file gives every default.
KeeperTexts ReadKeeperTexts(const std::filesystem::path& path) {
  std::istringstream in = OpenSmallFile(path);
  std::string lines[4];
  for (auto& line : lines)
    if (!ReadTextLine(in, line)) return {};
  // Two characters are kept and anything below 18 is raised: "21 and up" gives " (21+)", and "17"
  // gives " (18+)".
  std::string age = Left(Trim(lines[3]), 2);
  if (RoundEven(Val(age)) < 18) age = "18";
  // Only the name loses its trailing blanks; the two suffixes are just cut to length.
  return {TrimRight(Left(lines[0], 42)), Left(lines[1], 55), Left(lines[2], 41), " (" + age + "+)"};
}

// Every file that is replaced through a temporary one.
std::vector<std::string> WrittenFileNames(const Program& program) {
  std::vector<std::string> names(program.settings.reserved_names.begin(),
                                 program.settings.reserved_names.end());
  for (int page = 1; page <= kQuestionnairePages; ++page) names.push_back(PageFileName(page));
  return names;
}

// Runs before the list name is settled or any file is loaded, so help works whatever else the
// command line holds.
[[noreturn]] void RunHelpRole(Program& program) {
  TypeText(program.console.screen(), HelpFileText(program.settings));
  WaitKeyOrClick(program.console);
  CreditsAndExit(program.console);
}

[[noreturn]] void RefuseReservedName(Program& program, OwnFile index) {
  program.console.run_failed = true;  // F1 during the pause too
  ShowProhibitedName(program, index);
  Pause(program.console, kRefusalPause);
  CreditsAndExit(program.console);
}

// The probe's options are the Unix side's; the rest is the DOS command line.
void SetArguments(Settings& s, const std::vector<std::string>& args) {
  ProbeOptions probe = TakeProbeOptions(args);
  s.args = std::move(probe.rest);
  s.probe = probe.settings;
}

[[noreturn]] void RunProbeRole(Program& program) {
  RunProbeScreen(program.console, program.settings);
  CreditsAndExit(program.console);
}

// The order of the tests is the precedence: probe, map, import, questionnaire, then the browser.
// Import and questionnaire come back when done, so each needs its own CreditsAndExit to keep
// control from running on into the next role.
[[noreturn]] void RunRole(Program& program) {
  if (program.settings.probe.requested) RunProbeRole(program);
  if (program.settings.map_mode)
    RunMapRole(program.console, program.settings, program.geo, program.settings.map_files);
  if (program.settings.import_mode) {
    RunImport(program.console, program.entry, program.record, program.settings, program.tables);
    CreditsAndExit(program.console);
  }
  if (program.settings.questionnaire_mode) {
    RunQuestionnaire(program.console, program.entry, program.record, program.settings);
    CreditsAndExit(program.console);
  }
  program.browser.preamble_done = false;
  program.browser.search.Clear();
  RunBrowser(program.browsing);
}

// --map's directories apart from the list's command line.
void TakeMapCommand(Settings& s) {
  // Must run before ReadCommandLine, which joins whatever is left in args; the map's files would
  // otherwise become part of the list name.
  std::optional<MapCommand> map = FindMapCommand(s.args);
  if (!map) return;
  s.map_mode = true;
  s.args = std::move(map->list_args);
  s.map_files = std::move(map->files);
}

}  // namespace

// Loads only the geography that the pairing needs. No filter is read, and no Program exists, so
// nothing is saved on the way out.
int RunMapWithoutTerminal(const MapCommand& map, const std::filesystem::path& work_dir) {
  Settings s;
  s.work_dir = work_dir;
  s.args = map.list_args;
  ReadCommandLine(s);
  SettleListFileName(s);
  if (ReservedNameIndex(s)) {
    std::fprintf(stderr, "quelt: the list can't be named %s -- prohibited name\n",
                 s.list_file_name.c_str());
    return 1;
  }
  Geography geo;
  ReadAreaCodes(s, geo);
  BuildAreaChoiceTexts(geo);
  ReadLocalPrefixes(s, geo);
  return PrintMapPairs(s, geo, map.files, stdout, stderr);
}

RunEnd RunProgram(Platform& platform, const std::vector<std::string>& args,
                  const std::filesystem::path& work_dir) {
  // Declared outside the try block so that the handler can still save its filter and copy its
  // farewell.
  Program p(platform);
  SetArguments(p.settings, args);
  p.settings.work_dir = work_dir;
  TakeMapCommand(p.settings);
  try {
    ReadCommandLine(p.settings);
    if (p.settings.help_requested) RunHelpRole(p);
    SettleListFileName(p.settings);
    if (const std::optional<OwnFile> reserved = ReservedNameIndex(p.settings))
      RefuseReservedName(p, *reserved);
    RemoveStaleTemporaries(p.settings.work_dir, WrittenFileNames(p));
    LoadFilesAndTables(p);
    // Never returns, so the function's result comes from the handler below; exceptions of other
    // types pass on to the caller.
    RunRole(p);
  } catch (const ProgramExit& end) {
    // The credits save the filter on every other way out; a closed terminal must not lose it.
    if (end.by_signal) p.SaveFilterAtExit();
    return {end.status, p.farewell};
  }
}

// Takes the whole argument list, probe options included, because SetArguments separates them again
// here.
int RunProbeWithoutScreen(const std::vector<std::string>& args,
                          const std::filesystem::path& work_dir, std::ostream& out,
                          std::ostream& err) {
  Settings s;
  SetArguments(s, args);
  s.work_dir = work_dir;
  ReadCommandLine(s);
  SettleListFileName(s);
  if (const std::optional<OwnFile> reserved = ReservedNameIndex(s)) {
    err << "quelt: Input file can't be named " << s.reserved_names[*reserved]
        << " -- prohibited name!\n";
    return 1;
  }
  // Clears temporaries of the reserved names only; the questionnaire's page files are left to
  // RunProgram.
  RemoveStaleTemporaries(s.work_dir, std::span(s.reserved_names));
  return RunProbeWithoutTerminal(s, out, err);
}

// Lowers the whole tail, so the list name is lower-cased along with the switches.
void ReadCommandLine(Settings& s) {
  s.command_tail = Lower(Trim(JoinedArgs(s.args)));
  s.switch_seen = false;
  const std::vector<SwitchAt> switches = FindSwitches(s.command_tail);
  s.help_requested = std::any_of(switches.begin(), switches.end(), [](const SwitchAt& sw) {
    return sw.letter == '?' || sw.letter == 'h';
  });
  // Help wins wherever it stands: "march /i /?" shows help. switch_seen stays false, so the
  // credits afterwards still wait for a key.
  if (s.help_requested) return;
  s.import_mode = false;
  s.questionnaire_mode = false;
  // Everything from the first switch on is ignored, so the earlier switch decides the role.
  if (!switches.empty()) {
    (switches.front().letter == 'i' ? s.import_mode : s.questionnaire_mode) = true;
    s.switch_seen = true;
    // The cut falls on the slash: for "march /i" that is position 6, leaving "march " for the trim
    // below.
    s.command_tail.resize(switches.front().at);
  }
  s.command_tail = TrimRight(s.command_tail);
}

// Completes the name in steps whose order matters: "march" becomes "march.lst", ".txt" becomes
// "plimsol.txt", and "march." becomes "march", a way to ask for a file without an extension.
void SettleListFileName(Settings& s) {
  // The name's rules are the file's, not its directories': "./plimsol.lst" is that file.
  const std::string& tail = s.command_tail;
  const std::size_t slash = tail.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : tail.substr(0, slash + 1);
  std::string name = tail.substr(dir.size());
  if (name.empty()) name = kDefaultListName;  // also for a directory alone ("lists/")
  const int dot = InStr(name, ".");
  if (dot == 1) name = kDefaultStem + name;
  if (dot == 0) name += ".lst";
  // InStr gives the first dot, counted from 1, so the final dot is dropped only when it is the
  // sole one.
  if (InStr(name, ".") == static_cast<int>(name.size())) name.pop_back();
  s.list_file_name = dir + name;
  // The split is at the first dot too: "march.old.txt" has the stem "march" and the extension
  // "old.txt".
  const std::size_t at = name.find('.');
  s.list_stem = dir + name.substr(0, at);
  s.list_ext = at == std::string::npos ? "" : name.substr(at + 1);
}

// Call after SettleListFileName, since the comparison needs the finished name with its extension.
// The array position is returned as the OwnFile value, so the enum and reserved_names must keep
// the same order.
std::optional<OwnFile> ReservedNameIndex(const Settings& s) {
  for (std::size_t i = 0; i < s.reserved_names.size(); ++i)
    if (s.list_file_name == s.reserved_names[i]) return static_cast<OwnFile>(i);
  return std::nullopt;
}

void ShowProhibitedName(Program& program, OwnFile reserved) {
  const std::string& name = program.settings.reserved_names[reserved];
  Color(program.console, kConsolePen);
  program.console.screen().Cls();
  PrintLine(program.console, "Input file can't be named " + name + " -- prohibited name!");
  PrintLine(program.console, "Try again with another name.");
}

void ReadCompilerFile(Program& program) {
  KeeperTexts texts =
      ReadKeeperTexts(FindFile(program.settings, program.settings.reserved_names[kKeeperFile]));
  Settings& s = program.settings;
  s.compiler_name = std::move(texts.compiler_name);
  s.kicked_suffix = std::move(texts.kicked_suffix);
  s.no_new_users_suffix = std::move(texts.no_new_users_suffix);
  s.adult_age_text = std::move(texts.adult_age_text);
}

// The order counts: the choice texts are built from the area codes just read, and LoadFilter is
// handed that geography.
void LoadFilesAndTables(Program& program) {
  ReadCompilerFile(program);
  ReadAreaCodes(program.settings, program.geo);
  BuildAreaChoiceTexts(program.geo);
  LoadFilter(program.filter, program.geo, program.settings);
  program.filter_loaded = true;
  ReadLocalPrefixes(program.settings, program.geo);
  Settings& s = program.settings;
  // The same text is the default name in KeeperTexts, so a keeper file with fewer than four lines
  // also leaves this true.
  s.compiler_is_keeper = s.compiler_name == "Plimsol's";
}

}  // namespace quelt

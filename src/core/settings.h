#pragma once
// Program-wide settings, written by start-up alone and only read afterwards: the command line,
// the list file, the program's own file names, the built-in lists and the list keeper's texts.
#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "core/version.h"

namespace quelt {

// The program's own files, by their place in Settings::reserved_names.
enum OwnFile : std::size_t {
  kScratchFile,      // quelt.dat
  kFilterFile,       // quelt.flt
  kTagFile,          // quelt.fon
  kFondirInputFile,  // quelt.fo1
  kKeeperFile,       // compiler.dat
  kAreaCodeFile,     // acodes.dat
  kBatchFile,        // runcvt.bat
  kImportListFile,   // quelt.lst
  kDialingMapFile,   // quelt.tel
  kProbeLogFile,     // quelt.log
  kOwnFileCount,
};

// --probe: which boards of the dialing map still answer, and how hard to look.
struct ProbeSettings {
  bool requested = false;
  int concurrency = 64;          // checks at a time
  double timeout_seconds = 5.0;  // for each check
};

struct Settings {
  std::filesystem::path work_dir;  // the "current directory" every file of the program lives in
  std::vector<std::string> args;   // the command line as given, without the program name

  std::string version_text{kVersionText};
  std::string command_tail;
  bool help_requested = false;  // "/?" or "/h" anywhere on the line
  bool import_mode = false;
  bool questionnaire_mode = false;
  bool switch_seen = false;
  bool map_mode = false;               // --map: today's directories matched to the list
  std::vector<std::string> map_files;  // the directories it names
  std::string list_file_name = "plimsol.lst";
  std::string list_stem;
  std::string list_ext;

  std::array<std::string, kOwnFileCount> reserved_names{
      "quelt.dat",  "quelt.flt",  "quelt.fon", "quelt.fo1", "compiler.dat",
      "acodes.dat", "runcvt.bat", "quelt.lst", "quelt.tel", "quelt.log"};
  // The filter's minimum baud steps; quelt.flt names a step by its place counted from 1.
  std::array<int, 8> baud_steps{300, 1200, 2400, 9600, 14400, 16800, 19200, 24000};
  std::array<std::string, 18> title_words{"mr",   "dr",   "ms",   "jr",   "sr",  "rev",
                                          "maj",  "gen",  "pvt",  "lt",   "adm", "col",
                                          "cmdr", "prof", "pres", "chmn", "hon", "capt"};

  std::string compiler_name = "Plimsol's";
  std::string kicked_suffix = " -- take it your way Nyuk!";
  std::string no_new_users_suffix = " -- you said it Nyuk!";
  std::string adult_age_text = " (18+)";
  bool compiler_is_keeper = true;
  std::string quip_long = "Nyuk Nyuk!";
  std::string quip_short = "Nyuk!";
  int import_lines_expected = 122;

  ProbeSettings probe;
};

}  // namespace quelt

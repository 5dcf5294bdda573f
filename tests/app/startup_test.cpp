/*
 * Checks how a run starts: the command line turned into a list name and a mode, compiler.dat and
 * the tables read, and the chosen role run to its exit status. The smaller tests call the start-up
 * functions directly on a TestProgram, in the order they build on each other. The role tests hand
 * RunWhole a scripted platform and a scratch directory. When the script has no key left for a
 * wait, RunWhole throws ScriptExhausted, which the tests use to stop at a screen and read it. A
 * run that finishes returns its status, and the directory shows what it saved.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/program.h"
#include "browse/list_fixture.h"
#include "make/merge_fixture.h"
#include "platform/key_codes.h"
#include "support/test_program.h"

namespace quelt {
namespace {

// One command line and the settings it must leave; the name, stem and extension are those after
// SettleListFileName has filled in the defaults.
struct CommandCase {
  std::vector<std::string> args;
  std::string list_file_name;
  std::string stem, ext;
  bool import_mode, questionnaire_mode;
  std::optional<OwnFile> reserved;  // the reserved name it hits, none for a free name
};

TEST(StartupCommandLine, ListNameRulesSwitchesAndReservedNames) {
  // The name is lowercased and split at the first dot of its last path component: "a.b.c" gives
  // stem "a" and extension "b.c". A missing stem becomes "plimsol" and a missing extension "lst",
  // but a final dot asks for no extension, so "march." stays "march". Of several switches the
  // first counts: "/q /i" is the questionnaire, "/i /q" the import.
  const CommandCase cases[] = {
      {{}, "plimsol.lst", "plimsol", "lst", false, false, std::nullopt},
      {{"MARCH"}, "march.lst", "march", "lst", false, false, std::nullopt},
      {{"  March.TXT  "}, "march.txt", "march", "txt", false, false, std::nullopt},
      {{"march.txt", "/i"}, "march.txt", "march", "txt", true, false, std::nullopt},
      {{"/i"}, "plimsol.lst", "plimsol", "lst", true, false, std::nullopt},
      {{"march", "/q", "/i"}, "march.lst", "march", "lst", false, true, std::nullopt},
      {{"march", "/i", "/q"}, "march.lst", "march", "lst", true, false, std::nullopt},
      {{"march/I"}, "march.lst", "march", "lst", true, false, std::nullopt},
      {{".txt"}, "plimsol.txt", "plimsol", "txt", false, false, std::nullopt},
      {{"march."}, "march", "march", "", false, false, std::nullopt},
      {{"."}, "plimsol", "plimsol", "", false, false, std::nullopt},
      {{"a.b.c"}, "a.b.c", "a", "b.c", false, false, std::nullopt},
      {{"quelt.dat"}, "quelt.dat", "quelt", "dat", false, false, kScratchFile},
      {{"QUELT.FLT"}, "quelt.flt", "quelt", "flt", false, false, kFilterFile},
      {{"quelt.fon"}, "quelt.fon", "quelt", "fon", false, false, kTagFile},
      {{"quelt.fo1"}, "quelt.fo1", "quelt", "fo1", false, false, kFondirInputFile},
      {{"Compiler.Dat", "/q"}, "compiler.dat", "compiler", "dat", false, true, kKeeperFile},
      {{"acodes.dat"}, "acodes.dat", "acodes", "dat", false, false, kAreaCodeFile},
      {{"runcvt.bat", "/i"}, "runcvt.bat", "runcvt", "bat", true, false, kBatchFile},
      {{"quelt"}, "quelt.lst", "quelt", "lst", false, false, kImportListFile},
      {{"Quelt.Tel"}, "quelt.tel", "quelt", "tel", false, false, kDialingMapFile},
      {{"quelt.LOG"}, "quelt.log", "quelt", "log", false, false, kProbeLogFile},
      {{"x/compiler.dat"}, "x/compiler.dat", "x/compiler", "dat", false, false, std::nullopt},
      // A "/" with more of a path after it is a directory separator, not a switch.
      {{"lists/home.lst"}, "lists/home.lst", "lists/home", "lst", false, false, std::nullopt},
      {{"/quiet/march.txt"}, "/quiet/march.txt", "/quiet/march", "txt", false, false, std::nullopt},
      {{"lists/in.txt", "/i"}, "lists/in.txt", "lists/in", "txt", true, false, std::nullopt},
      {{"lists/march.txt/i"}, "lists/march.txt", "lists/march", "txt", true, false, std::nullopt},
      {{"march/q/i"}, "march.lst", "march", "lst", false, true, std::nullopt},
      {{"/ix"}, "/ix.lst", "/ix", "lst", false, false, std::nullopt},
      // The name's rules look at its last path component alone.
      {{"lists/march"}, "lists/march.lst", "lists/march", "lst", false, false, std::nullopt},
      {{"./plimsol.lst"}, "./plimsol.lst", "./plimsol", "lst", false, false, std::nullopt},
      {{"../lists.d/march"},
       "../lists.d/march.lst",
       "../lists.d/march",
       "lst",
       false,
       false,
       std::nullopt},
      {{"lists.d/.txt"},
       "lists.d/plimsol.txt",
       "lists.d/plimsol",
       "txt",
       false,
       false,
       std::nullopt},
      {{"lists.d/march."}, "lists.d/march", "lists.d/march", "", false, false, std::nullopt},
      {{"lists.d/"}, "lists.d/plimsol.lst", "lists.d/plimsol", "lst", false, false, std::nullopt},
      {{"./-x"}, "./-x.lst", "./-x", "lst", false, false, std::nullopt},
      {{"./quelt.tel"}, "./quelt.tel", "./quelt", "tel", false, false, std::nullopt},
  };
  for (const auto& c : cases) {
    test::TestProgram t;
    Program& program = t.program;
    program.settings.args = c.args;
    // The order matters: ReadCommandLine takes the switches off and leaves the typed name,
    // SettleListFileName completes it, and only the completed name can be compared with the
    // reserved ones. "quelt" is refused because it has become "quelt.lst" by then.
    ReadCommandLine(program.settings);
    SettleListFileName(program.settings);
    const std::string where = "args: " + ::testing::PrintToString(c.args);
    EXPECT_FALSE(program.settings.help_requested) << where;
    EXPECT_EQ(program.settings.list_file_name, c.list_file_name) << where;
    EXPECT_EQ(program.settings.list_stem, c.stem) << where;
    EXPECT_EQ(program.settings.list_ext, c.ext) << where;
    EXPECT_EQ(program.settings.import_mode, c.import_mode) << where;
    EXPECT_EQ(program.settings.questionnaire_mode, c.questionnaire_mode) << where;
    // No row here asks for help, so a switch was seen exactly when one of the two modes is on.
    EXPECT_EQ(program.settings.switch_seen, c.import_mode || c.questionnaire_mode) << where;
    // The whole name is compared, path included: "compiler.dat" is reserved, while
    // "x/compiler.dat" and "./quelt.tel" are free.
    EXPECT_EQ(ReservedNameIndex(program.settings), c.reserved) << where;
  }
}

// A help switch anywhere wins; one inside a path is no switch.
TEST(StartupCommandLine, HelpSwitch) {
  struct Case {
    std::vector<std::string> args;
    bool help;
  };
  // Unlike /i and /q, help need not come first: "march/i/h" still asks for it. In "x/?y" more text
  // follows the question mark, so the slash belongs to a path.
  const Case cases[] = {
      {{"/?"}, true},
      {{"/H"}, true},
      {{"march", "/i", "/h"}, true},
      {{"march/?"}, true},
      {{"march/i/h"}, true},
      {{"lists/home.lst"}, false},
      {{"x/?y"}, false},
      {{"/help/plimsol.lst"}, false},
  };
  for (const Case& c : cases) {
    test::TestProgram t;
    t.program.settings.args = c.args;
    ReadCommandLine(t.program.settings);
    EXPECT_EQ(t.program.settings.help_requested, c.help) << ::testing::PrintToString(c.args);
  }
}

// The joined words are also trimmed at both ends and lowercased: " My" and "List.LST " become "my
// list.lst", with the blank between them kept as part of the name.
TEST(StartupCommandLine, ArgumentsJoinWithSingleBlanks) {
  test::TestProgram t;
  t.program.settings.args = {" My", "List.LST "};
  ReadCommandLine(t.program.settings);
  EXPECT_EQ(t.program.settings.command_tail, "my list.lst");
}

// The text of a compiler.dat and the four settings expected from it; age is the finished text,
// such as " (21+)", and not the number in the file.
struct KeeperCase {
  std::string file;  // "" for no file
  std::string name, kicked, no_new, age;
};

TEST(StartupCompilerFile, FourLinesOrAllDefaults) {
  const std::string long_name(50, 'k');
  // Three lines are too few, and then even the good name is dropped for the defaults. With four,
  // the age falls back to 18 when it is lower, empty or no number, and "  19 years" reads as 19.
  // Trailing blanks of the name go, but the leading blank of a suffix stays, since it is set right
  // behind other text. The last row shows the longest lengths kept: 42, 55 and 41 characters.
  const KeeperCase cases[] = {
      {"", "Plimsol's", " -- take it your way Nyuk!", " -- you said it Nyuk!", " (18+)"},
      {"Bob's   \r\n -- out\r\n -- closed\r\n21\r\n", "Bob's", " -- out", " -- closed", " (21+)"},
      {"Bob's\n -- out\n -- closed\n", "Plimsol's", " -- take it your way Nyuk!",
       " -- you said it Nyuk!", " (18+)"},
      {"Bob's\n a\n b\n16\n", "Bob's", " a", " b", " (18+)"},
      {"Bob's\n a\n b\nabc\n", "Bob's", " a", " b", " (18+)"},
      {"Bob's\n a\n b\n\n", "Bob's", " a", " b", " (18+)"},
      {"Bob's\n a\n b\n  19 years", "Bob's", " a", " b", " (19+)"},
      {long_name + "\n" + std::string(60, 'x') + "\n" + std::string(45, 'y') + "\n25\n",
       std::string(42, 'k'), std::string(55, 'x'), std::string(41, 'y'), " (25+)"},
  };
  for (const auto& c : cases) {
    test::TestProgram t;
    if (!c.file.empty()) t.dir.Write("compiler.dat", c.file);
    ReadCompilerFile(t.program);
    const Settings& s = t.program.settings;
    EXPECT_EQ(s.compiler_name, c.name) << c.file;
    EXPECT_EQ(s.kicked_suffix, c.kicked) << c.file;
    EXPECT_EQ(s.no_new_users_suffix, c.no_new) << c.file;
    EXPECT_EQ(s.adult_age_text, c.age) << c.file;
  }
}

TEST(StartupFiles, KeeperFlagFollowsTheCompilerName) {
  test::TestProgram t;
  // The file is found under its upper-case name too, although the test above writes it in lower
  // case.
  t.dir.Write("COMPILER.DAT", "Bob's\r\na\r\nb\r\n18\r\n");
  LoadFilesAndTables(t.program);
  EXPECT_EQ(t.program.settings.compiler_name, "Bob's");
  EXPECT_FALSE(t.program.settings.compiler_is_keeper);
  // Quips are still on at this point, even with another keeper's name; each browsing pass settles
  // them again from the preamble and the home area.
  EXPECT_TRUE(t.program.browser.style.quips);
  // The directory holds nothing but COMPILER.DAT, so this table has to be filled without a file of
  // its own there.
  EXPECT_EQ(LookUpCode(t.program.tables.baud_class, "O"), "Other/Unknown");
}

TEST(StartupRoles, ProhibitedNameMessage) {
  test::TestProgram t;
  t.program.settings.list_file_name = "quelt.fon";
  ShowProhibitedName(t.program, kTagFile);
  EXPECT_EQ(t.Row(1), test::Padded("Input file can't be named quelt.fon -- prohibited name!"));
  EXPECT_EQ(t.Row(2), test::Padded("Try again with another name."));
  EXPECT_EQ(t.ColourAt(1, 1), Colour::Dos(7, 0));
}

TEST(StartupRoles, ReservedNamePausesTenSecondsThenCreditsAndTouchesNoFile) {
  test::TestProgram t;
  t.dir.Write("quelt.flt", "saved\r\n");
  // The platform's own clock is read, so the ten seconds are measured in its time.
  const double start = t.platform.now_seconds;
  // No key is scripted: the pause runs out by itself, and the run then stops at the credits, which
  // do wait for one.
  EXPECT_THROW(test::RunWhole(t.platform, t.dir, {"QUELT.DAT"}), ScriptExhausted);
  EXPECT_GE(t.platform.now_seconds - start, 10.0);
  EXPECT_NE(t.Row(2).find("quelt"), std::string::npos);  // waiting on the credits

  t.platform.Type("x");
  // This is the import's own list name, refused like the scratch file's. The one key typed is
  // enough for the pause and the credits together.
  EXPECT_EQ(test::RunWhole(t.platform, t.dir, {"Quelt.Lst"}), 1);
  // The credits of a refused run must not save the filter, or the user's saved one would be
  // overwritten.
  EXPECT_EQ(t.dir.Read("quelt.flt"), "saved\r\n");
  EXPECT_FALSE(t.dir.Exists("quelt.dat"));
}

// A signal ends the run past the credits, but the filter in force is saved as they save it.
TEST(StartupRoles, ASignalSavesTheFilterAsTheCreditsDo) {
  for (const int signal_number : {1, 15}) {
    test::TestProgram t;
    t.dir.Write("plimsol.lst", test::ListText({"A preamble line"}, {test::Board("First Board")}));
    t.platform.Signal(signal_number);
    // The status follows the shell's custom for a run ended by a signal, 128 plus its number: 129
    // for SIGHUP (1) and 143 for SIGTERM (15).
    EXPECT_EQ(test::RunWhole(t.platform, t.dir, {}), 128 + signal_number);
    ASSERT_TRUE(t.dir.Exists("quelt.flt")) << signal_number;
    const std::string saved = t.dir.Read("quelt.flt");
    // The filter file has eight lines, so a save broken off early would show here.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 8) << saved;
  }
}

// Three runs stop one step further each time: with no key at the help text, with one key at the
// credits, and with two keys at the end with status 0.
TEST(StartupRoles, HelpRoleShowsTheHelpFileWaitsThenCredits) {
  test::TestProgram t;
  t.dir.Write("QUELT.HLP", "first line\r\n\tindented\nlast");
  t.dir.Write("quelt.flt", "saved\r\n");
  EXPECT_THROW(test::RunWhole(t.platform, t.dir, {"/?"}), ScriptExhausted);
  EXPECT_EQ(t.Row(1).substr(0, 10), "first line");
  // The tab is widened to eight blanks, which with "indented" makes the 16 characters compared.
  EXPECT_EQ(t.Row(2).substr(0, 16), "        indented");
  // The blank after "last" shows that a final line without a line end is shown whole, with nothing
  // behind it.
  EXPECT_EQ(t.Row(3).substr(0, 5), "last ");

  test::TestProgram u;
  u.dir.Write("quelt.hlp", "help\r\n");
  u.dir.Write("quelt.flt", "saved\r\n");
  u.platform.Type("a");
  EXPECT_THROW(test::RunWhole(u.platform, u.dir, {"/h"}), ScriptExhausted);
  EXPECT_NE(u.Row(2).find("quelt"), std::string::npos);  // the credits after the key

  test::TestProgram w;
  w.dir.Write("quelt.flt", "saved\r\n");
  w.platform.Type("ab");
  EXPECT_EQ(test::RunWhole(w.platform, w.dir, {"/h"}), 0);
  // Help never takes the filter into use, so its credits leave the saved file as it was.
  EXPECT_EQ(w.dir.Read("quelt.flt"), "saved\r\n");
}

TEST(StartupRoles, HelpWithoutAFileShowsTheShippedText) {
  test::TestProgram t;
  EXPECT_THROW(test::RunWhole(t.platform, t.dir, {"/?"}), ScriptExhausted);
  // With no key scripted the run is still at the help screen, so this row belongs to the help text
  // and not to the credits.
  EXPECT_NE(t.Row(1).find("quelt"), std::string::npos);
}

TEST(StartupRoles, BrowseRunLoadsAndSavesTheFilter) {
  test::TestProgram t;
  t.platform.Type("xx");  // the "Can't find" screen of the missing list, then the credits
  EXPECT_EQ(test::RunWhole(t.platform, t.dir, {}), 1);
  const std::string saved = t.dir.Read("quelt.flt");
  // The last ten characters are the file's last two lines, five each with their line ends. A file
  // shorter than ten would make the start position wrap round and substr throw.
  EXPECT_EQ(saved.substr(saved.size() - 10), " 0 \r\n-1 \r\n");
}

// One whole run: the file it finds, the keys it is given and the status it must return.
struct ExitCase {
  const char* name;
  std::vector<std::string> args;
  std::string file_name, file_text;  // one file in the directory, when named
  std::vector<Key> keys;
  int status;
};

// 1 where the run failed, 0 where it did its job.
TEST(StartupRoles, ExitStatusSaysWhetherTheRunDidItsJob) {
  const std::string board_list = test::ListText({"A preamble"}, {test::Board("First Board")});
  const Key f1 = Key::Extended(key::Scan::F1);
  // Leaving by Escape or F1 is success when the list was there, but F1 does not turn a refused or
  // missing list into one. For the import a missing input fails and an empty one does not. The
  // import rows need no keys, as that role ends without waiting.
  const ExitCase cases[] = {
      {"help", {"/?"}, "", "", {Key::Of('a'), Key::Of('b')}, 0},
      {"browse left with Escape",
       {},
       "plimsol.lst",
       board_list,
       {Key::Of(key::kEscape), Key::Of('x')},
       0},
      {"browse left with F1", {}, "plimsol.lst", board_list, {f1, Key::Of('x')}, 0},
      {"refused list name", {"quelt.dat"}, "", "", {Key::Of('x')}, 1},
      {"refused list name, F1 in the pause", {"quelt.dat"}, "", "", {f1, Key::Of('x')}, 1},
      {"list not found", {"march"}, "", "", {Key::Of('x'), Key::Of('x')}, 1},
      {"list not found, F1 on the screen", {"march"}, "", "", {f1, Key::Of('x')}, 1},
      {"import input missing", {"none.txt", "/i"}, "", "", {}, 1},
      {"import of an empty input", {"empty.txt", "/i"}, "empty.txt", "", {}, 0},
      {"import of one record", {"march.txt", "/i"}, "march.txt", test::MergeText().Text(), {}, 0},
      {"import cut inside a record",
       {"march.txt", "/i"},
       "march.txt",
       test::MergeText().Text() + test::MergeText().Text(60),
       {},
       1},
  };
  for (const ExitCase& c : cases) {
    test::TestProgram t;
    if (!c.file_name.empty()) t.dir.Write(c.file_name, c.file_text);
    // Too few keys would end the run with ScriptExhausted instead of a status, so each row must
    // script every wait it meets.
    for (const Key k : c.keys) t.platform.Press(k);
    EXPECT_EQ(test::RunWhole(t.platform, t.dir, c.args), c.status) << c.name;
  }
}

TEST(Startup, AFilterSaveKilledHalfwayLeavesNoTemporaryFileForLong) {
  test::TestProgram t;
  t.dir.Write("quelt.flt.Xy12Zw", "half a filter");
  // The leftover is dated five minutes back because the test is about an old one; a temporary file
  // written just now could belong to a save still going on.
  std::filesystem::last_write_time(
      t.dir / "quelt.flt.Xy12Zw",
      std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));
  t.platform.Type("xx");  // the "Can't find" screen, then the credits
  test::RunWhole(t.platform, t.dir, {});
  EXPECT_FALSE(t.dir.Exists("quelt.flt.Xy12Zw"));
}

}  // namespace
}  // namespace quelt

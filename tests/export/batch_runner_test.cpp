/*
 * Tests three steps that turn a batch file into program runs: a line is cut into words, the first
 * word is looked up as a program, and the batch is carried out line by line. The first two are
 * called directly, the lookup on scratch directories. The batch tests go through a console fixture
 * whose platform records argv and directory of each run, the bytes sent to the console and the
 * number of suspends. Expected texts are those of DOS, so a change of wording or line end shows up
 * here.
 */
#include "export/batch_runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/console_fixture.h"

namespace quelt {
namespace {

namespace fs = std::filesystem;
using test::Crlf;
using test::ScratchDir;

// The add option keeps the permission bits the file already has; without it the call would replace
// them.
void MakeExecutable(const fs::path& path) {
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
}

TEST(CommandWordsTest, SplitsAtBlanksAndTabs) {
  // Nothing quotes a blank, so a value that holds one falls apart: "quelt.dir=Procomm Plus"
  // arrives as the two words "quelt.dir=Procomm" and "Plus". Leading, trailing and mixed blanks
  // leave no empty words.
  EXPECT_EQ(CommandWords("  cvtfon  quelt.fon=Comma\tquelt.dir=Procomm Plus "),
            (std::vector<std::string>{"cvtfon", "quelt.fon=Comma", "quelt.dir=Procomm", "Plus"}));
  EXPECT_TRUE(CommandWords(" \t ").empty());
  EXPECT_TRUE(CommandWords("").empty());
}

struct LookupCase {
  const char* name;
  std::vector<std::string> files;  // in the work dir
  std::string word;
  std::string found;  // "" for none
};

class FindProgramTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(FindProgramTest, LooksInTheWorkDirAsDosDoes) {
  ScratchDir dir;
  for (const std::string& f : GetParam().files) dir.Write(f, "x");
  // The empty search path keeps these cases to the work directory, whatever the machine running
  // the tests has installed.
  const auto found = FindProgram(dir.path(), GetParam().word, "");
  if (GetParam().found.empty()) {
    EXPECT_FALSE(found.has_value());
  } else {
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, dir / GetParam().found);
  }
}

// The order of preference is the bare name, then .com, then .exe, with case ignored on both sides.
// ComBeforeExe lists the .exe first, so that the order in which files are made cannot pass for the
// rule. In NoPathsOutOfTheDir the directory does hold fondir, yet a word with a path in it finds
// nothing.
const LookupCase kLookups[] = {
    {"ExactName", {"cvtfon"}, "cvtfon", "cvtfon"},
    {"UpperCaseName", {"CVTFON"}, "cvtfon", "CVTFON"},
    {"ExeInAnyCase", {"CvtFon.EXE"}, "cvtfon", "CvtFon.EXE"},
    {"Com", {"cvtfon.com"}, "cvtfon", "cvtfon.com"},
    {"ComBeforeExe", {"cvtfon.exe", "cvtfon.com"}, "cvtfon", "cvtfon.com"},
    {"BareNameFirst", {"fondir.exe", "fondir"}, "fondir", "fondir"},
    {"UpperCaseWord", {"fondir"}, "FONDIR", "fondir"},
    {"OtherProgramOnly", {"fondir"}, "cvtfon", ""},
    {"NoPathsOutOfTheDir", {"fondir"}, "../fondir", ""},
};

INSTANTIATE_TEST_SUITE_P(Lookups, FindProgramTest, ::testing::ValuesIn(kLookups),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(FindProgramTest, ADirectoryIsNoProgram) {
  ScratchDir dir;
  // The name matches exactly, so it is the kind of the entry that rules it out.
  fs::create_directory(dir / "cvtfon");
  EXPECT_FALSE(FindProgram(dir.path(), "cvtfon", "").has_value());
}

TEST(FindProgramTest, ThenLooksOnPathForAnExecutable) {
  ScratchDir work, bin1, bin2;
  // This copy comes first in the list but lacks the execute bit, so the search has to pass over it
  // and go on to bin2.
  bin1.Write("cvtfon", "not executable");
  bin2.Write("cvtfon", "#!/bin/sh\n");
  MakeExecutable(bin2 / "cvtfon");
  // The double colon leaves an empty entry in the middle of the list, which must not end the
  // search.
  const std::string path_list = bin1.path().string() + "::" + bin2.path().string();
  EXPECT_EQ(FindProgram(work.path(), "cvtfon", path_list), bin2 / "cvtfon");
  EXPECT_FALSE(FindProgram(work.path(), "fondir", path_list).has_value());
  // In the work directory a plain file will do: it wins over the executable on the path without an
  // execute bit of its own.
  work.Write("cvtfon", "x");
  EXPECT_EQ(FindProgram(work.path(), "cvtfon", path_list), work / "cvtfon");
}

// Each run notes whether quelt.fo1 existed at that moment, which lets a test tell an erase after
// the program from one before it.
class RunBatchFileTest : public ::testing::Test {
 protected:
  RunBatchFileTest() {
    t.platform.on_run = [this](const std::vector<std::string>& argv, const fs::path&) {
      seen_quelt_fo1.push_back(t.dir.Exists("quelt.fo1"));
      // The size is tested first because a program without arguments has no argv[1]. The -1 plays
      // a program that could not be started.
      return argv.size() > 1 && argv[1] == "fail" ? -1 : 0;
    };
  }
  void Run(std::string_view batch) {
    t.dir.Write("runcvt.bat", batch);
    RunBatchFile(t.console, t.settings, "runcvt.bat");
  }
  test::ConsoleFixture t;
  std::vector<bool> seen_quelt_fo1;
};

TEST_F(RunBatchFileTest, RunsTheProgramThenErases) {
  t.dir.Write("fondir", "x");
  t.dir.Write("quelt.fo1", "data");
  Run(Crlf({"fondir quelt.fo1 /o:P", "erase quelt.fo1"}));
  ASSERT_EQ(t.platform.runs.size(), 1u);
  EXPECT_EQ(t.platform.runs[0].argv,
            (std::vector<std::string>{(t.dir / "fondir").string(), "quelt.fo1", "/o:P"}));
  EXPECT_EQ(t.platform.runs[0].dir, t.dir.path());
  // The file was there during the run and is gone afterwards, so the two batch lines were carried
  // out in their order.
  EXPECT_EQ(seen_quelt_fo1, (std::vector<bool>{true}));
  EXPECT_FALSE(t.dir.Exists("quelt.fo1"));
  EXPECT_EQ(t.platform.console_bytes, "");
  EXPECT_EQ(t.platform.suspends, 1);
}

TEST_F(RunBatchFileTest, AnUnknownCommandSaysSoAndTheBatchGoesOn) {
  t.dir.Write("CVTFON.EXE", "x");
  // These lines end in a bare LF, where other tests use CR LF; both must work. The lookup also
  // puts the name as it is on disk, CVTFON.EXE, into argv[0].
  Run("nosuch thing\ncvtfon quelt.fon=Comma quelt.dir=Telix\n");
  EXPECT_EQ(t.platform.console_bytes, "Bad command or file name\r\n");
  ASSERT_EQ(t.platform.runs.size(), 1u);
  EXPECT_EQ(t.platform.runs[0].argv,
            (std::vector<std::string>{(t.dir / "CVTFON.EXE").string(), "quelt.fon=Comma",
                                      "quelt.dir=Telix"}));
}

TEST_F(RunBatchFileTest, AProgramThatCannotStartSaysSo) {
  t.dir.Write("fondir", "x");
  Run("fondir fail\r\n");
  // The attempt is recorded although it failed, so the message comes from the result of the run
  // and not from the lookup.
  EXPECT_EQ(t.platform.runs.size(), 1u);
  EXPECT_EQ(t.platform.console_bytes, "Bad command or file name\r\n");
}

TEST_F(RunBatchFileTest, EraseOfAMissingFileSaysFileNotFound) {
  // The command word is matched without regard to case. The empty line and the line of blanks are
  // passed over, so the one message belongs to the erase.
  Run("ERASE quelt.fo1\r\n\r\n   \r\n");
  EXPECT_EQ(t.platform.console_bytes, "File not found\r\n");
  EXPECT_TRUE(t.platform.runs.empty());
}

TEST_F(RunBatchFileTest, EraseLeavesDirectoriesAndOtherPlacesAlone) {
  fs::create_directory(t.dir / "sub");
  // Each of the three lines earns its own message: a directory, a path out of the work directory
  // and an erase without a name.
  Run(Crlf({"erase sub", "erase ../outside", "erase"}));
  EXPECT_TRUE(fs::is_directory(t.dir / "sub"));
  EXPECT_EQ(t.platform.console_bytes, "File not found\r\nFile not found\r\nFile not found\r\n");
}

TEST_F(RunBatchFileTest, AProgramOnlyOnPathRunsFromThere) {
  ScratchDir bin;
  bin.Write("pathprog", "#!/bin/sh\n");
  MakeExecutable(bin / "pathprog");
  const char* old = std::getenv("PATH");
  // The value is copied before setenv, which may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  setenv("PATH", bin.path().c_str(), 1);
  Run("pathprog one two\r\n");
  // PATH is put back before the assertions, since a failing ASSERT leaves the test at once and
  // later tests would inherit the changed path.
  setenv("PATH", saved.c_str(), 1);
  ASSERT_EQ(t.platform.runs.size(), 1u);
  EXPECT_EQ(t.platform.runs[0].argv,
            (std::vector<std::string>{(bin / "pathprog").string(), "one", "two"}));
  // A program found on PATH still runs in the work directory, where its relative file names
  // belong.
  EXPECT_EQ(t.platform.runs[0].dir, t.dir.path());
}

TEST_F(RunBatchFileTest, AMissingBatchFileRunsNothing) {
  RunBatchFile(t.console, t.settings, "runcvt.bat");
  EXPECT_TRUE(t.platform.runs.empty());
  EXPECT_EQ(t.platform.console_bytes, "");
}

}  // namespace
}  // namespace quelt

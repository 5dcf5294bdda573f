#include "browse/tagging.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "browse/browser.h"
#include "core/program_exit.h"
#include "export/fondir_input.h"
#include "list_fixture.h"
#include "platform/key_codes.h"
#include "support/hostile_files.h"
#include "support/scratch_dir.h"
#include "support/tags_for_test.h"

namespace quelt {
namespace {

using test::Board;

const std::vector<Board> kBoards = {
    Board("Cheap Talk w/Bob Smith", "212-555-0120", "7", "", "I VUA P B"),
    Board("Echo \"Two\"", "719-555-0131", "6", "", "I BDB P B"),
    Board("Zebra", "800-555-0179", "9", "", "I 2DC P B"),
};

// The converter gets the batch that was exported, not what a second run tags meanwhile.
TEST(TwoInstances, AnExportKeepsTheBatchUntilTheConverterHasHadIt) {
  test::TestProgram a;
  test::WriteList(a, {}, kBoards);
  a.dir.Write("cvtfon", "x");
  test::TestProgram b;
  b.program.settings = a.program.settings;
  b.program.browser.numbers_read = 1;
  b.program.entry.name = "Intruder";
  bool b_tagged = true;
  std::string converted;
  a.platform.on_run = [&](const std::vector<std::string>&, const std::filesystem::path&) {
    b.platform.Type(" ");
    b_tagged = ToggleTag(b.program.console, b.program.settings, b.program.entry, b.program.record,
                         b.program.tags, b.program.browser);
    converted = a.dir.Read("quelt.fon");
    return 0;
  };
  a.platform.Type(".#\r\r");  // tag, cvtfon, Telix, run it; the script ends at "Hit Enter"
  EXPECT_THROW(RunBrowser(a.program.browsing), ScriptExhausted);
  EXPECT_FALSE(b_tagged);
  EXPECT_EQ(converted, "\"Cheap Talk\",\"212-555-0120\",\"9600\",\"N81\",\r\n");
  EXPECT_TRUE(ToggleTag(b.program.console, b.program.settings, b.program.entry, b.program.record,
                        b.program.tags,
                        b.program.browser));  // the export is over: the file is free again
}

class TaggingTest : public testing::Test {
 protected:
  TaggingTest() { test::WriteList(t, {}, kBoards); }
  void Run() { EXPECT_THROW(RunBrowser(program.browsing), ScriptExhausted); }
  std::string TagFile() const { return t.dir.Read("quelt.fon"); }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(t.dir.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  test::TestProgram t;
  Program& program = t.program;
};

TEST_F(TaggingTest, TagWritesTheQuotedLineSoundsAndRecolours) {
  t.platform.Type(".");
  Run();
  EXPECT_TRUE(program.tags.IsTagged(1));
  ASSERT_EQ(t.platform.tones.size(), 1u);
  EXPECT_EQ(t.platform.tones[0].hz, 222);
  EXPECT_EQ(t.platform.tones[0].ticks, 1);
  EXPECT_EQ(TagFile(), "\"Cheap Talk\",\"212-555-0120\",\"9600\",\"N81\",\r\n");
  EXPECT_EQ(t.ColourAt(2, 21), Colour::Dos(15, 3));
  EXPECT_EQ(t.Row(23).substr(0, 6), ".=tag ");  // the bar is drawn again
  EXPECT_EQ(t.Row(25).substr(59), "Reader version: 7.7  ");
}

TEST_F(TaggingTest, QuotesInsideAFieldAreWrittenUnchanged) {
  t.platform.Type("\r.");
  Run();
  EXPECT_TRUE(program.tags.IsTagged(2));
  EXPECT_EQ(TagFile(), "\"Echo \"Two\"\",\"719-555-0131\",\"19200\",\"E71\",\r\n");
}

TEST_F(TaggingTest, ASecondDotUntagsTakesTheLineOutAndRedrawsTheName) {
  t.platform.Type("..");
  Run();
  EXPECT_FALSE(program.tags.IsTagged(1));
  EXPECT_EQ(t.platform.tones.size(), 2u);
  EXPECT_EQ(TagFile(), "");
  EXPECT_EQ(t.ColourAt(2, 21), Colour::Dos(0, 7));
  EXPECT_EQ(t.Row(25).substr(59), "Reader version: 7.7  ");
}

// Untagged in any order, the other lines stay as they were written, in their order.
TEST_F(TaggingTest, AnUntagKeepsTheOtherLinesInTheirOrder) {
  t.platform.Type(".\r.\r.0.");  // tag all three, back to the first, untag it
  Run();
  EXPECT_EQ(TagFile(),
            "\"Echo \"Two\"\",\"719-555-0131\",\"19200\",\"E71\",\r\n"
            "\"Zebra\",\"800-555-0179\",\"2400\",\"???\",\r\n");
  for (const std::string& name : Files()) EXPECT_FALSE(name.starts_with("quelt.fon.")) << name;
}

// With no tag file held, a toggle tags: it begins a new batch, whatever marks stood before.
TEST_F(TaggingTest, TheFirstToggleOfARunReplacesAnOldTagFile) {
  t.dir.Write("quelt.fon", "old line\r\n");
  TagsForTest::Mark(program.tags, 1);
  TagsForTest::Mark(program.tags, 2);
  t.platform.Type(".");
  Run();
  EXPECT_TRUE(program.tags.IsTagged(1));
  EXPECT_FALSE(program.tags.IsTagged(2));
  EXPECT_EQ(TagFile(), "\"Cheap Talk\",\"212-555-0120\",\"9600\",\"N81\",\r\n");
}

TEST_F(TaggingTest, TagAllTogglesEveryPassingEntryQuietly) {
  t.platform.Type("\r.*");  // the second board tagged first
  Run();                    // ends on the end screen
  EXPECT_TRUE(program.tags.IsTagged(1));
  EXPECT_FALSE(program.tags.IsTagged(2));
  EXPECT_TRUE(program.tags.IsTagged(3));
  EXPECT_EQ(t.platform.tones.size(), 1u);  // the "." only
  EXPECT_FALSE(program.tags.TagAllRunning());
  EXPECT_EQ(t.Row(1).substr(0, 19), "End of List reached");
  EXPECT_EQ(TagFile(),
            "\"Cheap Talk\",\"212-555-0120\",\"9600\",\"N81\",\r\n"
            "\"Zebra\",\"800-555-0179\",\"2400\",\"???\",\r\n");
}

TEST_F(TaggingTest, UntagAllEmptiesTheFile) {
  t.platform.Type(".\r.&.");
  Run();
  EXPECT_FALSE(program.tags.IsTagged(1));
  EXPECT_TRUE(program.tags.IsTagged(2));  // tagged again after "&"
  EXPECT_EQ(TagFile(), "\"Echo \"Two\"\",\"719-555-0131\",\"19200\",\"E71\",\r\n");
}

TEST_F(TaggingTest, AnExportAfterAnUntagConvertsOnlyTheBoardsStillTagged) {
  t.platform.Type(".\r.\r.0\r.%\r").Press(Key::Of(key::kEscape));  // untag the second
  Run();
  const std::string kept =
      "\"Cheap Talk\",\"212-555-0120\",\"9600\",\"N81\",\r\n"
      "\"Zebra\",\"800-555-0179\",\"2400\",\"???\",\r\n";
  EXPECT_EQ(TagFile(), kept);
  EXPECT_EQ(t.dir.Read("quelt.fo1"), FondirInputText(kept));
}

TEST_F(TaggingTest, AfterUntagAllAnExportFindsNothingTagged) {
  t.platform.Type(".&#");
  Run();
  ASSERT_EQ(t.platform.tones.size(), 2u);
  EXPECT_EQ(t.platform.tones[1].hz, 60);
  EXPECT_EQ(TagFile(), "");
}

TEST_F(TaggingTest, AnUntagTakesOutTheWholeMailMergeRecord) {
  t.platform.Type("(.\r.0.");  // two records, then the first untagged
  Run();
  const std::vector<std::string> lines = test::CrlfLines(TagFile());
  ASSERT_EQ(lines.size(), 122u);
  const std::string file = TagFile();
  EXPECT_NE(file.find("Echo"), std::string::npos);
  EXPECT_EQ(file.find("Cheap Talk"), std::string::npos);
}

TEST_F(TaggingTest, UntagAllBeforeAnyTagEmptiesAnOldFile) {
  t.dir.Write("quelt.fon", "old line\r\n");
  t.platform.Type("&");
  Run();
  EXPECT_EQ(TagFile(), "");
  EXPECT_EQ(t.ColourAt(2, 21), Colour::Dos(0, 7));  // redrawn untagged
}

TEST_F(TaggingTest, FileExpressTaggingWritesAMergeRecord) {
  t.platform.Type("(.");
  Run();
  const std::string file = TagFile();
  int lines = 0;
  for (std::size_t at = file.find("\r\n"); at != std::string::npos; at = file.find("\r\n", at + 2))
    ++lines;
  EXPECT_EQ(lines, 122);
  EXPECT_EQ(program.record.is_sysop, "2");
  EXPECT_EQ(t.Row(23).substr(78), " f");
}

// Whatever stands under the name, the tag file is never reached through it: the tag is
// refused, the bottom rows say so, and the thing stays as it was.
class HostileTagFile : public testing::TestWithParam<test::Hostile> {};

INSTANTIATE_TEST_SUITE_P(Kinds, HostileTagFile,
                         testing::Values(test::Hostile::LinkToOutside, test::Hostile::DanglingLink,
                                         test::Hostile::LinkToZero, test::Hostile::Fifo,
                                         test::Hostile::Directory),
                         [](const auto& param_info) {
                           return test::HostileName(param_info.param);
                         });

TEST_P(HostileTagFile, TheTagIsRefusedAndNothingIsWrittenThrough) {
  test::TestProgram t;
  test::WriteList(t, {}, kBoards);
  t.dir.Write("victim", "the victim's own text\r\n");
  test::Plant(t.dir, "quelt.fon", GetParam());
  t.platform.Type(".");  // the script ends at the notice's key wait
  EXPECT_THROW(RunBrowser(t.program.browsing), ScriptExhausted);
  EXPECT_FALSE(t.program.tags.IsTagged(1));
  EXPECT_EQ((t.Row(24) + t.Row(25)).substr(0, 96),
            "quelt.fon is a link or no plain file and is left alone -- the board is not tagged "
            "-- press a key");
  EXPECT_EQ(t.dir.Read("victim"), "the victim's own text\r\n");
  EXPECT_FALSE(t.dir.Exists("nowhere"));
  EXPECT_EQ(t.ColourAt(2, 21), Colour::Dos(0, 7));
}

// Two runs of quelt in one directory: the second is told the tag file is in use, and the
// first one's tags stay whole.
TEST(TwoInstances, TheSecondIsToldTheTagFileIsInUse) {
  test::TestProgram a;
  test::WriteList(a, {}, kBoards);
  test::TestProgram b;
  b.program.settings = a.program.settings;
  a.platform.Type(".\r.\r.0");
  EXPECT_THROW(RunBrowser(a.program.browsing), ScriptExhausted);  // A holds three tags
  b.platform.Type(".");
  EXPECT_THROW(RunBrowser(b.program.browsing), ScriptExhausted);
  EXPECT_FALSE(b.program.tags.IsTagged(1));
  EXPECT_EQ(b.Row(24).substr(0, 50), "quelt.fon is in use by another quelt in this direc");
  a.platform.Type("\r.");  // A untags its second board
  EXPECT_THROW(RunBrowser(a.program.browsing), ScriptExhausted);
  EXPECT_EQ(a.dir.Read("quelt.fon"),
            "\"Cheap Talk\",\"212-555-0120\",\"9600\",\"N81\",\r\n"
            "\"Zebra\",\"800-555-0179\",\"2400\",\"???\",\r\n");
  // Once A's export lets the file go, B's first tag starts a file of its own.
  a.program.tags.Close();
  b.platform.Type(".");  // a new pass: the script ended in the notice
  EXPECT_THROW(RunBrowser(b.program.browsing), ScriptExhausted);
  EXPECT_TRUE(b.program.tags.IsTagged(1));
  EXPECT_EQ(a.dir.Read("quelt.fon"), "\"Cheap Talk\",\"212-555-0120\",\"9600\",\"N81\",\r\n");
}

std::string BoardName(long n) {
  char name[16];
  std::snprintf(name, sizeof name, "Board %04ld", n);
  return name;
}

// More boards than the 1400 entry numbers of old: each board keeps a number and a tag of its own.
class LongListTest : public testing::Test {
 protected:
  static constexpr long kBoards = 1600;
  LongListTest() {
    std::vector<Board> boards;
    for (long n = 1; n <= kBoards; ++n) {
      char phone[16];
      std::snprintf(phone, sizeof phone, "303-555-%04ld", n);
      boards.emplace_back(BoardName(n), phone);
    }
    test::WriteList(t, {}, boards);
  }
  void Run() { EXPECT_THROW(RunBrowser(program.browsing), ScriptExhausted); }
  // The board names of the tag file's lines, in order.
  std::vector<std::string> TaggedNames() const {
    std::vector<std::string> names;
    for (const std::string& line : test::CrlfLines(t.dir.Read("quelt.fon")))
      names.push_back(line.substr(1, 10));
    return names;
  }
  static std::vector<std::string> AllNames() {
    std::vector<std::string> names;
    for (long n = 1; n <= kBoards; ++n) names.push_back(BoardName(n));
    return names;
  }
  test::TestProgram t;
  Program& program = t.program;
};

TEST_F(LongListTest, TagAllTagsEveryBoardOnceAndTheEndScreenCountsThemAll) {
  t.platform.Type("*");
  Run();
  for (long n = 1; n <= kBoards; ++n) ASSERT_TRUE(program.tags.IsTagged(n)) << n;
  EXPECT_FALSE(program.tags.IsTagged(kBoards + 1));
  EXPECT_EQ(TaggedNames(), AllNames());
  EXPECT_EQ(t.Row(3).substr(0, 68),
            "There were 1600 modem numbers read, of which 1600 passed the filter.");
}

TEST_F(LongListTest, ASecondTagAllUntagsEveryBoardAndEmptiesTheFile) {
  t.platform.Type("* *");
  Run();
  EXPECT_FALSE(program.tags.AnyMarked());
  EXPECT_EQ(t.dir.Read("quelt.fon"), "");
}

TEST_F(LongListTest, ABoardAfterThe1400thHasATagOfItsOwn) {
  t.platform.Type(std::string(1499, '\r') + ".\r");
  Run();
  EXPECT_TRUE(program.tags.IsTagged(1500));
  EXPECT_FALSE(program.tags.IsTagged(1501));
  EXPECT_EQ(t.Row(1).substr(0, 15), "1501 Board 1501");
  EXPECT_EQ(t.ColourAt(2, 21), Colour::Dos(0, 7));  // untagged colours
  EXPECT_EQ(TaggedNames(), std::vector<std::string>{"Board 1500"});
}

TEST_F(LongListTest, AnExportConvertsEveryTaggedBoard) {
  t.platform.Type("* %\r").Press(Key::Of(key::kEscape));
  Run();
  const std::vector<std::string> lines = test::CrlfLines(t.dir.Read("quelt.fo1"));
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kBoards) + 1);
  for (long n = 1; n <= kBoards; ++n)
    ASSERT_EQ(lines[static_cast<std::size_t>(n)].substr(0, 10), BoardName(n));
}

// Tags across a list replaced under the run (renamed over, or written over in place), and
// exports one after another: a tag always means the board it was given to.
const std::vector<Board> kBefore = {
    Board("Cheap Talk", "212-555-0120"),
    Board("2400 Club", "303-555-0124"),
    Board("Zebra", "800-555-0179"),
};
const std::vector<Board> kAfter = {kBefore[0], Board("Newcomer", "303-555-0150"), kBefore[1],
                                   kBefore[2]};

enum class Replace { Never, Rename, Rewrite };

const std::string kChanged =
    "plimsol.lst has changed since 1 board was tagged: the list shows no tags now, and "
    "quelt.fon keeps the board as tagged -- press a key";
const std::string kRefused =
    "quelt.fon holds 1 board tagged before plimsol.lst changed: SyncTERM, Qodem and CSV take "
    "boards from the list as it is -- nothing exported -- press a key";
constexpr const char* kToSyncTerm = "#vvvvvvvvv\r";  // the tenth item of the menu

struct BatchCase {
  const char* name;
  Replace replace;
  // Keys; "~" replaces the list, "@" notes the bottom rows at the next wait, "v" is Down.
  std::string script;
  std::vector<std::string> notices;   // the bottom rows noted, in order
  std::vector<std::string> tag_file;  // the names quelt.fon holds at the end
  std::vector<long> tagged;           // the entry numbers tagged at the end
  std::string top_row;                // how row 1 begins at the end
  int shown_tagged = -1;              // whether the shown board has the tagged colours
  bool syncterm_written = false;
};

void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }

class BatchTest : public testing::TestWithParam<BatchCase> {
 protected:
  BatchTest() { test::WriteList(t, {}, kBefore); }
  void ReplaceList() {
    ASSERT_NE(GetParam().replace, Replace::Never);
    const std::string text = test::ListText({}, kAfter);
    if (GetParam().replace == Replace::Rewrite) return t.dir.Write("plimsol.lst", text);
    t.dir.Write("plimsol.new", text);
    std::filesystem::rename(t.dir.path() / "plimsol.new", t.dir.path() / "plimsol.lst");
  }
  void Play(std::string_view script) {
    for (const char c : script) {
      if (c == '~')
        t.platform.Then([this] { ReplaceList(); });
      else if (c == '@')
        t.platform.Then([this] { notices.push_back(t.Row(24) + t.Row(25)); });
      else if (c == 'v')
        t.platform.Press(Key::Extended(key::Scan::Down));
      else
        t.platform.Type(std::string(1, c));
    }
    EXPECT_THROW(RunBrowser(t.program.browsing), ScriptExhausted);
  }
  std::vector<std::string> TagFileNames() const {
    std::vector<std::string> names;
    for (const std::string& line : test::CrlfLines(t.dir.Read("quelt.fon")))
      names.push_back(line.substr(1, line.find("\",") - 1));
    return names;
  }
  test::TestProgram t;
  std::vector<std::string> notices;
};

TEST_P(BatchTest, TagsMeanTheBoardsTheyWereGivenTo) {
  const BatchCase& c = GetParam();
  Play(c.script);
  ASSERT_EQ(notices.size(), c.notices.size());
  for (std::size_t i = 0; i < notices.size(); ++i)
    EXPECT_EQ(notices[i].substr(0, c.notices[i].size()), c.notices[i]) << i;
  EXPECT_EQ(TagFileNames(), c.tag_file);
  for (long n = 1; n <= 4; ++n)
    EXPECT_EQ(t.program.tags.IsTagged(n), std::count(c.tagged.begin(), c.tagged.end(), n) > 0) << n;
  EXPECT_EQ(t.Row(1).substr(0, c.top_row.size()), c.top_row);
  if (c.shown_tagged >= 0) {
    EXPECT_EQ(t.ColourAt(2, 21), c.shown_tagged ? Colour::Dos(15, 3) : Colour::Dos(0, 7));
  }
  EXPECT_EQ(t.dir.Exists("syncterm.lst"), c.syncterm_written);
}

const BatchCase kBatchCases[] = {
    // The list replaced after "2400 Club" (board 2) was tagged.
    {"RenamedRestartShowsNoTag",
     Replace::Rename,
     "\r.~0@ \r",
     {kChanged},
     {"2400 Club"},
     {},
     "   2 Newcomer",
     0},
    {"RewrittenRestartShowsNoTag",
     Replace::Rewrite,
     "\r.~0@ \r",
     {kChanged},
     {"2400 Club"},
     {},
     "   2 Newcomer",
     0},
    {"RenamedTagOfTheNewBoardKeepsTheOldLine",
     Replace::Rename,
     "\r.~0 \r.",
     {},
     {"2400 Club", "Newcomer"},
     {2},
     "   2 Newcomer",
     1},
    {"RenamedUntagOfTheNewBoardTakesOnlyItsLine",
     Replace::Rename,
     "\r.~0 \r..",
     {},
     {"2400 Club"},
     {},
     "   2 Newcomer",
     0},
    {"RewrittenUntagOfTheNewBoardTakesOnlyItsLine",
     Replace::Rewrite,
     "\r.~0 \r..",
     {},
     {"2400 Club"},
     {},
     "   2 Newcomer",
     0},
    {"RenamedSyncTermRefuses",
     Replace::Rename,
     "\r.~" + std::string(kToSyncTerm) + "@ @ ",
     {kChanged, kRefused},
     {"2400 Club"},
     {},
     "   2 2400 Club",
     0},
    {"RewrittenSyncTermRefuses",
     Replace::Rewrite,
     "\r.~" + std::string(kToSyncTerm) + "@ @ ",
     {kChanged, kRefused},
     {"2400 Club"},
     {},
     "   2 2400 Club",
     0},
    {"RenamedConverterTakesTheBoardAsTagged",
     Replace::Rename,
     "\r.~#\r\033@",
     {kChanged},
     {"2400 Club"},
     {},
     "Hit Enter or Left Mouse"},
    {"RenamedBrowsingOnStartsAgain",
     Replace::Rename,
     "\r.~\r@ ",
     {kChanged},
     {"2400 Club"},
     {},
     "   1 Cheap Talk",
     0},
    {"RewrittenBrowsingOnStartsAgain",
     Replace::Rewrite,
     "\r.~\r@ ",
     {kChanged},
     {"2400 Club"},
     {},
     "   1 Cheap Talk",
     0},
    // Export after export, the list as it was.
    {"ASecondSyncTermExportWritesTheSameBoards",
     Replace::Never,
     ".\r\r." + std::string(kToSyncTerm) + "\r" + kToSyncTerm,
     {},
     {"Cheap Talk", "Zebra"},
     {1, 3},
     " 2 boards written to syncterm.lst",
     -1,
     true},
    {"TheFirstTagAfterAnExportBeginsTheNewBatch",
     Replace::Never,
     ".\r\r.#\0330.",
     {},
     {"Cheap Talk"},
     {1},
     "   1 Cheap Talk",
     1},
    {"TheFirstTagAfterAnExportOnAnotherBoard",
     Replace::Never,
     ".\r\r.#\0330\r.",
     {},
     {"2400 Club"},
     {2},
     "   2 2400 Club",
     1},
    {"TheMarksStayUntilThatTag",
     Replace::Never,
     ".\r\r.#\0330",
     {},
     {"Cheap Talk", "Zebra"},
     {1, 3},
     "   1 Cheap Talk",
     1},
    {"TagAllAfterAnExportTagsEveryBoard",
     Replace::Never,
     ".#\033*",
     {},
     {"Cheap Talk", "2400 Club", "Zebra"},
     {1, 2, 3},
     "End of List reached"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BatchTest, testing::ValuesIn(kBatchCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(WriteQuotedField, TrimsAndQuotes) {
  std::string record = "x";
  WriteQuotedField(record, "  two words ");
  WriteQuotedField(record, "");
  EXPECT_EQ(record, "x\"two words\",\"\",");
}

}  // namespace
}  // namespace quelt

/*
 * Runs RunImport on mail-merge records of 122 lines and checks the board list it writes to
 * quelt.lst, the console rows and the early exits. A test changes lines of a MergeText by number
 * and passes the text to Run, which imports it and answers the output file. An entry line has 77
 * columns: name and sysop in 1 to 28, phone from 31, rating at 44, flags in 46 to 64 and codes in
 * 67 to 75. A comment, or a sysop that finds no room, follows on a second line.
 */
#include "make/import.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/program_exit.h"
#include "core/text_helpers.h"
#include "list/list_entry.h"
#include "make/merge_fixture.h"
#include "make/merge_record.h"
#include "platform/key_codes.h"
#include "support/console_fixture.h"
#include "support/scratch_dir.h"

namespace quelt {
namespace {

using test::Crlf;
using test::MergeText;

// What the import takes beside the console and the tables: the entry and the mail-merge record.
struct ImportRecords : test::ConsoleFixture {
  // Kept from one import to the next within a test, so the loops below also show that nothing
  // leaks between records: an empty comment after "Fast board" must give no second line.
  ListEntry entry;
  MergeRecord record;
};

struct Import : ::testing::Test {
  ImportRecords t;

  // Imports the text as march.txt; answers quelt.lst.
  std::string Run(const std::string& input) {
    t.dir.Write("march.txt", input);
    t.settings.list_file_name = "march.txt";
    RunImport(t.console, t.entry, t.record, t.settings, t.tables);
    return t.dir.Read("quelt.lst");
  }
  std::string RunOne(const MergeText& record) { return Run(record.Text()); }
};

// Columns count from 1 and last is included: 46 to 64 gives the 19 characters from index 45.
// substr throws if the line ends before first - 1.
std::string Column(const std::string& line, int first, int last) {
  return line.substr(static_cast<std::size_t>(first - 1),
                     static_cast<std::size_t>(last - first + 1));
}

TEST_F(Import, WritesTheEntryLayout) {
  MergeText r;
  r[1] = "EXAMPLE BOARD";
  r[7] = "JOE SAMPLE";
  r[19] = "Y";   // A
  r[29] = "12";  // F
  r[31] = "2";   // G
  r[43] = "5";   // M
  const auto lines = test::CrlfLines(RunOne(r));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            "EXAMPLE BOARD w/JOE SAMPLE  | 303-555-0142 7 AFGM               | I VHA P B |");
}

// Name and sysop share 28 columns. The name of 20 letters plus " w/FIVE5" fills them exactly;
// SIXSIX would need 29 and moves in front of the comment. With the comment of 71 characters that
// would make a line of 82, so the sysop is dropped and the comment stays whole.
TEST_F(Import, SysopGoesToLineOneOnlyWhenItFits) {
  struct Case {
    std::string sysop;
    std::string comment;
    std::string line1;
    std::string line2;
  };
  const std::string name(20, 'N');
  const Case cases[] = {
      {"FIVE5", "", name + " w/FIVE5", ""},
      {"SIXSIX", "Fast board", name, " w/SIXSIX. Fast board"},
      {"SIXSIX", "", name, " w/SIXSIX"},
      {"", "", name, ""},
      {"", "Fast board", name, " Fast board"},
      {"SIXSIX", std::string(71, 'c'), name, " " + std::string(71, 'c')},  // no room: dropped
  };
  for (const Case& c : cases) {
    MergeText r;
    r[1] = name;
    r[7] = c.sysop;
    r[102] = c.comment;
    const auto lines = test::CrlfLines(RunOne(r));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(TrimRight(Column(lines[0], 1, 28)), c.line1) << c.sysop;
    EXPECT_EQ(lines.size() > 1 ? lines[1] : "", c.line2) << c.sysop << " / " << c.comment;
  }
}

// The star starts at 9600 itself. The baud is compared as a number: as text, 14400 would sort
// below 9600 and lose it.
TEST_F(Import, MinimumBaudSetsTheStar) {
  struct Case {
    std::string baud;
    std::string flags;
  };
  const Case cases[] = {{"9600", "*"}, {"9599", ""}, {"14400", "*"}, {"", ""}};
  for (const Case& c : cases) {
    MergeText r;
    r[11] = c.baud;
    const auto lines = test::CrlfLines(RunOne(r));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(TrimRight(Column(lines[0], 46, 64)), c.flags) << c.baud;
  }
}

TEST_F(Import, FrontLettersAndTheStar) {
  struct Case {
    std::string baud;
    std::string flags;
  };
  // The star goes behind the three front letters but before the ordinary ones.
  const Case cases[] = {{"", "-+!A"}, {"9600", "-+!*A"}};
  for (const Case& c : cases) {
    MergeText r;
    r[11] = c.baud;
    for (int line : {19, 72, 73, 74}) r[line] = "Y";
    const auto lines = test::CrlfLines(RunOne(r));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(TrimRight(Column(lines[0], 46, 64)), c.flags);
  }
}

TEST_F(Import, IbeccLetterMovesToColumn29) {
  MergeText r;
  r[36] = "yes";  // i
  r[35] = "Y";    // I
  const auto lines = test::CrlfLines(RunOne(r));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0][28], 'I');
  EXPECT_EQ(TrimRight(Column(lines[0], 46, 64)), "I");
}

TEST_F(Import, RatingCharacter) {
  struct Case {
    std::string rating;
    char shown;
  };
  // The rating is rounded first, 7.5 to 8 and 6.4 to 6. From 10 up it shows as +, and 5 or less,
  // or text without a number, as the bar, so it takes one character whatever its value.
  const Case cases[] = {{"7", '7'}, {"10", '+'}, {"12", '+'},  {"5", '|'},   {"0", '|'},
                        {"x", '|'}, {"", '|'},   {"7.5", '8'}, {"6.4", '6'}, {"-3", '|'}};
  for (const Case& c : cases) {
    MergeText r;
    r[122] = c.rating;
    const auto lines = test::CrlfLines(RunOne(r));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0][43], c.shown) << "rating '" << c.rating << "'";
    EXPECT_EQ(lines[0].size(), 77u);
  }
}

// Each code has a fixed column: the missing V and A leave blanks at 69 and 71, and H, P and B must
// not move left.
TEST_F(Import, EmptyCodeLineLeavesABlank) {
  MergeText r;
  r[14] = "";
  r[16] = "   ";
  const auto lines = test::CrlfLines(RunOne(r));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Column(lines[0], 67, 75), "I  H  P B");
}

TEST_F(Import, TooManyFlagLettersKeepTheFirst18) {
  MergeText r;
  for (int line = 19; line <= 78; ++line) r[line] = line == 36 ? "N" : "Y";
  // These lines are counts, where a Y would set no letter.
  for (int line : {23, 29, 31, 39, 40, 41, 43, 45, 53}) r[line] = "1";
  const auto lines = test::CrlfLines(RunOne(r));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), 77u);
  EXPECT_EQ(lines[0][64], '|');
  EXPECT_EQ(lines[0][76], '|');
  // Three front letters and fifteen others make 18, and column 64 stays blank before the bar.
  EXPECT_EQ(Column(lines[0], 46, 64), "-+!AaBbCcDdEeFfGgH ");
}

TEST_F(Import, AnImportedEntryIsNeverInactive) {
  MergeText r;
  r[5] = "N";
  const auto lines = test::CrlfLines(RunOne(r));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0][0], '*');
}

TEST_F(Import, RecordsInOrder) {
  MergeText a, b;
  a[1] = "FIRST";
  b[1] = "SECOND";
  b[102] = "Comment";
  const auto lines = test::CrlfLines(Run(a.Text() + b.Text()));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(TrimRight(Column(lines[0], 1, 28)), "FIRST");
  EXPECT_EQ(TrimRight(Column(lines[1], 1, 28)), "SECOND");
  EXPECT_EQ(lines[2], " Comment");
}

TEST_F(Import, RecordCutShortWritesNothingOfIt) {
  MergeText a, b;
  a[1] = "WHOLE";
  b[1] = "CUT";
  // The second record stops after 60 of its 122 lines, with its name already read, so an entry may
  // be written only once its record is complete.
  const auto lines = test::CrlfLines(Run(a.Text() + b.Text(60)));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(TrimRight(Column(lines[0], 1, 28)), "WHOLE");
}

TEST_F(Import, LineFeedsAloneAndBlanksAroundFieldsReadTheSame) {
  MergeText r;
  r[1] = "  SPACED  ";
  std::string text = r.Text();
  std::string lf;
  for (char c : text)
    if (c != '\r') lf += c;
  const auto lines = test::CrlfLines(Run(lf));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(TrimRight(Column(lines[0], 1, 28)), "SPACED");
}

TEST_F(Import, EmptyInputGivesAnEmptyListAndTheHeader) {
  t.dir.Write("quelt.lst", "old list\r\n");
  EXPECT_EQ(Run(""), "");
  EXPECT_TRUE(t.dir.Exists("quelt.lst"));
  EXPECT_EQ(TrimRight(t.Row(1)),
            "Preparing a Plimsol's Format BBS List from File Express Mail Merge");
  EXPECT_EQ(TrimRight(t.Row(2)), "Hit F1 to abort. Input File: march.txt. Output File: quelt.lst.");
  EXPECT_EQ(TrimRight(t.Row(4)), "");
}

TEST_F(Import, MissingInputLeavesTheOldOutput) {
  // The input has to be found before the output is emptied, or a wrong file name would cost the
  // old list.
  t.dir.Write("quelt.lst", "old list\r\n");
  t.settings.list_file_name = "gone.txt";
  RunImport(t.console, t.entry, t.record, t.settings, t.tables);
  EXPECT_EQ(t.dir.Read("quelt.lst"), "old list\r\n");
}

TEST_F(Import, InputNamedLikeTheOutputIsNotDestroyed) {
  MergeText r;
  t.dir.Write("quelt.lst", r.Text());
  // The two names differ as text but mean the same file, so comparing the strings isn't enough.
  // Emptying the output would erase the records before they are read.
  t.settings.list_file_name = "./quelt.lst";
  RunImport(t.console, t.entry, t.record, t.settings, t.tables);
  EXPECT_EQ(t.dir.Read("quelt.lst"), r.Text());
}

TEST_F(Import, ProgressRowAndEntryRows) {
  MergeText r;
  r[102] = "Comment";
  std::string text;
  for (int i = 0; i < 83; ++i) text += r.Text();  // 10126 lines
  Run(text);
  // The line count is shown in two parts, ten thousands and the rest: 83 * 122 = 10126 appears as
  // 1 and 126.
  EXPECT_EQ(TrimRight(t.Row(4)), "Processing BBS   83     1 126");
  EXPECT_EQ(TrimRight(t.Row(6)),
            "TEST BOARD                  | 303-555-0142 7                    | I VHA P B |");
  EXPECT_EQ(TrimRight(t.Row(7)), " Comment");
  EXPECT_EQ(t.ColourAt(4, 1), Colour::Dos(15, 0));
}

TEST_F(Import, ProgressCountsOnlyToTenThousandInTheLowPart) {
  MergeText r;
  Run(r.Text() + r.Text());
  EXPECT_EQ(TrimRight(t.Row(4)), "Processing BBS    2     0 244");
}

// Room for the record number once it has five digits: "BBS" and the number stay apart.
TEST_F(Import, ProgressRowOfAFiveDigitRecordNumber) {
  // 10000 records have 1220000 lines, shown as 122 and 0.
  const std::string record = MergeText().Text();
  std::string text;
  text.reserve(record.size() * 10000);
  for (int i = 0; i < 10000; ++i) text += record;
  Run(text);
  EXPECT_EQ(TrimRight(t.Row(4)), "Processing BBS 10000   122   0");
}

struct SummaryCase {
  const char* name;
  std::string input;  // march.txt; the input is gone.txt when it is null
  // Chooses the name put in the settings; march.txt is written in either case.
  bool input_missing;
  std::string said;
  bool failed;
};

TEST_F(Import, SaysWhatWasWrittenBeforeTheCredits) {
  const std::string one = MergeText().Text();
  const SummaryCase cases[] = {
      {"one record", one, false, "1 board written to quelt.lst.", false},
      {"two records", one + one, false, "2 boards written to quelt.lst.", false},
      {"empty input", "", false, "0 boards written to quelt.lst.", false},
      {"cut record", one + MergeText().Text(60), false,
       "1 board written to quelt.lst; 1 record left out: march.txt ends inside it.", true},
      {"missing input", "", true,
       "Can't read gone.txt: no such file or directory. Nothing was imported.", true},
  };
  for (const SummaryCase& c : cases) {
    // Fresh for each case, so a run_failed set by one can't count for the next.
    ImportRecords u;
    u.dir.Write("march.txt", c.input);
    u.settings.list_file_name = c.input_missing ? "gone.txt" : "march.txt";
    const double start = u.platform.now_seconds;
    const ImportSummary summary = RunImport(u.console, u.entry, u.record, u.settings, u.tables);
    EXPECT_EQ(TrimRight(u.Row(24)), c.said) << c.name;
    EXPECT_EQ(u.ColourAt(24, 1), Colour::Dos(14, 0)) << c.name;
    EXPECT_EQ(summary.Failed(), c.failed) << c.name;
    EXPECT_EQ(u.console.run_failed, c.failed) << c.name;
    EXPECT_GE(u.platform.now_seconds - start, 4.0) << c.name;  // time to read it
  }
}

TEST_F(Import, F1KeepsTheLinesWrittenSoFar) {
  MergeText r;
  std::string text;
  for (int i = 0; i < 5; ++i) text += r.Text();
  t.dir.Write("march.txt", text);
  t.settings.list_file_name = "march.txt";
  t.platform.Press(Key::Extended(key::Scan::F1));
  static_cast<Platform&>(t.platform).Keys().AwaitInput();  // F1 is waiting when the import starts
  EXPECT_THROW(RunImport(t.console, t.entry, t.record, t.settings, t.tables), ProgramExit);
  EXPECT_TRUE(t.dir.Exists("quelt.lst"));
  // F1 is seen before the first entry is written, so the file has been created but holds nothing.
  EXPECT_EQ(t.dir.Read("quelt.lst"), "");
}

TEST_F(Import, RecordCheckHaltsWithoutWritingTheRecord) {
  // The record has 122 lines, so expecting 121 makes the check fail before its entry is written.
  t.settings.import_lines_expected = 121;
  MergeText r;
  t.dir.Write("march.txt", r.Text());
  t.settings.list_file_name = "march.txt";
  EXPECT_THROW(RunImport(t.console, t.entry, t.record, t.settings, t.tables), ProgramExit);
  EXPECT_EQ(t.dir.Read("quelt.lst"), "");
}

}  // namespace
}  // namespace quelt

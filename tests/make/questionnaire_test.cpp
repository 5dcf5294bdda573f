/*
 * Drives the six pages of the questionnaire with scripted keys and checks the screen, the page
 * files quelt.ps1 to quelt.ps6 and the finished record. Keys are queued first and used up once
 * RunQuestionnaire runs: leaving a page stores its answers in its page file, Escape turns them
 * into one record, and a successful save removes the page files. A script without Escape ends in
 * ScriptExhausted, which leaves the form on the screen for checking. Time comes from the test
 * platform, so the output name is known beforehand.
 */
#include "make/questionnaire.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <vector>

#include "core/program_exit.h"
#include "core/text_helpers.h"
#include "list/list_entry.h"
#include "make/merge_record.h"
#include "platform/key_codes.h"
#include "platform/posix/safe_file.h"
#include "support/console_fixture.h"
#include "support/scratch_dir.h"

namespace quelt {
namespace {

constexpr Key kEscape = Key::Of(key::kEscape);
constexpr Key kEnter = Key::Of(key::kEnter);
constexpr Key kBackspace = Key::Of(key::kBackspace);
constexpr Key kUp = Key::Extended(key::Scan::Up);
constexpr Key kLeft = Key::Extended(key::Scan::Left);
constexpr Key kRight = Key::Extended(key::Scan::Right);
// Month, day and two-digit year, then the seconds since midnight with a full stop after their
// second digit: 122326 and 36000 give 12232636.000.
constexpr const char* kOutput = "12232636.000";  // 12-23-2026, 10:00:00

// What the questionnaire takes beside the console: the entry and the mail-merge record.
struct QuestionnaireRecords : test::ConsoleFixture {
  ListEntry entry;
  MergeRecord record;
};

struct Questionnaire : ::testing::Test {
  QuestionnaireRecords t;

  // Moves the highlight down from row 3 of a fresh page to row.
  Questionnaire& ToRow(int row) {
    // Enter moves down one row, so this takes row - 3 presses. On a page seen before it would
    // count wrongly, because the highlight returns to the row it was left on.
    for (int r = 3; r < row; ++r) t.platform.Press(kEnter);
    return *this;
  }
  Questionnaire& Type(std::string_view text) {
    t.platform.Type(text);
    return *this;
  }
  Questionnaire& Press(Key key) {
    t.platform.Press(key);
    return *this;
  }

  // Escape, then the record written, one line each (1-based: element 0 is empty).
  std::vector<std::string> SaveAndRead() {
    t.platform.Press(kEscape);
    RunQuestionnaire(t.console, t.entry, t.record, t.settings);
    std::vector<std::string> lines = test::CrlfLines(t.dir.Read(kOutput));
    lines.insert(lines.begin(), "");  // so that lines[n] is line n
    return lines;
  }
  void RunUntilTheScriptEnds() {
    try {
      RunQuestionnaire(t.console, t.entry, t.record, t.settings);
    } catch (const ScriptExhausted&) {
    }
  }
};

TEST_F(Questionnaire, NameFromDateTimeAndChance) {
  EXPECT_EQ(MakeQuestionnaireName(t.console.platform.Time()), "12232636.000");
  // 5.25 gives just three digits, 525, where 36000 gave five; the random number supplies the last
  // two.
  t.platform.now_seconds = 5.25;
  t.platform.date = "01-02-1994";
  const std::string name = MakeQuestionnaireName(t.console.platform.Time());
  ASSERT_EQ(name.size(), 12u);
  EXPECT_EQ(name.substr(0, 9), "01029452.");  // 010294, then 525 without its full stop
  EXPECT_EQ(name[9], '5');
  EXPECT_EQ(name[10], '1');  // the random number runs from 10000 to 19998
}

TEST_F(Questionnaire, FrameAndFirstPage) {
  RunUntilTheScriptEnds();
  // Rows 1 and 2 are the frame, 3 to 24 the questions, and 25 holds the page number and the help.
  EXPECT_EQ(TrimRight(t.Row(1)), "BBS LIST QUESTIONNAIRE TO BE SAVED ON FILE 12232636.000");
  EXPECT_EQ(TrimRight(t.Row(2)), "UPLOAD OR SEND VIA E-MAIL TO Plimsol's BBS");
  EXPECT_EQ(t.ColourAt(1, 80), Colour::Dos(11, 5));
  EXPECT_EQ(t.ColourAt(2, 80), Colour::Dos(11, 5));
  EXPECT_EQ(t.Row(25).substr(0, 6), "Page:1");
  EXPECT_EQ(t.ColourAt(25, 1), Colour::Dos(14, 1));
  EXPECT_EQ(TrimRight(t.Row(25).substr(8)).substr(0, 4), "Use ");
  // The arrows take several bytes each, so byte offsets match columns only before the first one;
  // the text is searched for instead.
  EXPECT_NE(
      t.Row(25).find(
          "Use \u2191 and \u25c4\u2500\u2518.  \u25c4\u25ba for other screens.  Esc when done."),
      std::string::npos);
  EXPECT_EQ(t.ColourAt(25, 9), Colour::Dos(11, 1));
  EXPECT_EQ(TrimRight(t.Row(4)), "BBS Name:");
  EXPECT_EQ(TrimRight(t.Row(10)), "If not, when will it be? (mmddyyyy)");
  EXPECT_EQ(TrimRight(t.Row(24)), "Callback Verifier?");
  EXPECT_EQ(t.ColourAt(4, 1), Colour::Dos(15, 1));
  // The first row is highlighted over its whole width.
  EXPECT_EQ(TrimRight(t.Row(3)), "Are you the sysop?");
  EXPECT_EQ(t.ColourAt(3, 1), Colour::Dos(1, 7));
  EXPECT_EQ(t.ColourAt(3, 80), Colour::Dos(1, 7));
  EXPECT_EQ(t.platform.Screen().CursorCol(), 19);
}

TEST_F(Questionnaire, AreYouTheSysop) {
  struct Case {
    std::string answer;
    std::string line2;
  };
  // The first letter after leading blanks decides, in either case; an answer that doesn't start
  // with y counts as no.
  const Case cases[] = {{"yes", "1"}, {"Y", "1"},     {"no", "0"},
                        {"", "0"},    {"maybe", "0"}, {"  yep", "1"}};
  for (const Case& c : cases) {
    QuestionnaireRecords fresh;
    fresh.platform.Type(c.answer).Press(kEscape);
    RunQuestionnaire(fresh.console, fresh.entry, fresh.record, fresh.settings);
    const std::string record = fresh.dir.Read(kOutput);
    EXPECT_EQ(record.substr(0, record.find("\r\n", record.find("\r\n") + 2)), "\r\n" + c.line2)
        << "answer '" << c.answer << "'";
  }
}

TEST_F(Questionnaire, AnswersStopAtColumn80) {
  // 61 columns are free, so 9 of the 70 letters are dropped at the edge. Backspace then removes
  // the 61st, and b takes its place in column 80.
  Type(std::string(70, 'a')).Press(kBackspace).Type("b");
  RunUntilTheScriptEnds();
  // "Are you the sysop? " ends at column 18; answers fill columns 20 to 80.
  EXPECT_EQ(t.Row(3).substr(19), std::string(60, 'a') + "b");
  EXPECT_EQ(t.ColourAt(3, 80), Colour::Dos(1, 7));
}

TEST_F(Questionnaire, BackspaceOnAnEmptyAnswerLeavesTheQuestion) {
  // Two letters and four Backspaces: the two extra ones must not eat into the question text.
  Type("ab").Press(kBackspace).Press(kBackspace).Press(kBackspace).Press(kBackspace);
  RunUntilTheScriptEnds();
  EXPECT_EQ(TrimRight(t.Row(3)), "Are you the sysop?");
}

TEST_F(Questionnaire, RowsWrapBothWays) {
  Press(kUp);
  RunUntilTheScriptEnds();
  EXPECT_EQ(t.ColourAt(24, 1), Colour::Dos(1, 7));
  EXPECT_EQ(t.ColourAt(3, 1), Colour::Dos(15, 1));

  QuestionnaireRecords again;
  // Up goes from row 3 to row 24, and Enter from there back to row 3.
  again.platform.Press(kUp).Press(kEnter);
  try {
    RunQuestionnaire(again.console, again.entry, again.record, again.settings);
  } catch (const ScriptExhausted&) {
  }
  EXPECT_EQ(again.ColourAt(3, 1), Colour::Dos(1, 7));
  EXPECT_EQ(again.ColourAt(24, 1), Colour::Dos(15, 1));
}

TEST_F(Questionnaire, PagesWrapBothWays) {
  Press(kLeft);
  RunUntilTheScriptEnds();
  EXPECT_EQ(t.Row(25).substr(0, 6), "Page:6");
  EXPECT_EQ(TrimRight(t.Row(3)), "Slogan1:");

  QuestionnaireRecords again;
  again.platform.Press(kLeft).Press(kRight);
  try {
    RunQuestionnaire(again.console, again.entry, again.record, again.settings);
  } catch (const ScriptExhausted&) {
  }
  EXPECT_EQ(again.Row(25).substr(0, 6), "Page:1");
}

TEST_F(Questionnaire, ComingBackShowsTheAnswersAndTheRowLeft) {
  ToRow(4).Type("The Pit").Press(kRight).Type("2").Press(kLeft);
  RunUntilTheScriptEnds();
  EXPECT_EQ(t.Row(25).substr(0, 6), "Page:1");
  EXPECT_EQ(TrimRight(t.Row(4)), "BBS Name: The Pit");
  EXPECT_EQ(t.ColourAt(4, 1), Colour::Dos(1, 7));
  EXPECT_EQ(t.ColourAt(3, 1), Colour::Dos(15, 1));
  // Page 2 was stored when Left was pressed. The answer of screen row 3 is the third line of the
  // file, after two empty ones.
  EXPECT_EQ(t.dir.Read("quelt.ps2").substr(0, 11), "\r\n\r\n2\r\n\r\n\r\n");
}

TEST_F(Questionnaire, OnlyPageOneVisited) {
  Type("yes");
  ToRow(4).Type("The Pit").Press(kEnter).Type("Al").Press(kEnter).Type("Alan Lee");
  Press(kEnter).Type("303-555-0142");
  Press(kEnter).Press(kEnter).Type("Y");  // row 9
  for (int r = 9; r < 23; ++r) Press(kEnter);
  Type("2").Press(kEnter).Type("yes");
  const auto lines = SaveAndRead();
  ASSERT_EQ(lines.size(), 123u);
  EXPECT_EQ(lines[1], "The Pit");
  EXPECT_EQ(lines[2], "1");
  EXPECT_EQ(lines[3], "12232026");
  EXPECT_EQ(lines[5], "Y");
  EXPECT_EQ(lines[7], "Al");
  EXPECT_EQ(lines[8], "Alan Lee");
  EXPECT_EQ(lines[12], "303-555-0142");
  EXPECT_EQ(lines[23], " 2 ");  // C
  EXPECT_EQ(lines[24], "Y");    // c
  // Pages 2 to 6 were never shown, yet their lines are in the record: codes and texts empty,
  // counts as 0 and yes/no answers as N.
  for (int n = 13; n <= 18; ++n) EXPECT_EQ(lines[static_cast<std::size_t>(n)], "") << n;
  for (int n : {29, 31, 39, 40, 41, 43, 45, 53})
    EXPECT_EQ(lines[static_cast<std::size_t>(n)], " 0 ") << n;
  EXPECT_EQ(lines[19], "N");
  EXPECT_EQ(lines[70], "N");
  EXPECT_EQ(lines[111], "");
  EXPECT_EQ(lines[122], "");
  // A save removes the page files; when the record can't be written, they stay, because they hold
  // the answers.
  EXPECT_FALSE(t.dir.Exists("quelt.ps1"));
  EXPECT_EQ(t.platform.beeps, 1);
}

TEST_F(Questionnaire, CountsAndYesNoFromLaterPages) {
  // Page 5: "Number of nets: " at row 7; page 1 row 24 "Callback Verifier? ".
  ToRow(24).Type("sure").Press(kLeft).Press(kLeft);
  // Left twice leads from page 1 over page 6 to page 5, which opens on row 3, so four presses of
  // Enter reach row 7.
  ToRow(7).Type("3");
  const auto lines = SaveAndRead();
  ASSERT_EQ(lines.size(), 123u);
  EXPECT_EQ(lines[45], " 3 ");
  EXPECT_EQ(lines[24], "N");
  for (int page = 1; page <= 6; ++page)
    EXPECT_FALSE(t.dir.Exists("quelt.ps" + std::to_string(page))) << page;
}

TEST_F(Questionnaire, CommentOneIsWritten) {
  Press(kLeft);
  ToRow(16).Type("Come on by");
  const auto lines = SaveAndRead();
  ASSERT_EQ(lines.size(), 123u);
  EXPECT_EQ(lines[102], "Come on by");
}

TEST_F(Questionnaire, SavingRows) {
  t.platform.Press(kEscape);
  RunQuestionnaire(t.console, t.entry, t.record, t.settings);
  EXPECT_EQ(TrimRight(t.Row(1)), "SAVING QUESTIONNAIRE ON FILE 12232636.000");
  EXPECT_EQ(t.ColourAt(1, 80), Colour::Dos(0, 7));
  EXPECT_EQ(TrimRight(t.Row(2)), "WAIT...");
  EXPECT_EQ(t.ColourAt(2, 1), Colour::Dos(16, 7));
  // The test clock starts at 36000, which is 10:00:00, so the message stays for at least two
  // seconds.
  EXPECT_GE(t.platform.now_seconds, 36002.0);
}

TEST_F(Questionnaire, KeysWithoutACharacterAreNotTyped) {
  // Neither key types a character or moves the highlight, so the y still lands on row 3.
  Press(Key::Extended(key::Scan::Home)).Press(Key::Of(key::kTab)).Type("y");
  RunUntilTheScriptEnds();
  EXPECT_EQ(TrimRight(t.Row(3)), "Are you the sysop? y");
}

TEST_F(Questionnaire, NeverReplacesAnExistingFile) {
  t.dir.Write(kOutput, "someone else's\r\n");
  // The helper reads kOutput, which is the other file here, so the new record is looked up in the
  // directory below.
  const auto lines = SaveAndRead();
  EXPECT_EQ(t.dir.Read(kOutput), "someone else's\r\n");
  std::vector<std::string> made;
  for (const auto& entry : std::filesystem::directory_iterator(t.dir.path()))
    made.push_back(entry.path().filename().string());
  ASSERT_EQ(made.size(), 2u);
  // directory_iterator gives no fixed order, so the new file can be either of the two. Two entries
  // also mean that no page file is left.
  const std::string other = made[0] == kOutput ? made[1] : made[0];
  EXPECT_EQ(other, "12232636.001");  // the clock moved on to the next second
  EXPECT_EQ(t.dir.Read(other).substr(0, 2), "\r\n");
}

// F1, and the end of the script standing for a signal or a closed terminal: no empty record
// is left, and the page on the screen keeps its answers in its page file like the others.
TEST_F(Questionnaire, LeavingInsideTheFormLeavesNoRecordAndKeepsTheAnswers) {
  for (const bool f1 : {true, false}) {
    SCOPED_TRACE(f1 ? "F1" : "script ended");
    QuestionnaireRecords u;
    // Right stores page 1, but page 2 is still being filled when the run ends, so its file has to
    // be written on the way out through the exception.
    u.platform.Type("yes").Press(kRight).Type("x");
    if (f1) u.platform.Press(Key::Extended(key::Scan::F1));
    try {
      RunQuestionnaire(u.console, u.entry, u.record, u.settings);
      ADD_FAILURE() << "the questionnaire returned";
    } catch (const ProgramExit&) {
      EXPECT_TRUE(f1);
    } catch (const ScriptExhausted&) {
      EXPECT_FALSE(f1);
    }
    EXPECT_FALSE(u.dir.Exists(kOutput));
    EXPECT_EQ(u.dir.Read("quelt.ps1").substr(0, 9), "\r\n\r\nyes\r\n");
    EXPECT_EQ(u.dir.Read("quelt.ps2").substr(0, 7), "\r\n\r\nx\r\n");
  }
}

TEST_F(Questionnaire, ASecondOneInTheSameDirectorySaysThePagesAreInUse) {
  const DirectoryLock first(t.dir.path());  // what a questionnaire running there holds
  ASSERT_TRUE(first.Held());
  t.dir.Write("quelt.ps1", "the first one's page\r\n");
  // If the form ran in spite of the lock, this answer would replace the other page; the unchanged
  // quelt.ps1 below rules that out.
  Type("yes").Press(kEscape).Press(kEscape);
  RunQuestionnaire(t.console, t.entry, t.record, t.settings);
  EXPECT_EQ(TrimRight(t.Row(1)),
            "PAGE FILES quelt.ps1 TO quelt.ps6 ARE IN USE BY ANOTHER QUESTIONNAIRE");
  EXPECT_EQ(TrimRight(t.Row(2)), "NOTHING WAS SAVED.  PRESS A KEY.");
  EXPECT_TRUE(t.console.run_failed);
  EXPECT_EQ(t.dir.Read("quelt.ps1"), "the first one's page\r\n");
  EXPECT_FALSE(t.dir.Exists(kOutput));
}

TEST_F(Questionnaire, OutputThatCannotBeCreated) {
  t.settings.work_dir = t.dir / "gone";
  // One Escape is all the script holds, so the failure has to show before the form takes a key;
  // otherwise the form would use it up and PRESS A KEY would find none.
  Press(kEscape);
  RunQuestionnaire(t.console, t.entry, t.record, t.settings);
  EXPECT_EQ(TrimRight(t.Row(1)),
            "CAN'T WRITE QUESTIONNAIRE FILE 12232636.000 -- DISK FULL OR WRITE-PROTECTED?");
  EXPECT_EQ(TrimRight(t.Row(2)), "NOTHING WAS SAVED.  PRESS A KEY.");
}

TEST_F(Questionnaire, PageFileThatCannotBeWritten) {
  // A directory under the page file's name makes the write fail even for a user whom permission
  // bits wouldn't stop.
  std::filesystem::create_directory(t.dir / "quelt.ps2");
  // The first Right stores page 1, the second fails on page 2, and Escape answers the message.
  Type("yes").Press(kRight).Type("3").Press(kRight).Press(kEscape);
  RunQuestionnaire(t.console, t.entry, t.record, t.settings);
  EXPECT_EQ(TrimRight(t.Row(1)),
            "CAN'T WRITE PAGE FILE quelt.ps2 -- DISK FULL OR WRITE-PROTECTED?");
  EXPECT_NE(t.Row(2).find("STAY IN THEIR PAGE FILES"), std::string::npos);
  EXPECT_EQ(t.dir.Read("quelt.ps1").substr(0, 9), "\r\n\r\nyes\r\n");
  EXPECT_FALSE(t.dir.Exists(kOutput));
}

// A file size limit makes the record's write fail as a full disk would.
TEST_F(Questionnaire, RecordThatCannotBeWritten) {
  // The first Escape starts the save, the second answers PRESS A KEY.
  Type("yes").Press(kEscape).Press(kEscape);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // Lowering just the soft limit lets the test raise it again. 100 bytes are enough for page 1's
  // file but not for the record, whose 122 line ends alone take 244.
  small.rlim_cur = 100;
  // The default action of SIGXFSZ ends the process; ignored, it lets the write fail with an error
  // instead. It is set before the limit and put back after it, so the signal can't strike in
  // between.
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  RunQuestionnaire(t.console, t.entry, t.record, t.settings);
  // The limit covers the whole process, so it is lifted before the checks, whose own output may go
  // to a file.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(TrimRight(t.Row(1)),
            "CAN'T WRITE QUESTIONNAIRE FILE 12232636.000 -- DISK FULL OR WRITE-PROTECTED?");
  EXPECT_EQ(TrimRight(t.Row(2)),
            "YOUR ANSWERS STAY IN THE PAGE FILES quelt.ps1 TO quelt.ps6.  PRESS A KEY.");
  EXPECT_EQ(t.dir.Read("quelt.ps1").substr(0, 9), "\r\n\r\nyes\r\n");
  EXPECT_FALSE(t.dir.Exists(kOutput));
}

}  // namespace
}  // namespace quelt

/*
 * Drives ExportTagged with scripted keys and clicks on a test console and checks what it leaves
 * behind: the screen rows, runcvt.bat, quelt.fo1 and the command that would have run. The fixture
 * puts a tag file into its directory; a test then marks a tag, queues its input and calls Export,
 * which also checks that the script was used up. Input has to be queued before the call, because
 * the export reads it while it runs. One flag picks between the cvtfon menu and the fondir menu,
 * and a table of cases walks through both.
 */
#include "export/export_tagged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/console_helpers.h"
#include "core/house_style.h"
#include "core/program_exit.h"
#include "export/fondir_input.h"
#include "export/tags.h"
#include "list/geography.h"
#include "platform/key_codes.h"
#include "support/console_fixture.h"
#include "support/hostile_files.h"
#include "support/tags_for_test.h"

namespace quelt {
namespace {

using test::Crlf;

constexpr Key kUp = Key::Extended(key::Scan::Up);
constexpr Key kDown = Key::Extended(key::Scan::Down);
constexpr Key kEnter = Key::Of(key::kEnter);
constexpr Key kEscape = Key::Of(key::kEscape);

// Two records: the first reaches quelt.fo1, the second, with the one-letter name, is the one the
// fondir input must leave out.
const std::string kTagFile =
    Crlf({R"("Bob's BBS","555-1234","2400","N81",)", R"("A","555-1234","300","???",)"});

class ExportTaggedTest : public ::testing::Test {
 protected:
  ExportTaggedTest() {
    t.dir.Write("quelt.fon", kTagFile);
    // Stands in for starting a program: it records the arguments and reports exit code 0, so no
    // real converter is started.
    t.platform.on_run = [this](const std::vector<std::string>& argv, const std::filesystem::path&) {
      run_args.push_back(argv);
      return 0;
    };
  }
  // One mark is enough to get past the NothingTagged return; for the fondir menu the records come
  // from quelt.fon, whatever the number.
  void Tag() { TagsForTest::Mark(tags, 7); }
  void Keys(const std::vector<Key>& keys) {
    for (const Key k : keys) t.platform.Press(k);
  }
  ExportResult Export(bool via_cvtfon) {
    const ExportResult result =
        ExportTagged(t.console, tags, geo, t.settings, t.tables, style, via_cvtfon);
    // A key or click left over means the export returned sooner than the test expects. A throw
    // from ExportTagged skips this check; the tests that expect ProgramExit call ExportTagged
    // directly.
    EXPECT_TRUE(t.platform.ScriptDone());
    return result;
  }
  // Enter on the menu item reached by the moves, then Escape on the run screen.
  std::string BatchAfter(bool via_cvtfon, const std::vector<Key>& moves) {
    Tag();
    Keys(moves);
    // With Escape on the run screen the batch is read back as written, without its commands having
    // run.
    Keys({kEnter, kEscape});
    EXPECT_EQ(Export(via_cvtfon), ExportResult::ConverterPrepared);
    return t.dir.Read("runcvt.bat");
  }

  test::ConsoleFixture t;
  Tags tags;
  Geography geo;
  HouseStyle style;
  std::vector<std::vector<std::string>> run_args;
};

TEST_F(ExportTaggedTest, NothingTaggedGivesTheLowToneAndTouchesNothing) {
  const auto screen_before = t.platform.Screen().Generation();
  EXPECT_EQ(Export(false), ExportResult::NothingTagged);
  ASSERT_EQ(t.platform.tones.size(), 1u);
  EXPECT_EQ(t.platform.tones[0].hz, 60);
  EXPECT_EQ(t.platform.tones[0].ticks, 1);
  EXPECT_EQ(t.platform.Screen().Generation(), screen_before);
  EXPECT_FALSE(t.dir.Exists("runcvt.bat"));
  EXPECT_FALSE(t.dir.Exists("quelt.fo1"));
}

TEST_F(ExportTaggedTest, CvtfonMenuScreen) {
  Tag();
  Keys({kEscape});
  EXPECT_EQ(Export(true), ExportResult::MenuLeft);
  EXPECT_EQ(t.Row(1).substr(0, 31), "Preparing to run cvtfon.exe !  ");
  EXPECT_EQ(t.Row(2).substr(0, 45), "Just be sure you have a copy on same subdir! ");
  EXPECT_EQ(t.Row(3), "Using arrow keys on numeric key pad, select type of phone dir you want" +
                          std::string(10, ' '));
  EXPECT_EQ(t.Row(4).substr(0, 58), "quelt.fon converted to, then hit Enter.  Hit Esc to quit. ");
  EXPECT_EQ(t.ColourAt(1, 1), Colour::Dos(11, 0));
  const char* items[] = {"Telix",   "Qmodem",       "Boyan",       "GT Power 14.00",
                         "Procomm", "Procomm Plus", "PC-Talk III", "K9X",
                         "PibTerm", "SyncTERM",     "Qodem",       "CSV"};
  // Twelve items fill rows 5 to 16. Nine blanks, the name and its padding make 80 columns: for
  // Telix 9 + 5 + 66.
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(t.Row(5 + i),
              std::string(9, ' ') + items[i] + std::string(71 - std::string(items[i]).size(), ' '));
  EXPECT_EQ(t.Row(17), std::string(80, ' '));
  // Column 10 is the first letter of an item. With no arrow pressed the first item is highlighted
  // and the second is not.
  EXPECT_EQ(t.ColourAt(5, 10), Colour::Dos(1, 7));
  EXPECT_EQ(t.ColourAt(6, 10), Colour::Dos(11, 0));
}

TEST_F(ExportTaggedTest, FondirMenuHighlightsTheChosenItem) {
  Tag();
  // Two moves down from row 5 put the highlight on row 7; rows 5 and 6 must be back in the plain
  // colour.
  Keys({kDown, kDown, kEscape});
  EXPECT_EQ(Export(false), ExportResult::MenuLeft);
  EXPECT_EQ(t.Row(1).substr(0, 29), "Preparing to run fondir.exe !");
  EXPECT_EQ(t.Row(5).substr(9, 9), "B - Boyan");
  EXPECT_EQ(t.Row(7).substr(9, 11), "P - Procomm");
  EXPECT_EQ(t.Row(24).substr(9, 9), "E - Pilot");
  EXPECT_EQ(t.ColourAt(7, 10), Colour::Dos(1, 7));
  EXPECT_EQ(t.ColourAt(5, 10), Colour::Dos(11, 0));
  EXPECT_EQ(t.ColourAt(6, 10), Colour::Dos(11, 0));
}

struct BatchCase {
  const char* name;
  bool via_cvtfon;
  // Arrow presses before the Enter that picks the item; an empty list takes the first item.
  std::vector<Key> moves;
  std::string batch;
};

// The base already is a Test, so just the parameter interface is added; TestWithParam would bring
// in a second Test base.
class ExportBatchTest : public ExportTaggedTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(ExportBatchTest, EnterWritesTheBatchLines) {
  EXPECT_EQ(BatchAfter(GetParam().via_cvtfon, GetParam().moves), GetParam().batch);
}

// Up from the first cvtfon item goes to PibTerm, the ninth, not to CSV, the twelfth; Down does
// walk on through SyncTERM, Qodem and CSV before it wraps. So Up and four Downs end on Telix, and
// six Ups pass PibTerm, K9X, PC-Talk III, Procomm Plus and Procomm to reach GT Power 14.00, which
// the batch calls GT. The fondir menu wraps between Boyan and Pilot both ways, and its batch gives
// the item's letter after /o: and then erases quelt.fo1.
const BatchCase kBatches[] = {
    {"CvtfonTelix", true, {}, "cvtfon quelt.fon=Comma quelt.dir=Telix\r\n"},
    {"CvtfonQmodem", true, {kDown}, "cvtfon quelt.fon=Comma quelt.dir=Qmodem\r\n"},
    {"CvtfonProcommPlus",
     true,
     {kDown, kDown, kDown, kDown, kDown},
     "cvtfon quelt.fon=Comma quelt.dir=Procomm Plus\r\n"},
    {"CvtfonUpWrapsToPibTerm", true, {kUp}, "cvtfon quelt.fon=Comma quelt.dir=PibTerm\r\n"},
    {"CvtfonDownFromCsvWrapsToTelix",
     true,
     {kUp, kDown, kDown, kDown, kDown},
     "cvtfon quelt.fon=Comma quelt.dir=Telix\r\n"},
    {"CvtfonGtPower",
     true,
     {kUp, kUp, kUp, kUp, kUp, kUp},
     "cvtfon quelt.fon=Comma quelt.dir=GT\r\n"},
    {"FondirProcomm", false, {kDown, kDown}, "fondir quelt.fo1 /o:P\r\nerase quelt.fo1\r\n"},
    {"FondirUpWrapsToPilot", false, {kUp}, "fondir quelt.fo1 /o:E\r\nerase quelt.fo1\r\n"},
    {"FondirDownWrapsToBoyan", false, {kUp, kDown}, "fondir quelt.fo1 /o:B\r\nerase quelt.fo1\r\n"},
    {"FondirTelix",
     false,
     {kUp, kUp, kUp, kUp, kUp, kUp, kUp, kUp},
     "fondir quelt.fo1 /o:T\r\nerase quelt.fo1\r\n"},
};

// GoogleTest builds the test's name from this, so a case name must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Menus, ExportBatchTest, ::testing::ValuesIn(kBatches),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(ExportTaggedTest, LeftAndRightOnlyClearTheEvent) {
  // Both keys are taken from the script, yet the highlight stays on Telix.
  EXPECT_EQ(BatchAfter(true, {Key::Extended(key::Scan::Right), Key::Extended(key::Scan::Left)}),
            "cvtfon quelt.fon=Comma quelt.dir=Telix\r\n");
}

TEST_F(ExportTaggedTest, AnArrowFromBeforeTheMenuIsNoMove) {
  // Were this arrow still counted when the menu opens, the batch would name Qmodem instead of
  // Telix.
  t.platform.Press(kDown);
  AwaitInput(t.console);
  Pause(t.console, 0.1);  // served between two steps, before the menu opens
  EXPECT_EQ(BatchAfter(true, {}), "cvtfon quelt.fon=Comma quelt.dir=Telix\r\n");
}

TEST_F(ExportTaggedTest, CvtfonWritesNoFondirInput) {
  BatchAfter(true, {kDown});
  EXPECT_FALSE(t.dir.Exists("quelt.fo1"));
}

TEST_F(ExportTaggedTest, FondirInputLeavesOutTheShortLine) {
  // The run is skipped, so the batch's erase line has not removed quelt.fo1. The expected text
  // uses the export's own header and FondirDataLine: this checks which records are written, not
  // their layout.
  BatchAfter(false, {});
  EXPECT_EQ(t.dir.Read("quelt.fo1"),
            std::string(kFondirHeader) + "\r\n" +
                *FondirDataLine(R"("Bob's BBS","555-1234","2400","N81",)") + "\r\n");
}

TEST_F(ExportTaggedTest, EscapeInTheMenuLeavesAnEmptyBatchAndClosesTheTagFile) {
  // Old content makes the emptying visible: for cvtfon the batch is cleared even when the menu is
  // left without a choice.
  t.dir.Write("runcvt.bat", "old lines\r\n");
  // The tag file is held going in, so that FileHeld below can show the export let go of it. The
  // mark itself has to survive.
  ASSERT_EQ(TagsForTest::HoldFile(tags, t.dir / "quelt.fon"), std::nullopt);
  Tag();
  Keys({kDown, kEscape});
  EXPECT_EQ(Export(true), ExportResult::MenuLeft);
  EXPECT_TRUE(t.dir.Exists("runcvt.bat"));
  EXPECT_EQ(t.dir.Read("runcvt.bat"), "");
  EXPECT_FALSE(tags.FileHeld());
  EXPECT_TRUE(tags.IsTagged(7));
}

TEST_F(ExportTaggedTest, AClickOnTheStartOfRow2IsEscape) {
  Tag();
  // Row first, then column. Row 3 and column 17 of row 2 are ignored, column 16 still counts; had
  // an earlier click ended the menu, one would be left over and fail the check in Export.
  t.platform.Click(3, 1).Click(2, 17).Click(2, 16);
  EXPECT_EQ(Export(true), ExportResult::MenuLeft);
  EXPECT_EQ(t.dir.Read("runcvt.bat"), "");
}

TEST_F(ExportTaggedTest, RunScreenAsksFirst) {
  Tag();
  Keys({kEnter, kEscape});
  // Skipping the run still counts as prepared; the result does not tell whether the converter ran.
  EXPECT_EQ(Export(true), ExportResult::ConverterPrepared);
  EXPECT_EQ(t.Row(1), "Hit Enter or Left Mouse Button to Shell to Op System and run cvtfon now.  " +
                          std::string(6, ' '));
  EXPECT_EQ(t.Row(2).substr(0, 39), "Hit Esc or Right Mouse Button to Skip. ");
  EXPECT_EQ(t.ColourAt(1, 1), Colour::Dos(15, 0));
  EXPECT_TRUE(t.platform.runs.empty());
}

TEST_F(ExportTaggedTest, ARightClickSkipsTheRun) {
  Tag();
  Keys({kEnter});
  // The third argument is the button: 2 skips the run, while 1 starts it in the left-click test.
  t.platform.Click(10, 10, 2);
  EXPECT_EQ(Export(true), ExportResult::ConverterPrepared);
  EXPECT_TRUE(t.platform.runs.empty());
  EXPECT_EQ(t.dir.Read("runcvt.bat"), "cvtfon quelt.fon=Comma quelt.dir=Telix\r\n");
}

TEST_F(ExportTaggedTest, EnterRunsTheBatchAndWaitsOnTheSameTerminal) {
  // With a file of this name in the directory the command is found and reaches on_run under that
  // path.
  t.dir.Write("fondir", "x");
  Tag();
  // The first Enter picks Procomm, the second starts the run, and x answers the prompt that
  // follows.
  Keys({kDown, kDown, kEnter, kEnter, Key::Of('x')});
  EXPECT_EQ(Export(false), ExportResult::ConverterPrepared);
  ASSERT_EQ(run_args.size(), 1u);
  EXPECT_EQ(run_args[0],
            (std::vector<std::string>{(t.dir / "fondir").string(), "quelt.fo1", "/o:P"}));
  // on_run just records, so it is the export that carried out the batch's erase line.
  EXPECT_FALSE(t.dir.Exists("quelt.fo1"));
  EXPECT_EQ(t.platform.console_bytes, "\r\nHit Enter to Return Nyuk Nyuk!\r\n");
  EXPECT_EQ(t.platform.suspends, 1);
}

TEST_F(ExportTaggedTest, ALeftClickRunsTooAndAClickReturns) {
  // Without quips the prompt loses its last two words. No cvtfon exists here, so the command
  // fails, and the prompt still waits for the second click.
  style.quips = false;
  Tag();
  Keys({kEnter});
  t.platform.Click(1, 1, 1).Click(5, 5, 1);
  EXPECT_EQ(Export(true), ExportResult::ConverterPrepared);
  EXPECT_EQ(t.platform.console_bytes, "Bad command or file name\r\n\r\nHit Enter to Return\r\n");
}

TEST_F(ExportTaggedTest, EscapeAtHitEnterToReturnLeavesTheProgram) {
  Tag();
  // The Enters pick the item and start the run; the Escape meets the prompt after it.
  Keys({kEnter, kEnter, kEscape});
  EXPECT_THROW(ExportTagged(t.console, tags, geo, t.settings, t.tables, style, true), ProgramExit);
}

TEST_F(ExportTaggedTest, F1AtHitEnterToReturnTakesTheScreenBackForTheCredits) {
  Tag();
  t.CreditsWaitForAKey();
  Keys({kEnter, kEnter, Key::Extended(key::Scan::F1), Key::Of('x')});  // x ends the credits
  // After the credits the export does not go back to the prompt: it ends in ProgramExit, as with
  // Escape.
  EXPECT_THROW(ExportTagged(t.console, tags, geo, t.settings, t.tables, style, true), ProgramExit);
  EXPECT_TRUE(t.platform.ScriptDone());
  EXPECT_FALSE(t.platform.last_wait_suspended);  // the credits' wait, on the program's screen
}

// An export that cannot do its job says so on the bottom rows and keeps what was there.
TEST_F(ExportTaggedTest, ADeletedTagFileEndsTheFondirExportWithANotice) {
  std::filesystem::remove(t.dir / "quelt.fon");
  // The failed read of the tag file has to come before either output is emptied, so both files
  // must still hold this text at the end.
  t.dir.Write("quelt.fo1", "earlier\r\n");
  t.dir.Write("runcvt.bat", "earlier\r\n");
  Tag();
  // The space answers the notice; no Escape follows, since the export ends there.
  Keys({Key::Of(' ')});
  EXPECT_EQ(Export(false), ExportResult::MenuLeft);
  EXPECT_EQ(t.dir.Read("quelt.fo1"), "earlier\r\n");
  EXPECT_EQ(t.dir.Read("runcvt.bat"), "earlier\r\n");
  EXPECT_EQ(t.Row(24).substr(0, 51), "Can't make quelt.fo1 from quelt.fon -- press a key ");
}

// A FIFO under the tag file's name is no tag file: read without waiting for a writer.
TEST_F(ExportTaggedTest, AFifoAsTheTagFileEndsTheFondirExportWithoutWaiting) {
  // The fixture's own tag file has to go first to free the name for the FIFO.
  std::filesystem::remove(t.dir / "quelt.fon");
  test::Plant(t.dir, "quelt.fon", test::Hostile::Fifo);
  Tag();
  Keys({Key::Of(' ')});
  EXPECT_EQ(Export(false), ExportResult::MenuLeft);
  EXPECT_FALSE(t.dir.Exists("quelt.fo1"));
  EXPECT_EQ(t.Row(24).substr(0, 36), "Can't make quelt.fo1 from quelt.fon ");
}

TEST_F(ExportTaggedTest, ABatchFileThatCannotBeWrittenEndsTheExportWithANotice) {
  // A directory cannot be opened as a file for writing, whatever the user's rights, so the write
  // is bound to fail.
  std::filesystem::create_directory(t.dir / "runcvt.bat");
  Tag();
  Keys({Key::Of(' ')});
  EXPECT_EQ(Export(true), ExportResult::MenuLeft);
  EXPECT_TRUE(std::filesystem::is_directory(t.dir / "runcvt.bat"));
  EXPECT_EQ(t.Row(24).substr(0, 68),
            "Can't write runcvt.bat: disk full or write-protected? -- press a key");
  EXPECT_EQ(t.ColourAt(24, 1), Colour::Dos(14, 0));
}

}  // namespace
}  // namespace quelt

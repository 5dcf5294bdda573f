/*
 * Checks the formats quelt writes itself, a SyncTERM list, a Qodem phonebook and a CSV file, for
 * which no converter runs. The first tests go through the menu of ExportTagged: tag numbers pick
 * boards out of the list, a dialing map may turn a phone number into a network host, and a result
 * screen reports the counts. The later ones call WriteNativeDirectory straight on a scratch
 * directory to see how it merges with an existing file and when it refuses one. An old file, map
 * or list has to be in place before the export is called.
 */
#include "export/native_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/house_style.h"
#include "export/directory_boards_fixture.h"
#include "export/export_tagged.h"
#include "export/tags.h"
#include "list/geography.h"
#include "platform/key_codes.h"
#include "support/console_fixture.h"
#include "support/hostile_files.h"
#include "support/list_lines.h"
#include "support/tags_for_test.h"

namespace quelt {
namespace {

using test::EntryLine;

constexpr Key kEnter = Key::Of(key::kEnter);
constexpr Key kDown = Key::Extended(key::Scan::Down);

class NativeExportTest : public ::testing::Test {
 protected:
  NativeExportTest() {
    geo.home_area_choice = 6;
    BuildAreaChoiceTexts(geo);
    // Tag numbers count the boards in list order from 1 and skip the other lines, so marks 1 and 3
    // mean Byte Me and Pit] Stop, and Cheap Talk stays untagged. The indented line under Byte Me
    // belongs to that board and ends up in its SyncTERM comment.
    t.dir.Write("plimsol.lst",
                test::ListWithBody(test::Crlf({
                    "Boards of the front range",
                    EntryLine({.name = "Byte Me w/Dr. Who.", .phone = "303-555-0142"}),
                    "  The Modem Zone",
                    EntryLine({.name = "Cheap Talk", .phone = "719-555-0100"}),
                    EntryLine({.name = "Pit] Stop",
                               .phone = "212-555-0199",
                               .flags = "AL4",
                               .codes = "I 2UB P B"}),
                    "  BBS TYPE",
                })));
    TagsForTest::Mark(tags, 1);
    TagsForTest::Mark(tags, 3);
  }
  // "#", the menu's row for the format, Enter, and Enter on the screen that follows.
  ExportResult ExportByMenu(int row) {
    // The menu opens on row 5, so row 14 takes nine moves down to SyncTERM; row 15 is Qodem and
    // row 16 CSV.
    for (int r = 5; r < row; ++r) t.platform.Press(kDown);
    t.platform.Press(kEnter).Press(kEnter);
    const ExportResult result =
        ExportTagged(t.console, tags, geo, t.settings, t.tables, style, true);
    EXPECT_TRUE(t.platform.ScriptDone());
    return result;
  }

  test::ConsoleFixture t;
  Geography geo;
  Tags tags;
  HouseStyle style;
};

TEST_F(NativeExportTest, SyncTermFromTheMenu) {
  // Old text shows that the batch is emptied even for a format that needs no converter.
  t.dir.Write("runcvt.bat", "old\r\n");
  EXPECT_EQ(ExportByMenu(14), ExportResult::ConverterPrepared);
  // The list's "Byte Me w/Dr. Who." is split into name and sysop, without the final dot. The
  // bracket inside Pit] Stop can stay, because SyncTERM takes a section's name up to the last "]"
  // of the line. That board has no sysop and no second line, so it gets no Comment.
  EXPECT_EQ(t.dir.Read("syncterm.lst"),
            "[Byte Me]\r\n"
            "\tConnectionType =Modem\r\n"
            "\tAddress        =303-555-0142\r\n"
            "\tBPSRate        =9600\r\n"
            "\tDataBits       =8\r\n"
            "\tParity         =None\r\n"
            "\tStopBits       =1\r\n"
            "\tComment        =Sysop: Dr. Who - The Modem Zone\r\n"
            "\r\n"
            "[Pit] Stop]\r\n"
            "\tConnectionType =Modem\r\n"
            "\tAddress        =212-555-0199\r\n"
            "\tBPSRate        =2400\r\n"
            "\tDataBits       =7\r\n"
            "\tParity         =Even\r\n"
            "\tStopBits       =1\r\n");
  EXPECT_EQ(t.Row(1), test::Padded(" 2 boards written to syncterm.lst: 0 over the network, 2 by "
                                   "modem."));
  // The counts compare with an old syncterm.lst; there was none, so nothing is replaced or kept.
  EXPECT_EQ(t.Row(2), test::Padded(" 0 replaced, 2 added; 0 other entries kept as they were."));
  EXPECT_EQ(t.Row(4), test::Padded("Hit Enter to Return Nyuk Nyuk!"));
  EXPECT_EQ(t.ColourAt(1, 2), Colour::Dos(15, 0));
  EXPECT_EQ(t.dir.Read("runcvt.bat"), "");
  EXPECT_TRUE(t.platform.runs.empty());
}

TEST_F(NativeExportTest, ABoardTheDialingMapKnowsIsReachedOverTheNetwork) {
  // The map is keyed by phone number. A port after the host is used, 2323 here; without one the
  // book gets 23. The word raw turns the method from TELNET to SOCKET.
  t.dir.Write("quelt.tel", "303-555-0142 bbs.example.org:2323\n212-555-0199 10.0.0.7 raw\n");
  EXPECT_EQ(ExportByMenu(15), ExportResult::ConverterPrepared);
  const std::string book = t.dir.Read("fonebook.txt");
  EXPECT_NE(book.find("name=Byte Me\r\naddress=bbs.example.org\r\nport=2323\r\nusername=\r\n"
                      "password=\r\nmethod=TELNET\r\n"),
            std::string::npos);
  EXPECT_NE(book.find("name=Pit] Stop\r\naddress=10.0.0.7\r\nport=23\r\nusername=\r\n"
                      "password=\r\nmethod=SOCKET\r\n"),
            std::string::npos);
  EXPECT_EQ(t.Row(1), test::Padded(" 2 boards written to fonebook.txt: 2 over the network, 0 by "
                                   "modem."));
}

TEST_F(NativeExportTest, QodemAndCsvFromTheMenu) {
  EXPECT_EQ(ExportByMenu(15), ExportResult::ConverterPrepared);
  const std::string book = t.dir.Read("fonebook.txt");
  EXPECT_TRUE(book.starts_with("# Qodem Phonebook\r\n#\r\n\r\n[entry]\r\nname=Byte Me\r\n"));
  EXPECT_NE(book.find("\r\nname=Pit] Stop\r\n"), std::string::npos);
  EXPECT_EQ(t.Row(1), test::Padded(" 2 boards written to fonebook.txt: 0 over the network, 2 by "
                                   "modem."));
  // The second export counts its moves from row 5 again and still finds both boards, so an export
  // must leave the tags set.
  EXPECT_EQ(ExportByMenu(16), ExportResult::ConverterPrepared);
  // Empty fields keep their commas: Byte Me has no flags and Pit] Stop no sysop, yet both rows
  // have ten columns like the header.
  EXPECT_EQ(t.dir.Read("quelt.csv"),
            "Name,Number dialed,Number listed,Highest baud,Modem settings,Computer type,Software,"
            "Rating,Flags,Sysop\r\n"
            "Byte Me,303-555-0142,303-555-0142,9600,N81,IBM/Clone,PCBoard,7,,Dr. Who\r\n"
            "Pit] Stop,212-555-0199,212-555-0199,2400,E71,IBM/Clone,PCBoard,7,AL4,\r\n");
  EXPECT_EQ(t.Row(1), test::Padded(" 2 boards written to quelt.csv."));
}

TEST_F(NativeExportTest, MailMergeTaggingLeavesRecordsInTheTagFileAndTheExportReadsTheList) {
  // These records have one field per line instead of the quoted comma layout. That does not matter
  // here, since the boards are found by tag number in the list; the untagged Cheap Talk has to
  // stay out.
  t.dir.Write("quelt.fon", "Byte Me\r\n303-555-0142\r\n2\r\n");
  EXPECT_EQ(ExportByMenu(16), ExportResult::ConverterPrepared);
  const std::string csv = t.dir.Read("quelt.csv");
  EXPECT_NE(csv.find("\r\nByte Me,"), std::string::npos);
  EXPECT_NE(csv.find("\r\nPit] Stop,"), std::string::npos);
  EXPECT_EQ(csv.find("Cheap Talk"), std::string::npos);
}

TEST_F(NativeExportTest, TagsTheListDoesNotHaveWriteNothing) {
  TagsForTest::ClearMarks(tags);
  // The list has three boards, so 9 matches none. The result is still ConverterPrepared, and it is
  // the screen that says no board was found.
  TagsForTest::Mark(tags, 9);
  EXPECT_EQ(ExportByMenu(16), ExportResult::ConverterPrepared);
  EXPECT_FALSE(t.dir.Exists("quelt.csv"));
  EXPECT_EQ(t.Row(1),
            test::Padded("No tagged board was found in plimsol.lst; quelt.csv is as it was."));
}

TEST_F(NativeExportTest, ABoardWhoseHostSyncTermWouldCutIsLeftOutAndNamed) {
  // 65 letters and ".example" make a host of 73 bytes. Cut to 64 it would be a different host, so
  // the board is dropped while the other one is still written.
  t.dir.Write("quelt.tel", "303-555-0142 " + std::string(65, 'h') + ".example\n");
  EXPECT_EQ(ExportByMenu(14), ExportResult::ConverterPrepared);
  EXPECT_EQ(t.dir.Read("syncterm.lst").find("Byte Me"), std::string::npos);
  EXPECT_EQ(t.Row(1), test::Padded(" 1 board written to syncterm.lst: 0 over the network, 1 by "
                                   "modem."));
  EXPECT_EQ(t.Row(3),
            test::Padded("Left out: Byte Me, whose host is over the 64 bytes SyncTERM reads."));
  // The notice on row 3 pushes the prompt from row 4 down to row 5.
  EXPECT_EQ(t.Row(5), test::Padded("Hit Enter to Return Nyuk Nyuk!"));
}

TEST_F(NativeExportTest, SameNamedBoardsAreAllWrittenAndCounted) {
  t.dir.Write("plimsol.lst", test::ListWithBody(test::Crlf({
                                 EntryLine({.name = "2400 Club", .phone = "303-555-0142"}),
                                 EntryLine({.name = "2400 Club", .phone = "719-555-0100"}),
                                 EntryLine({.name = "2400 Club", .phone = "212-555-0199"}),
                                 "  BBS TYPE",
                             })));
  // Joins marks 1 and 3 from the constructor, so the three boards of the new list are tagged.
  TagsForTest::Mark(tags, 2);
  EXPECT_EQ(ExportByMenu(14), ExportResult::ConverterPrepared);
  // SyncTERM reads the first section of a name and ignores later ones, so the second and third
  // board would be lost to it without a number of their own.
  const std::string list = t.dir.Read("syncterm.lst");
  EXPECT_NE(list.find("[2400 Club]\r\n"), std::string::npos);
  EXPECT_NE(list.find("[2400 Club #2]\r\n"), std::string::npos);
  EXPECT_NE(list.find("[2400 Club #3]\r\n"), std::string::npos);
  EXPECT_EQ(t.Row(1), test::Padded(" 3 boards written to syncterm.lst: 0 over the network, 3 by "
                                   "modem."));
  EXPECT_EQ(ExportByMenu(16), ExportResult::ConverterPrepared);
  EXPECT_EQ(t.Row(1), test::Padded(" 3 boards written to quelt.csv."));
}

struct ScreenRefusalCase {
  const char* name;
  int menu_row;
  std::string file;
  // Put in place before the export and expected back unchanged.
  std::string text;
  // Row 1 of the result screen, without its padding.
  std::string said;
};

// Inherits the list and the two marks, so there are boards to write and the refusal comes from the
// old file.
class NativeScreenRefusalTest : public NativeExportTest,
                                public ::testing::WithParamInterface<ScreenRefusalCase> {};

TEST_P(NativeScreenRefusalTest, LeavesTheFileWholeAndSaysWhy) {
  const ScreenRefusalCase& c = GetParam();
  t.dir.Write(c.file, c.text);
  // A refusal gives the same result as a written file; the difference shows on the screen.
  EXPECT_EQ(ExportByMenu(c.menu_row), ExportResult::ConverterPrepared);
  EXPECT_EQ(t.dir.Read(c.file), c.text);
  EXPECT_EQ(t.Row(1), test::Padded(c.said));
  EXPECT_EQ(t.Row(2), test::Padded("The old " + c.file + " is as it was; no board was exported."));
}

// The first file opens with the words by which SyncTERM knows an encrypted list. The second has
// two columns where quelt writes ten, so rows added to it would not fit its header.
const ScreenRefusalCase kScreenRefusals[] = {
    {"AnEncryptedList", 14, "syncterm.lst",
     "; Encrypted INI File, Algorithm: ChaCha20 0123456789\n\x93\x01",
     "syncterm.lst is encrypted, and quelt cannot add to an encrypted list."},
    {"ACsvOfAnotherHeader", 16, "quelt.csv", "Board,Phone\r\nMine,555-0100\r\n",
     "quelt.csv has a header row that is not quelt's ten columns."},
};

INSTANTIATE_TEST_SUITE_P(Files, NativeScreenRefusalTest, ::testing::ValuesIn(kScreenRefusals),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(NativeExportTest, EscapeAfterTheExportLeavesTheProgram) {
  // Eleven moves to CSV. ExportByMenu does not fit here, because it answers the result screen with
  // Enter.
  for (int r = 5; r < 16; ++r) t.platform.Press(kDown);
  t.platform.Press(kEnter).Press(Key::Of(key::kEscape));
  EXPECT_ANY_THROW(ExportTagged(t.console, tags, geo, t.settings, t.tables, style, true));
  // The file is written before the result screen waits for a key, so leaving the program there
  // does not lose it.
  EXPECT_TRUE(t.dir.Exists("quelt.csv"));
}

struct MergeCase {
  NativeFormat format;
  // Holds two entries: Other Board, which has to survive, and one named like the sample board Byte
  // Me, with old-address in it.
  std::string old_text;
  std::string others;  // the old file's bytes before its entry of the same name
  int replaced;        // CSV rows are not keyed: every board is a row added
};

// Works without a console: the outcome's counts and the bytes on disk are what is checked.
class NativeMergeTest : public ::testing::TestWithParam<MergeCase> {
 protected:
  test::ScratchDir dir;
};

TEST_P(NativeMergeTest, KeepsEveryOtherEntryByteForByte) {
  const MergeCase& c = GetParam();
  const std::string name(NativeFileName(c.format));
  dir.Write(name, c.old_text);
  const std::vector<DirectoryBoard> boards = test::SampleBoards();
  const NativeOutcome outcome = WriteNativeDirectory(dir / name, c.format, test::WalkOf(boards));
  ASSERT_TRUE(outcome.written) << outcome.failure;
  EXPECT_EQ(outcome.counts.replaced, c.replaced);
  // Five sample boards meet two old entries. SyncTERM and Qodem give 1 replaced, 4 added and 1
  // kept; CSV gives 0, 5 and 2.
  EXPECT_EQ(outcome.counts.added, 5 - c.replaced);
  EXPECT_EQ(outcome.counts.kept, 2 - c.replaced);
  const std::string merged = dir.Read(name);
  EXPECT_TRUE(merged.starts_with(c.others));
  // Both sides are true when the old entry was replaced and false when its row was kept.
  EXPECT_EQ(merged.find("old-address") == std::string::npos, c.replaced == 1);
  EXPECT_NE(merged.find("Unknown Rate"), std::string::npos);  // the last board, added
  EXPECT_EQ(merged.find('\r'), std::string::npos);  // new entries end their lines as the file
}

// SyncTERM names match without regard to case, so the entry under [BYTE ME] is replaced while its
// heading stays as it was; the ";" in "keep ; me" is part of the value. In the Qodem file the
// first name=Byte Me stands in notes that run to END, so it is text of Other Board and not an
// entry's name. In the CSV file the quoted comma and line break belong to one row, which is why
// two rows are kept and not three.
const MergeCase kMerges[] = {
    {NativeFormat::SyncTerm,
     "; my boards\n[Other Board]\n\tAddress=other.example\n\tComment=keep ; me\n\n"
     "[BYTE ME]\n\tAddress=old-address\n",
     "; my boards\n[Other Board]\n\tAddress=other.example\n\tComment=keep ; me\n\n[BYTE ME]\n", 1},
    {NativeFormat::Qodem,
     "# Qodem Phonebook\n#\n[entry]\nname=Other Board\nnotes=<<<END\nname=Byte Me\nEND\n"
     "keybindings_filename=\n\n[entry]\nname=Byte Me\naddress=old-address\n"
     "keybindings_filename=\n",
     "# Qodem Phonebook\n#\n[entry]\nname=Other Board\nnotes=<<<END\nname=Byte Me\nEND\n"
     "keybindings_filename=\n\n[entry]\nname=Byte Me\naddress=bbs.example.org\n",
     1},
    {NativeFormat::Csv,
     "Name,Number dialed,Number listed,Highest baud,Modem settings,Computer type,Software,"
     "Rating,Flags,Sysop\n\"Other, Board\",\"x\ny\"\nByte Me,old-address\n",
     "Name,Number dialed,Number listed,Highest baud,Modem settings,Computer type,Software,"
     "Rating,Flags,Sysop\n\"Other, Board\",\"x\ny\"\nByte Me,old-address\nByte Me,555-0142,",
     0},
};

INSTANTIATE_TEST_SUITE_P(Formats, NativeMergeTest, ::testing::ValuesIn(kMerges),
                         [](const auto& test_case) {
                           // A test name may not hold a dot, so the file name is cut to five
                           // letters: synct, foneb and quelt, which still differ.
                           return std::string(NativeFileName(test_case.param.format)).substr(0, 5);
                         });

struct RefusalCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture; what they need comes in
  // through dir.
  void (*make)(const test::ScratchDir& dir);
  // The whole of outcome.failure, which does not name the file.
  std::string failure;
};

class NativeRefusalTest : public ::testing::TestWithParam<RefusalCase> {
 protected:
  test::ScratchDir dir;
};

TEST_P(NativeRefusalTest, LeavesWhatIsThereAndSaysWhy) {
  const std::vector<DirectoryBoard> boards = test::SampleBoards();
  // The link case points at this file, so a write that went through the link would show here. It
  // is also one of the two names counted at the end.
  dir.Write("mine.lst", "[Mine]\n");
  GetParam().make(dir);
  const NativeOutcome outcome =
      WriteNativeDirectory(dir / "syncterm.lst", NativeFormat::SyncTerm, test::WalkOf(boards));
  EXPECT_FALSE(outcome.written);
  EXPECT_EQ(outcome.failure, GetParam().failure);
  EXPECT_EQ(dir.Read("mine.lst"), "[Mine]\n");
  std::vector<std::string> names;
  // The iterator lists a link as an entry without following it, so a dangling link is counted too.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names.size(), 2u);  // no temporary file left
}

// The first five cases fail at reading and the last at writing, and the text says which. A link is
// refused for being one, whether or not its target exists. The FIFO has to be turned down without
// waiting for a writer, or the test would hang.
const RefusalCase kRefusals[] = {
    {"ALink",
     [](const test::ScratchDir& d) {
       // The target is relative, so it resolves beside the link, to the mine.lst the test wrote.
       std::filesystem::create_symlink("mine.lst", d / "syncterm.lst");
     },
     "could not be read: it is a link"},
    {"ADirectory",
     [](const test::ScratchDir& d) { std::filesystem::create_directory(d / "syncterm.lst"); },
     "could not be read: it is not a plain file"},
    {"AFifo",
     [](const test::ScratchDir& d) { test::Plant(d, "syncterm.lst", test::Hostile::Fifo); },
     "could not be read: it is not a plain file"},
    {"ADanglingLink",
     [](const test::ScratchDir& d) { test::Plant(d, "syncterm.lst", test::Hostile::DanglingLink); },
     "could not be read: it is a link"},
    {"AHugeFile",
     [](const test::ScratchDir& d) { test::Plant(d, "syncterm.lst", test::Hostile::Sparse); },
     "could not be read: it is larger than 16 MiB"},
    {"AReadOnlyFile",
     [](const test::ScratchDir& d) {
       // The content goes in before the permissions are cut, while the file can still be written.
       // Reading it stays possible, so the export gets as far as the write before it fails.
       d.Write("syncterm.lst", "[Old]\n");
       std::filesystem::permissions(d / "syncterm.lst", std::filesystem::perms::owner_read);
     },
     "could not be written: permission denied"},
};

INSTANTIATE_TEST_SUITE_P(Files, NativeRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace quelt

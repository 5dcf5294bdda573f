/*
 * Writes sample boards as a Qodem phonebook and reads the text back with a stand-alone model of
 * Qodem's loader, so the checks are on what Qodem would see. The first tests take the writer's
 * pieces alone: an entry, its notes, its keys, and the splitting and closing of an old book. The
 * later ones run an export through a scratch file, where an old phonebook is merged with the
 * boards. Expected values are matched to the sample boards by index, so the order of that fixture
 * matters throughout.
 */
#include "export/qodem_phonebook.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "export/directory_boards_fixture.h"
#include "export/native_export.h"
#include "export/peer_readers.h"
#include "support/case_name.h"
#include "support/hostile_files.h"

namespace quelt {
namespace {

using Keys = std::map<std::string, std::string>;

// A blank line goes before each entry, none after the last, so the text ends with the last entry's
// own closing key.
std::string BookOf(const std::vector<DirectoryBoard>& boards) {
  std::string text = QodemPhonebookHead("\r\n");
  for (const DirectoryBoard& board : boards)
    text += "\r\n" + QodemEntry(board, QodemName(board), "\r\n");
  return text;
}

// A text the loader cannot take is recorded as a failure but does not stop the test: the caller
// gets an empty vector, which is why callers check the size or use at(0), which throws.
std::vector<test::QodemEntryRead> Read(std::string_view text) {
  const auto entries = test::ReadLikeQodem(text);
  EXPECT_TRUE(entries.has_value()) << "Qodem would crash on it";
  return entries.value_or(std::vector<test::QodemEntryRead>{});
}

TEST(QodemPhonebook, RoundTripThroughQodemsLoader) {
  const std::vector<DirectoryBoard> boards = test::SampleBoards();
  const std::vector<test::QodemEntryRead> entries = Read(BookOf(boards));
  ASSERT_EQ(entries.size(), boards.size());
  // Boards 2, 3 and 4 share one phone number and differ in their line settings. These five keys
  // are for board 2 alone, the next five for board 3.
  const Keys serial_2400 = {{"use_modem_cfg", "false"},
                            {"baud", "2400"},
                            {"data_bits", "8"},
                            {"parity", "none"},
                            {"stop_bits", "1"}};
  const Keys serial_e71 = {{"use_modem_cfg", "false"},
                           {"baud", "38400"},
                           {"data_bits", "7"},
                           {"parity", "even"},
                           {"stop_bits", "1"}};
  // One row per sample board, in the fixture's order, with just the keys that differ between
  // boards. The last has no rate of its own, so it leaves the settings to Qodem's modem
  // configuration and has no baud or parity keys.
  const std::vector<Keys> expected = {
      {{"address", "bbs.example.org"}, {"port", "2323"}, {"method", "TELNET"}},
      {{"address", "10.0.0.7"}, {"port", "23"}, {"method", "SOCKET"}},
      {{"address", "1-719-555-0100"}, {"port", ""}, {"method", "MODEM"}},
      {{"address", "1-719-555-0100"}, {"port", ""}, {"method", "MODEM"}},
      {{"address", "1-719-555-0100"}, {"port", ""}, {"method", "MODEM"}, {"use_modem_cfg", "true"}},
  };
  for (std::size_t i = 0; i < boards.size(); ++i) {
    Keys want = expected[i];
    want["name"] = QodemName(boards[i]);
    want["emulation"] = "ANSI";
    want["codepage"] = "CP437";
    want["username"] = "";
    want["password"] = "";
    want["keybindings_filename"] = "";
    // insert never overwrites a key already there; none of the five is in the row yet, so each
    // gets in.
    if (i == 2) want.insert(serial_2400.begin(), serial_2400.end());
    if (i == 3) want.insert(serial_e71.begin(), serial_e71.end());
    // Whole maps are compared, so a key too many fails as surely as one missing.
    EXPECT_EQ(entries[i].fields, want) << boards[i].name;
    // This is the codepage the loader ends up with, held apart from the text of the codepage key.
    EXPECT_EQ(entries[i].codepage, "CP437") << boards[i].name;
  }
  EXPECT_EQ(entries[0].notes, (std::vector<std::string>{"Sysop: Dr. Who", "The Modem Zone"}));
  EXPECT_EQ(entries[2].notes, (std::vector<std::string>{"Sysop: Al (Alan Lee)"}));
  EXPECT_TRUE(entries[4].notes.empty());
}

TEST(QodemPhonebook, AnSshBoardIsAnSshEntryWithItsUserName) {
  DirectoryBoard board = test::SampleBoards()[0];
  board.network = DialTarget{"bbs.example.org", 2222, Carrier::Ssh, "guest"};
  // A const or shorter-lived result is not needed here: the fields are copied out of the temporary
  // vector, so the later change to the board leaves them as they are.
  Keys keys = Read(BookOf({board})).at(0).fields;
  EXPECT_EQ(keys.at("method"), "SSH");
  EXPECT_EQ(keys.at("port"), "2222");
  EXPECT_EQ(keys.at("username"), "guest");
  board.network->user.clear();  // the user's own name: an empty one, as on every entry
  EXPECT_EQ(Read(BookOf({board})).at(0).fields.at("username"), "");
}

// Each entry is read with no file head, no neighbours and LF line ends, so it cannot lean on text
// around it to be complete.
TEST(QodemPhonebook, EveryEntryIsWholeWhereverItStands) {
  for (const DirectoryBoard& board : test::SampleBoards())
    EXPECT_TRUE(test::ReadLikeQodem(QodemEntry(board, "x", "\n"))) << board.name;
}

TEST(QodemPhonebook, NamesAreUtf8AsQodemReadsThem) {
  const std::vector<test::QodemEntryRead> entries = Read(BookOf(test::SampleBoards()));
  EXPECT_EQ(entries[1].fields.at("name"), "Raw [Socket] Board");
  EXPECT_EQ(entries[2].fields.at("name"), "Cheap Talk, \"The\" BBS");
  // The board holds the umlaut as the single CP437 byte 0x84; the phonebook has it as the two
  // UTF-8 bytes C3 A4.
  EXPECT_EQ(entries[3].fields.at("name"), "Pit] Stop \xc3\xa4");
}

TEST(QodemPhonebook, ALongNoteGoesOnOverLinesAndNothingIsLost) {
  // This board has no notes of its own, so what is read back comes from the note set below and
  // nothing else.
  DirectoryBoard board = test::SampleBoards()[4];
  board.note = std::string(2500, 'n') + "\x84";  // a CP437 umlaut, two bytes in UTF-8
  const std::vector<test::QodemEntryRead> entries = Read(QodemEntry(board, "Long", "\r\n"));
  ASSERT_EQ(entries.size(), 1u);
  std::string notes;
  for (const std::string& line : entries[0].notes) {
    // The limit is in bytes of the written line, after the change to UTF-8.
    EXPECT_LE(line.size(), kQodemNoteLineLimit);
    notes += line;
  }
  // The lines are joined with nothing between them: 2500 letters and a two-byte umlaut must give
  // 2502 bytes, with no byte dropped or added at a break.
  EXPECT_EQ(notes, std::string(2500, 'n') + "\xc3\xa4");
  // The closing key is still read as a key, which shows that the notes ended before it.
  EXPECT_EQ(entries[0].fields.at("keybindings_filename"), "");
}

struct NoteCase {
  std::string note;
  std::string written;
};

class QodemNotesTest : public ::testing::TestWithParam<NoteCase> {};

// Qodem ends the notes at any line that "END" begins with.
TEST_P(QodemNotesTest, ANoteLineNeverEndsTheNotes) {
  // A board with nothing but a note gives exactly one line here, so the sysop line cannot hide a
  // difference.
  DirectoryBoard board;
  board.note = GetParam().note;
  EXPECT_EQ(QodemNoteLines(board), std::vector<std::string>{GetParam().written});
}

// A full stop is added when the line, without its trailing spaces, is a beginning of "END": "EN  "
// becomes "EN  .". "ENDS" is longer than the mark and "end" differs in case, so both stay as they
// are.
INSTANTIATE_TEST_SUITE_P(Notes, QodemNotesTest,
                         ::testing::Values(NoteCase{"END", "END."}, NoteCase{"E", "E."},
                                           NoteCase{"EN  ", "EN  ."}, NoteCase{"ENDS", "ENDS"},
                                           NoteCase{"end", "end"}),
                         test::NamedBy<NoteCase>([](const NoteCase& c) { return c.note; }));

// A key need not match exactly: "names" starts with "name" and sets that field. A key that fits no
// field gives an empty string.
TEST(QodemPhonebook, KeysAreTheFieldsQodemAssignsThem) {
  EXPECT_EQ(QodemField("names"), "name");
  EXPECT_EQ(QodemField("username "), "username");
  EXPECT_EQ(QodemField("toggles"), "toggles");
  EXPECT_EQ(QodemField("keybindings_filename"), "keybindings_filename");
  EXPECT_EQ(QodemField("colour"), "");
}

TEST(QodemPhonebook, EntriesAreSplitAsQodemReadsThem) {
  // The first "[entry]" trap stands inside notes, where it is plain note text; the second stands
  // in an entry that has not been closed yet.
  const std::string text =
      "# Qodem Phonebook\n#\n"
      "[entry]\nname=One\nnotes=<<<END\n[entry]\nname=Not an entry\nEND\n"
      "keybindings_filename=\n\n"
      "# the next\n"
      "[entry]\nname=Two\nport=23\n[entry]\nname=Still two\nkeybindings_filename=\n"
      "name=after the last key\n";
  const std::vector<DirectoryPiece> pieces = SplitQodemPhonebook(text).pieces;
  std::string joined;
  for (const DirectoryPiece& piece : pieces) joined += piece.text;
  // The pieces put together give the old text byte for byte, so an export can write back what it
  // does not replace.
  EXPECT_EQ(joined, text);
  std::vector<std::string> keys;
  for (const DirectoryPiece& piece : pieces)
    if (piece.key) keys.push_back(*piece.key);
  // Without its keybindings_filename an entry runs on: Qodem takes the second "[entry]" for
  // a line of the first and its name for a new name.
  EXPECT_EQ(keys, (std::vector<std::string>{"One", "Still two"}));
  // Text after the last closing key belongs to no entry and forms a piece without a key.
  EXPECT_EQ(pieces.back().text, "name=after the last key\n");
}

TEST(QodemPhonebook, AnOpenLastEntryIsClosedSoThatTheNextIsAnEntry) {
  // Open notes must be ended first, or the closing key would be read as one more note line.
  EXPECT_EQ(CloseQodemPhonebook("[entry]\nname=A\nnotes=<<<END\nline\n", "\n"),
            "END\nkeybindings_filename=\n");
  EXPECT_EQ(CloseQodemPhonebook("[entry]\nname=A\n", "\n"), "keybindings_filename=\n");
  // A book whose last entry is closed, or that has no entry yet, needs nothing added.
  EXPECT_EQ(CloseQodemPhonebook("[entry]\nname=A\nkeybindings_filename=\n", "\n"), "");
  EXPECT_EQ(CloseQodemPhonebook("# Qodem Phonebook\n", "\n"), "");
}

class QodemExportTest : public ::testing::Test {
 protected:
  // With an empty old text no file is written, so the export starts a new phonebook. Otherwise the
  // old text is put in place before the export merges into it.
  NativeOutcome Export(const std::string& old, const std::vector<DirectoryBoard>& written) {
    if (!old.empty()) dir.Write("fonebook.txt", old);
    return WriteNativeDirectory(dir / "fonebook.txt", NativeFormat::Qodem, test::WalkOf(written));
  }
  test::ScratchDir dir;
  const std::vector<DirectoryBoard> boards = test::SampleBoards();
};

TEST_F(QodemExportTest, TheLastEntryOfTheFileIsWhole) {
  Export(
      "# Qodem Phonebook\n#\n[entry]\nname=Mine\naddress=m\nport=23\nusername=me\n"
      "password=pw\nkeybindings_filename=\n",
      {boards[4]});
  const std::vector<test::QodemEntryRead> entries = Read(dir.Read("fonebook.txt"));
  // The user's entry stays and the board is added behind it; the loader must find both.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].fields.at("name"), "Unknown Rate");
}

TEST_F(QodemExportTest, AReplacedEntryKeepsTheUsersOwnKeys) {
  // The old entry sets address twice, once before its notes and once after. The new address has to
  // win over both.
  const NativeOutcome outcome = Export(
      "# Qodem Phonebook\n#\n[entry]\nname=Byte Me\naddress=old\nport=99\nusername=joe\n"
      "password=pw\ntimes_on=12\nmethod=SSH\nnotes=<<<END\nold note\nEND\nlast_call=1700000000\n"
      "address=older\nkeybindings_filename=mine.key\n",
      {boards[0]});
  EXPECT_EQ(outcome.counts.replaced, 1);
  const std::vector<test::QodemEntryRead> entries = Read(dir.Read("fonebook.txt"));
  ASSERT_EQ(entries.size(), 1u);
  // Address, port, method and notes come from the board, and emulation and codepage are added. The
  // user name, password, call data and key file stay the user's.
  const Keys want = {{"name", "Byte Me"},
                     {"address", "bbs.example.org"},
                     {"port", "2323"},
                     {"username", "joe"},
                     {"password", "pw"},
                     {"times_on", "12"},
                     {"method", "TELNET"},
                     {"last_call", "1700000000"},
                     {"emulation", "ANSI"},
                     {"codepage", "CP437"},
                     {"keybindings_filename", "mine.key"}};
  EXPECT_EQ(entries[0].fields, want);
  EXPECT_EQ(entries[0].notes, (std::vector<std::string>{"Sysop: Dr. Who", "The Modem Zone"}));
}

// Wherever the old entry set its emulation and codepage, and whichever it left out, the loader
// ends with ANSI's own codepage.
TEST_F(QodemExportTest, AReplacedEntryGetsTheCodepageOfItsEmulation) {
  // The cases are codepage after emulation, codepage before it, each of the two alone, and
  // codepage given twice.
  const std::vector<std::string> olds = {
      "emulation=X_UTF8\ncodepage=DEC\n",
      "codepage=DEC\nemulation=X_UTF8\n",
      "emulation=VT100\n",
      "codepage=KOI8_R\n",
      "emulation=TTY\ncodepage=CP850\ncodepage=DEC\n",
  };
  for (const std::string& keys : olds) {
    Export("[entry]\nname=Byte Me\nmethod=SSH\n" + keys + "keybindings_filename=\n", {boards[0]});
    const std::vector<test::QodemEntryRead> entries = Read(dir.Read("fonebook.txt"));
    ASSERT_EQ(entries.size(), 1u) << keys;
    EXPECT_EQ(entries[0].fields.at("emulation"), "ANSI") << keys;
    EXPECT_EQ(entries[0].codepage, "CP437") << keys;
  }
}

TEST_F(QodemExportTest, AnOldEntryWithoutUserNameGetsAnEmptyOne) {
  // The old entry has neither key, so both are added empty; where the user had set them they are
  // kept, as with "joe" above.
  Export("[entry]\nname=Byte Me\nkeybindings_filename=\n", {boards[0]});
  const std::vector<test::QodemEntryRead> entries = Read(dir.Read("fonebook.txt"));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].fields.at("username"), "");
  EXPECT_EQ(entries[0].fields.at("password"), "");
}

TEST_F(QodemExportTest, SameNamedBoardsEachGetAnEntry) {
  // Two identical boards: the first keeps the plain name and the second gets " #2", so neither
  // takes the other's place.
  std::vector<DirectoryBoard> clubs(2, boards[2]);
  for (DirectoryBoard& club : clubs) club.name = "2400 Club";
  EXPECT_EQ(Export("", clubs).counts.boards, 2);
  const std::vector<test::QodemEntryRead> entries = Read(dir.Read("fonebook.txt"));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].fields.at("name"), "2400 Club");
  EXPECT_EQ(entries[1].fields.at("name"), "2400 Club #2");
}

}  // namespace
}  // namespace quelt

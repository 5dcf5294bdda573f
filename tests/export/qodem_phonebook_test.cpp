#include "export/qodem_phonebook.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "export/directory_boards_fixture.h"
#include "support/case_name.h"

namespace quelt {
namespace {

struct PhonebookEntry {
  std::map<std::string, std::string> keys;
  std::vector<std::string> notes;
};

// A phonebook reader of the test's own: "[entry]" starts an entry, "key=value" lines fill it,
// "notes=<<<END" takes the lines up to "END" as its notes.
std::vector<PhonebookEntry> ReadPhonebook(std::string_view text) {
  std::vector<PhonebookEntry> entries;
  bool in_notes = false;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(at, end - at));
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (in_notes) {
      in_notes = line != "END";
      if (in_notes) entries.back().notes.push_back(line);
    } else if (line == "[entry]") {
      entries.emplace_back();
    } else if (line == "notes=<<<END") {
      in_notes = true;
    } else if (const auto equals = line.find('='); equals != std::string::npos) {
      entries.back().keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
  }
  return entries;
}

std::string BookOf(const std::vector<DirectoryBoard>& boards) {
  std::string text = QodemPhonebookHead("\r\n");
  for (const DirectoryBoard& board : boards) text += "\r\n" + QodemEntry(board, "\r\n");
  return text;
}

TEST(QodemPhonebook, RoundTripThroughAPhonebookReader) {
  const std::vector<DirectoryBoard> boards = test::SampleBoards();
  const std::vector<PhonebookEntry> entries = ReadPhonebook(BookOf(boards));
  ASSERT_EQ(entries.size(), boards.size());
  using Keys = std::map<std::string, std::string>;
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
  const std::vector<Keys> expected = {
      {{"address", "bbs.example.org"}, {"port", "2323"}, {"method", "TELNET"}},
      {{"address", "10.0.0.7"}, {"port", "23"}, {"method", "SOCKET"}},
      {{"address", "1-719-555-0100"}, {"port", ""}, {"method", "MODEM"}},
      {{"address", "1-719-555-0100"}, {"port", ""}, {"method", "MODEM"}},
      {{"address", "1-719-555-0100"}, {"port", ""}, {"method", "MODEM"}, {"use_modem_cfg", "true"}},
  };
  for (std::size_t i = 0; i < boards.size(); ++i) {
    Keys want = expected[i];
    want["name"] = QodemName(boards[i].name);
    want["emulation"] = "ANSI";
    want["keybindings_filename"] = "";
    if (i == 2) want.insert(serial_2400.begin(), serial_2400.end());
    if (i == 3) want.insert(serial_e71.begin(), serial_e71.end());
    EXPECT_EQ(entries[i].keys, want) << boards[i].name;
  }
  EXPECT_EQ(entries[0].notes, (std::vector<std::string>{"Sysop: Dr. Who", "The Modem Zone"}));
  EXPECT_EQ(entries[2].notes, (std::vector<std::string>{"Sysop: Al (Alan Lee)"}));
  EXPECT_TRUE(entries[4].notes.empty());
}

TEST(QodemPhonebook, AnSshBoardIsAnSshEntryWithItsUserName) {
  DirectoryBoard board = test::SampleBoards()[0];
  board.network = DialTarget{"bbs.example.org", 2222, Carrier::Ssh, "guest"};
  auto keys = ReadPhonebook(BookOf({board})).at(0).keys;
  EXPECT_EQ(keys.at("method"), "SSH");
  EXPECT_EQ(keys.at("port"), "2222");
  EXPECT_EQ(keys.at("username"), "guest");
  board.network->user.clear();
  EXPECT_EQ(ReadPhonebook(BookOf({board})).at(0).keys.count("username"), 0u);
}

TEST(QodemPhonebook, NamesAreUtf8AsQodemReadsThem) {
  const std::vector<PhonebookEntry> entries = ReadPhonebook(BookOf(test::SampleBoards()));
  EXPECT_EQ(entries[1].keys.at("name"), "Raw [Socket] Board");
  EXPECT_EQ(entries[2].keys.at("name"), "Cheap Talk, \"The\" BBS");
  EXPECT_EQ(entries[3].keys.at("name"), "Pit] Stop \xc3\xa4");
}

struct NoteCase {
  std::string note;
  std::string written;
};

class QodemNotesTest : public ::testing::TestWithParam<NoteCase> {};

// Qodem ends the notes at any line that "END" begins with.
TEST_P(QodemNotesTest, ANoteLineNeverEndsTheNotes) {
  DirectoryBoard board;
  board.note = GetParam().note;
  EXPECT_EQ(QodemNoteLines(board), std::vector<std::string>{GetParam().written});
}

INSTANTIATE_TEST_SUITE_P(Notes, QodemNotesTest,
                         ::testing::Values(NoteCase{"END", "END."}, NoteCase{"E", "E."},
                                           NoteCase{"EN  ", "EN  ."}, NoteCase{"ENDS", "ENDS"},
                                           NoteCase{"end", "end"}),
                         test::NamedBy<NoteCase>([](const NoteCase& c) { return c.note; }));

TEST(QodemPhonebook, EntriesAreSplitAsQodemReadsThem) {
  const std::string text =
      "# Qodem Phonebook\n#\n"
      "[entry]\nname=One\nnotes=<<<END\n[entry]\nname=Not an entry\nEND\n"
      "keybindings_filename=\n\n"
      "# the next\n"
      "[entry]\nname=Two\nport=23\n[entry]\nname=Still two\nkeybindings_filename=\n"
      "name=after the last key\n";
  const std::vector<DirectoryPiece> pieces = SplitQodemPhonebook(text);
  std::string joined;
  for (const DirectoryPiece& piece : pieces) joined += piece.text;
  EXPECT_EQ(joined, text);
  std::vector<std::string> keys;
  for (const DirectoryPiece& piece : pieces)
    if (piece.key) keys.push_back(*piece.key);
  // Without its keybindings_filename an entry runs on: Qodem takes the second "[entry]" for
  // a line of the first and its name for a new name.
  EXPECT_EQ(keys, (std::vector<std::string>{"One", "Still two"}));
  EXPECT_EQ(pieces.back().text, "name=after the last key\n");
}

TEST(QodemPhonebook, AnOpenLastEntryIsClosedSoThatTheNextIsAnEntry) {
  EXPECT_EQ(CloseQodemPhonebook("[entry]\nname=A\nnotes=<<<END\nline\n", "\n"),
            "END\nkeybindings_filename=\n");
  EXPECT_EQ(CloseQodemPhonebook("[entry]\nname=A\n", "\n"), "keybindings_filename=\n");
  EXPECT_EQ(CloseQodemPhonebook("[entry]\nname=A\nkeybindings_filename=\n", "\n"), "");
  EXPECT_EQ(CloseQodemPhonebook("# Qodem Phonebook\n", "\n"), "");
}

}  // namespace
}  // namespace quelt

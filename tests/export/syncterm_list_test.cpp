#include "export/syncterm_list.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "export/directory_boards_fixture.h"

namespace quelt {
namespace {

using Section = std::map<std::string, std::string>;

// An INI reader of the test's own: "[name]" opens a section (its name up to the first "]"),
// "key=value" lines fill it, both sides trimmed; ";" lines are comments.
std::vector<std::pair<std::string, Section>> ReadIni(std::string_view text) {
  std::vector<std::pair<std::string, Section>> sections;
  auto trim = [](std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return std::string();
    return std::string(s.substr(first, s.find_last_not_of(" \t\r") - first + 1));
  };
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string line = trim(text.substr(at, end - at));
    at = end + 1;
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      sections.push_back({line.substr(1, line.find(']') - 1), {}});
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos && !sections.empty())
      sections.back().second[trim(line.substr(0, equals))] = trim(line.substr(equals + 1));
  }
  return sections;
}

std::string ListOf(const std::vector<DirectoryBoard>& boards) {
  std::string text;
  for (const DirectoryBoard& board : boards) text += SyncTermSection(board, "\r\n") + "\r\n";
  return text;
}

TEST(SyncTermList, RoundTripThroughAnIniReader) {
  const std::vector<DirectoryBoard> boards = test::SampleBoards();
  const auto sections = ReadIni(ListOf(boards));
  ASSERT_EQ(sections.size(), boards.size());
  const std::vector<Section> expected = {
      {{"ConnectionType", "Telnet"},
       {"Address", "bbs.example.org"},
       {"Port", "2323"},
       {"Comment", "Sysop: Dr. Who - The Modem Zone"}},
      {{"ConnectionType", "Raw"},
       {"Address", "10.0.0.7"},
       {"Port", "23"},
       {"Comment", "The Modem Zone"}},
      {{"ConnectionType", "Modem"},
       {"Address", "1-719-555-0100"},
       {"BPSRate", "2400"},
       {"DataBits", "8"},
       {"Parity", "None"},
       {"StopBits", "1"},
       {"Comment", "Sysop: Al (Alan Lee)"}},
      {{"ConnectionType", "Modem"},
       {"Address", "1-719-555-0100"},
       {"BPSRate", "38400"},
       {"DataBits", "7"},
       {"Parity", "Even"},
       {"StopBits", "1"},
       {"Comment", "Sysop: Al (Alan Lee) - END"}},
      {{"ConnectionType", "Modem"}, {"Address", "1-719-555-0100"}},
  };
  for (std::size_t i = 0; i < boards.size(); ++i) {
    EXPECT_EQ(sections[i].second, expected[i]) << boards[i].name;
  }
}

TEST(SyncTermList, AnSshBoardIsAnSshEntryWithItsUserName) {
  DirectoryBoard board = test::SampleBoards()[0];
  board.network = DialTarget{"bbs.example.org", 2222, Carrier::Ssh, "guest"};
  const auto sections = ReadIni(ListOf({board}));
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(sections[0].second, (Section{{"ConnectionType", "SSH"},
                                         {"Address", "bbs.example.org"},
                                         {"Port", "2222"},
                                         {"UserName", "guest"},
                                         {"Comment", "Sysop: Dr. Who - The Modem Zone"}}));
  board.network->user.clear();  // the user's own name: nothing to say
  EXPECT_EQ(ReadIni(ListOf({board}))[0].second.count("UserName"), 0u);
}

TEST(SyncTermList, NamesReadBackAsTheNearestNameTheFormatHolds) {
  const auto sections = ReadIni(ListOf(test::SampleBoards()));
  EXPECT_EQ(sections[1].first, "Raw [Socket) Board");
  EXPECT_EQ(sections[2].first, "Cheap Talk, \"The\" BBS");
  EXPECT_EQ(sections[3].first, "Pit) Stop \x84");  // CP437, as SyncTERM shows it
}

TEST(SyncTermList, KeysAreWrittenInSyncTermsOwnStyle) {
  const std::string section = SyncTermSection(test::SampleBoards()[0], "\n");
  EXPECT_EQ(section,
            "[Byte Me]\n"
            "\tConnectionType =Telnet\n"
            "\tAddress        =bbs.example.org\n"
            "\tPort           =2323\n"
            "\tComment        =Sysop: Dr. Who - The Modem Zone\n");
}

TEST(SyncTermList, SectionsAreKeyedWithoutRegardToCase) {
  const std::string text =
      "; my list\n\n[Byte ME]\n\tAddress=a\n; about the next\n\n[Other]\nAddress=b\n[broken\n";
  const std::vector<DirectoryPiece> pieces = SplitSyncTermList(text);
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_FALSE(pieces[0].key);
  EXPECT_EQ(pieces[1].key, SyncTermKey("byte me"));
  EXPECT_EQ(pieces[1].text, "[Byte ME]\n\tAddress=a\n");
  EXPECT_EQ(pieces[2].text, "; about the next\n\n");
  EXPECT_EQ(pieces[3].key, "other");
  EXPECT_EQ(pieces[3].text, "[Other]\nAddress=b\n[broken\n");  // no section: a key line
}

TEST(SyncTermList, ALongCommentIsCutWithinSyncTermsLine) {
  DirectoryBoard board = test::SampleBoards()[0];
  board.note = std::string(5000, 'x') + "\r";
  const auto sections = ReadIni(SyncTermSection(board, "\n"));
  EXPECT_EQ(sections[0].second.at("Comment").size(), kLineValueLimit);
}

}  // namespace
}  // namespace quelt

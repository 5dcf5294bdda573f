/*
 * Reads board lists in three formats, SyncTERM, Qodem and CSV, from texts held in tables, and
 * checks the boards or the refusal that come out. Each table row runs as a test of its own, and
 * ParseTodayDirectory() gets the same text in pieces of many sizes, which must not change the
 * result. ExpectBoards() does the comparing for the texts that can be read. The last two tests go
 * through ReadTodayDirectory() to the disk.
 */
#include "today/today_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/syncterm_list.h"
#include "support/case_name.h"
#include "support/scratch_dir.h"

namespace quelt {
namespace {

// One board as a case expects it: name, host, port, method.
struct Expected {
  std::string name;
  std::string host;
  std::uint16_t port;
  Carrier carrier;
  // The defaults serve the cases whose texts name no sysop or location: there both must come out
  // empty.
  std::string sysop = {};
  std::string location = {};
};

struct ReaderCase {
  std::string what;
  // In SyncTERM texts a key may be in any case and be followed by "=" or ":", and a line that is
  // neither key nor section is ignored, "!eof" included. A section name runs to the last bracket,
  // so "[Name [with] brackets] trailing" keeps its inner pair. In the Qodem text the address
  // inside the notes block is not taken for the entry's own.
  std::string text;
  TodayFormat format;
  // Where no port is written the method gives it: 23 for telnet, 22 for SSH. In CSV the port
  // column goes before a port in the address, so 2300 beside an address ending in ":2323" gives
  // 2300, and the scheme of a URL can name the method.
  std::vector<Expected> boards;
  // Counts boards that quelt cannot call: RLogin, a modem, a host with a space in it and raw
  // without a port make the 4 below. A repeated section name and a section without an address are
  // dropped uncounted.
  std::size_t left_out = 0;
};

// In the case of the long line, "Comment=" is 8 characters and the x's fill up the rest, so the
// line reaches exactly kSyncTermLineLimit. "[Cut Off]" then falls where the reader begins a new
// line, and counts as a section.
const std::vector<ReaderCase> kReaderCases = {
    {"SyncTERM CR LF with the SSH entry beside",
     "[Amiga City]\r\n\tConnectionType=Telnet\r\n\tAddress=amigacity.example.org\r\n"
     "\tPort=2323\r\n\r\n[Amiga City (SSH)]\r\n\tConnectionType=SSH\r\n"
     "\tAddress=amigacity.example.org\r\n",
     TodayFormat::SyncTerm,
     {{"Amiga City", "amigacity.example.org", 2323, Carrier::Telnet},
      {"Amiga City (SSH)", "amigacity.example.org", 22, Carrier::Ssh}}},
    {"SyncTERM LF BOM root section and odd lines",
     "\xef\xbb\xbf; the monthly list\nDefaultName=x\n\n[Castle Rock BBS (1)]\n"
     "  connectiontype = raw\n  ADDRESS = castle.example.net\n  port: 6400\ngarbage line\n"
     "[Castle Rock BBS (2)]\nAddress=castle2.example.net\n[Name [with] brackets] trailing\n"
     "Address=b.example.org\n!eof\n[After The End]\nAddress=after.example.org\n",
     TodayFormat::SyncTerm,
     {{"Castle Rock BBS (1)", "castle.example.net", 6400, Carrier::Raw},
      {"Castle Rock BBS (2)", "castle2.example.net", 23, Carrier::Telnet},
      {"Name [with] brackets", "b.example.org", 23, Carrier::Telnet},
      {"After The End", "after.example.org", 23, Carrier::Telnet}}},
    {"SyncTERM first section of a name wins and what quelt cannot call is left out",
     "[Twice]\nAddress=first.example.org\n[TWICE]\nAddress=second.example.org\n"
     "[Old Rlogin]\nConnectionType=RLogin\nAddress=r.example.org\n"
     "[Modem Board]\nConnectionType=Modem\nAddress=555-1212\n"
     "[Bad Host]\nAddress=evil host;rm\n[No Port "
     "Raw]\nConnectionType=Raw\nAddress=raw.example.org\n"
     "[Settings only]\nComment=nothing to call\n",
     TodayFormat::SyncTerm,
     {{"Twice", "first.example.org", 23, Carrier::Telnet}},
     4},
    {"Qodem phonebook BOM notes and methods",
     "\xef\xbb\xbf# Qodem Phonebook\n#\n[entry]\nname=Byte Me\naddress=byteme.example.org\nport=\n"
     "method=TELNET\nnotes=<<<END\naddress=not.this.one\nEND\nkeybindings_filename=\n\n"
     "[entry]\r\nname=Pit Stop (SSH)\r\naddress=pit.example.org\r\nport=2022\r\nmethod=SSH\r\n"
     "keybindings_filename=\r\n[entry]\nname=Sock\naddress=sock.example.org\nport=7000\n"
     "method=SOCKET\nkeybindings_filename=\n",
     TodayFormat::Qodem,
     {{"Byte Me", "byteme.example.org", 23, Carrier::Telnet},
      {"Pit Stop (SSH)", "pit.example.org", 2022, Carrier::Ssh},
      {"Sock", "sock.example.org", 7000, Carrier::Raw}}},
    {"CSV with named columns in any order and case",
     "\xef\xbb\xbfLocation,PORT,Sysop,BBS Name,Protocol,Address\r\n"
     "\"Denver, CO\",2323,Bob Smith,Castle Dragon,telnet,castle.example.org\r\n\r\n"
     ",,,Rocky Zone,ssh,rocky.example.net\r\n"
     ",,,Url Board,,telnet://url.example.org:6023/\r\n"
     ",,,Rlogin Url,,rlogin://r.example.org\r\n"
     ",2300,,Both Ports,,both.example.org:2323\r\n",
     TodayFormat::Csv,
     {{"Castle Dragon", "castle.example.org", 2323, Carrier::Telnet, "Bob Smith", "Denver, CO"},
      {"Rocky Zone", "rocky.example.net", 22, Carrier::Ssh},
      {"Url Board", "url.example.org", 6023, Carrier::Telnet},
      {"Both Ports", "both.example.org", 2300, Carrier::Telnet}},
     1},
    {"SyncTERM line longer than its reader takes goes on as a line of its own",
     "[Long]\nAddress=long.example.org\nComment=" + std::string(kSyncTermLineLimit - 8, 'x') +
         "[Cut Off]\nAddress=cut.example.org\n",
     TodayFormat::SyncTerm,
     {{"Long", "long.example.org", 23, Carrier::Telnet},
      {"Cut Off", "cut.example.org", 23, Carrier::Telnet}}},
    {"CSV quoted fields holding line ends",
     "Name,Address,Location\r\n\"Two\r\nLines\",two.example.org,\"Denver,\nCO\"\r\n"
     "Next,next.example.org,\r\n",
     TodayFormat::Csv,
     {{"Two\r\nLines", "two.example.org", 23, Carrier::Telnet, "", "Denver,\nCO"},
      {"Next", "next.example.org", 23, Carrier::Telnet}}},
};

// A fatal assertion returns from this function only, so a caller's loop goes on with the next
// piece size; the size in the message tells the runs apart.
void ExpectBoards(const TodayRead& read, const ReaderCase& c, std::size_t piece) {
  ASSERT_TRUE(std::holds_alternative<TodayDirectory>(read))
      << std::get<TodayRefusal>(read).reason << " in pieces of " << piece;
  const TodayDirectory& directory = std::get<TodayDirectory>(read);
  ASSERT_EQ(directory.boards.size(), c.boards.size()) << "in pieces of " << piece;
  for (std::size_t i = 0; i < c.boards.size(); ++i) {
    const TodayBoard& board = directory.boards[i];
    const Expected& want = c.boards[i];
    EXPECT_EQ(board.Name(), want.name);
    EXPECT_EQ(board.Target(), (DialTarget{want.host, want.port, want.carrier, ""})) << want.name;
    EXPECT_EQ(board.Sysop(), want.sysop);
    EXPECT_EQ(board.Location(), want.location);
  }
  EXPECT_EQ(directory.left_out, c.left_out) << "in pieces of " << piece;
}

class TodayReader : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(TodayReader, ReadsTheBoardsAsTheFileHoldsThem) {
  const ReaderCase& c = GetParam();
  EXPECT_EQ(FormatOfText(c.text), c.format);
  ExpectBoards(ParseTodayDirectory(c.text, "today.lst"), c, kDirectoryPiece);
}

// A file is read a piece at a time: however it is cut, an entry, a CSV record or a line
// reaching a piece's end reads as it does whole.
TEST_P(TodayReader, ReadsTheSameInPiecesOfAnySize) {
  const ReaderCase& c = GetParam();
  // Size 1 cuts at each byte, and the bound takes in a piece as long as the text and one a byte
  // longer: a text of 20 bytes is read 21 times.
  for (std::size_t piece = 1; piece < c.text.size() + 2; ++piece)
    ExpectBoards(ParseTodayDirectory(c.text, "today.lst", piece), c, piece);
}

// gtest wants the names within a suite to be unique, so the what of each row must differ from the
// others.
INSTANTIATE_TEST_SUITE_P(Formats, TodayReader, ::testing::ValuesIn(kReaderCases),
                         test::NamedBy<ReaderCase>([](const ReaderCase& c) { return c.what; }));

struct RefusalCase {
  std::string what;
  std::string text;
  std::string reason;
};

// A list that can be read but holds nothing to call is refused too, not returned as an empty
// directory: the empty text and the modem list get the same reason. A CSV needs an address column,
// and columns of phone numbers do not stand in for it.
const std::vector<RefusalCase> kRefusals = {
    {"encrypted", "; Encrypted INI File\nxx",
     "is an encrypted SyncTERM list, which quelt cannot read"},
    {"empty", "", "holds no board with an address quelt can call"},
    {"CSV without addresses", "Name,Sysop\nByte Me,Al\n",
     "has no column of board names and addresses in its header row"},
    {"quelt's own CSV export", "Name,Number dialed,Number listed\nByte Me,555-0142,555-0142\n",
     "has no column of board names and addresses in its header row"},
    {"only modems", "[Modem]\nConnectionType=Modem\nAddress=555-1212\n",
     "holds no board with an address quelt can call"},
};

class TodayRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(TodayRefusals, SaysWhyInPiecesOfAnySize) {
  // Even the empty text is read once, with a piece of 1, as 1 is below 0 + 2.
  for (std::size_t piece = 1; piece < GetParam().text.size() + 2; ++piece) {
    const TodayRead read = ParseTodayDirectory(GetParam().text, "x", piece);
    ASSERT_TRUE(std::holds_alternative<TodayRefusal>(read)) << "in pieces of " << piece;
    EXPECT_EQ(std::get<TodayRefusal>(read).reason, GetParam().reason) << "in pieces of " << piece;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, TodayRefusals, ::testing::ValuesIn(kRefusals),
                         test::NamedBy<RefusalCase>([](const RefusalCase& c) { return c.what; }));

TEST(TodayFile, AMissingFileOrADirectoryIsRefusedWithTheSystemsWords) {
  test::ScratchDir dir;
  const TodayRead missing = ReadTodayDirectory(dir / "nothing.lst", "nothing.lst");
  ASSERT_TRUE(std::holds_alternative<TodayRefusal>(missing));
  EXPECT_EQ(std::get<TodayRefusal>(missing).reason, "cannot be read: no such file or directory");
  // This path exists, so the refusal rests on what it is and not on a failed lookup.
  const TodayRead folder = ReadTodayDirectory(dir.path(), "here");
  ASSERT_TRUE(std::holds_alternative<TodayRefusal>(folder));
  EXPECT_EQ(std::get<TodayRefusal>(folder).reason, "cannot be read: it is not a plain file");
}

TEST(TodayFile, AReadFileGivesItsDate) {
  test::ScratchDir dir;
  dir.Write("syncterm.lst", "[A Board]\nAddress=a.example.org\n");
  const TodayRead read = ReadTodayDirectory(dir / "syncterm.lst", "syncterm.lst");
  ASSERT_TRUE(std::holds_alternative<TodayDirectory>(read));
  // The date depends on when the test runs, so only its length is compared.
  EXPECT_EQ(std::get<TodayDirectory>(read).date.size(), 10u);  // YYYY-MM-DD
  EXPECT_EQ(std::get<TodayDirectory>(read).file_name, "syncterm.lst");
}

}  // namespace
}  // namespace quelt

/*
 * Writes sample boards as a SyncTERM list and reads them back with a model of SyncTERM's own
 * reader, which gives names as they stand and keys in lower case. The first tests cover single
 * sections: their names, keys, comments, and how an old list is split and updated. The fixture
 * then runs whole exports on a scratch file and checks both the outcome's counts and the list that
 * is left, including what happens around an "!eof" line. The last test feeds the entry reader in
 * pieces, where the caller must hand back what was not yet consumed. Boards are picked by index,
 * so the order of the sample fixture matters.
 */
#include "export/syncterm_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "export/directory_boards_fixture.h"
#include "export/native_export.h"
#include "export/peer_readers.h"
#include "support/hostile_files.h"

namespace quelt {
namespace {

using Keys = std::map<std::string, std::string>;

// A blank line follows each section, the last one too.
std::string ListOf(const std::vector<DirectoryBoard>& boards) {
  std::string text;
  for (const DirectoryBoard& board : boards)
    text += SyncTermSection(board, SyncTermName(board), "\r\n") + "\r\n";
  return text;
}

// An unreadable list is recorded as a failure and comes back empty, so the size is checked before
// entries are indexed where the count is in doubt.
std::vector<test::SyncTermEntry> Read(std::string_view text) {
  const auto entries = test::ReadLikeSyncTerm(text);
  EXPECT_TRUE(entries.has_value()) << "SyncTERM cannot read it";
  return entries.value_or(std::vector<test::SyncTermEntry>{});
}

TEST(SyncTermList, AnSshBoardIsAnSshEntryWithItsUserName) {
  DirectoryBoard board = test::SampleBoards()[0];
  board.network = DialTarget{"bbs.example.org", 2222, Carrier::Ssh, "guest"};
  const auto entries = Read(ListOf({board}));
  ASSERT_EQ(entries.size(), 1u);
  // The whole map is compared, so no serial or other key may slip into an SSH entry.
  EXPECT_EQ(entries[0].keys, (Keys{{"connectiontype", "SSH"},
                                   {"address", "bbs.example.org"},
                                   {"port", "2222"},
                                   {"username", "guest"},
                                   {"comment", "Sysop: Dr. Who - The Modem Zone"}}));
  board.network->user.clear();  // the user's own name: nothing to say
  // Here the key is left out altogether, where a Qodem entry has it with an empty value.
  EXPECT_EQ(Read(ListOf({board})).at(0).keys.count("username"), 0u);
}

TEST(SyncTermList, RoundTripThroughSyncTermsReader) {
  const std::vector<DirectoryBoard> boards = test::SampleBoards();
  const auto entries = Read(ListOf(boards));
  ASSERT_EQ(entries.size(), boards.size());
  // Rows follow the order of the sample boards. Sysop and note share one Comment, joined by " - ";
  // with only one of them there is no dash, and with neither, as in the last row, there is no
  // Comment. That last board also has no known rate, so its line settings are left out.
  const std::vector<Keys> expected = {
      {{"connectiontype", "Telnet"},
       {"address", "bbs.example.org"},
       {"port", "2323"},
       {"comment", "Sysop: Dr. Who - The Modem Zone"}},
      {{"connectiontype", "Raw"},
       {"address", "10.0.0.7"},
       {"port", "23"},
       {"comment", "The Modem Zone"}},
      {{"connectiontype", "Modem"},
       {"address", "1-719-555-0100"},
       {"bpsrate", "2400"},
       {"databits", "8"},
       {"parity", "None"},
       {"stopbits", "1"},
       {"comment", "Sysop: Al (Alan Lee)"}},
      {{"connectiontype", "Modem"},
       {"address", "1-719-555-0100"},
       {"bpsrate", "38400"},
       {"databits", "7"},
       {"parity", "Even"},
       {"stopbits", "1"},
       {"comment", "Sysop: Al (Alan Lee) - END"}},
      {{"connectiontype", "Modem"}, {"address", "1-719-555-0100"}},
  };
  for (std::size_t i = 0; i < boards.size(); ++i)
    EXPECT_EQ(entries[i].keys, expected[i]) << boards[i].name;
}

TEST(SyncTermList, NamesReadBackAsSyncTermReadsThem) {
  const auto entries = Read(ListOf(test::SampleBoards()));
  EXPECT_EQ(entries[1].name, "Raw [Socket] Board");  // the name runs to the last "]"
  EXPECT_EQ(entries[2].name, "Cheap Talk, \"The\" BBS");
  // The "]" after "Pit" does not end the name either, and the umlaut stays the one byte 0x84.
  EXPECT_EQ(entries[3].name, "Pit] Stop \x84");  // CP437, as SyncTERM shows it
}

TEST(SyncTermList, ABarInANameIsNoSeparatorOfNames) {
  DirectoryBoard board = test::SampleBoards()[0];
  board.name = "Left|Right \xff|";
  // Each bar becomes "!" and the 0xFF byte a space, so "Right", its own space and the new one are
  // followed by "!": two spaces in a row.
  EXPECT_EQ(SyncTermName(board), "Left!Right  !");
  // Both bytes come out as blanks, which would leave a section with no name, so the board's listed
  // name is used.
  board.name = "\xff\t";
  EXPECT_EQ(SyncTermName(board), board.listed);  // nothing of the name is left
}

TEST(SyncTermList, KeysAreWrittenInSyncTermsOwnStyle) {
  const DirectoryBoard board = test::SampleBoards()[0];
  // Key names are padded to 15 characters before the "=": "ConnectionType" has 14 and gets one
  // space, "Address" has 7 and gets eight.
  EXPECT_EQ(SyncTermSection(board, SyncTermName(board), "\n"),
            "[Byte Me]\n"
            "\tConnectionType =Telnet\n"
            "\tAddress        =bbs.example.org\n"
            "\tPort           =2323\n"
            "\tComment        =Sysop: Dr. Who - The Modem Zone\n");
}

struct CommentCase {
  // Used as the test's name, since the notes hold bytes and lengths that GoogleTest does not
  // accept in one.
  const char* name;
  std::string note;
  std::string read;  // the Comment as SyncTERM reads it
};

class SyncTermCommentTest : public ::testing::TestWithParam<CommentCase> {};

TEST_P(SyncTermCommentTest, ReadsBackWhole) {
  // This board has no sysop, so the Comment is the note alone and the lengths below are those of
  // the note.
  DirectoryBoard board = test::SampleBoards()[1];
  board.note = GetParam().note;
  const auto entries = Read(SyncTermSection(board, "X", "\n"));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].keys.at("comment"), GetParam().read);
}

// The first literal is split because "a" is a hex digit: written in one, "\xffa" would be read as
// a single escape. In the second case the carriage return goes and the 1023 characters before it
// stay; in the third, 5000 are cut to the same 1023.
const CommentCase kComments[] = {
    // CP437's no-break space would end the value there.
    {"NoBreakSpace",
     "Files\xff"
     "and more",
     "Files and more"},
    {"UpToWhatSyncTermKeeps", std::string(1023, 'x') + "\r", std::string(1023, 'x')},
    {"LongerIsCutWhereSyncTermCuts", std::string(5000, 'y'), std::string(1023, 'y')},
};

INSTANTIATE_TEST_SUITE_P(Comments, SyncTermCommentTest, ::testing::ValuesIn(kComments),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(SyncTermList, SectionsAreKeyedAsSyncTermReadsThem) {
  // Among the sections are a header with text after its bracket, one that never closes, one that
  // starts with a space, one with brackets inside, and an end mark in capitals with a trailing
  // space.
  const std::string text =
      "; my list\n\n[Byte ME]\n\tAddress=a\n; about the next\n\n[Other] ; my own\nAddress=b\n"
      "[broken\n[ Paren]\n[Zeta [Z] Board]\nx=1\n!EOF \n[After]\n";
  const DirectoryPieces split = SplitSyncTermList(text);
  std::vector<std::string> keys;
  for (const DirectoryPiece& piece : split.pieces)
    if (piece.key) keys.push_back(*piece.key);
  // Keys are in lower case, because SyncTERM tells names apart without regard to case. A leading
  // space stays part of the key.
  EXPECT_EQ(keys,
            (std::vector<std::string>{"byte me", "other", " paren", "zeta [z] board", "after"}));
  // The end index points at the "!EOF" piece itself, with just "[After]" behind it. The assertion
  // also keeps the two lookups below within the vector.
  ASSERT_EQ(split.end + 2, split.pieces.size());
  EXPECT_EQ(split.pieces[split.end].text, "!EOF \n");
  EXPECT_EQ(split.pieces[split.end + 1].text, "[After]\n");
  // A comment ahead of a section is a piece of its own, so replacing "[Byte ME]" does not take it
  // along.
  EXPECT_EQ(split.pieces[2].text, "; about the next\n\n");
  EXPECT_EQ(split.pieces[3].text, "[Other] ; my own\nAddress=b\n[broken\n");  // no section
}

TEST(SyncTermList, AnUpdateKeepsWhatTheUserKeptOfTheBoard) {
  const DirectoryBoard board = test::SampleBoards()[0];
  // The old section has its name in another case, an Address with a colon and quotes, and a second
  // address in lower case.
  const std::string old =
      "[byte me]\n\tConnectionType=Modem\n\tUserName=joe\n\tPassword=secret\n"
      "\tAddress : \"old\"\n\taddress=older\n\tTotalCalls=12\n";
  // The header keeps the user's spelling. ConnectionType and the first Address are rewritten where
  // they stand, the second address is dropped, and the keys the section lacked, Port and Comment,
  // go to the end. Lines that are the user's keep even their spacing.
  EXPECT_EQ(UpdateSyncTermSection(old, board, "Byte Me", "\n"),
            "[byte me]\n\tConnectionType =Telnet\n\tUserName=joe\n\tPassword=secret\n"
            "\tAddress        =bbs.example.org\n\tTotalCalls=12\n"
            "\tPort           =2323\n\tComment        =Sysop: Dr. Who - The Modem Zone\n");
}

// The whole export through SyncTERM's reader: each fault of the past has its case.
class SyncTermExportTest : public ::testing::Test {
 protected:
  // An empty old text writes no file. A test may call this again: a non-empty old text is written
  // first, so the export merges with that.
  NativeOutcome Export(const std::string& old, const std::vector<DirectoryBoard>& written) {
    if (!old.empty()) dir.Write("syncterm.lst", old);
    return WriteNativeDirectory(dir / "syncterm.lst", NativeFormat::SyncTerm,
                                test::WalkOf(written));
  }
  std::vector<test::SyncTermEntry> Entries() { return Read(dir.Read("syncterm.lst")); }
  // Names are compared without regard to ASCII case. The pointer goes into the vector passed in
  // and lasts only as long as it does; null means no entry has the name.
  const test::SyncTermEntry* Find(const std::vector<test::SyncTermEntry>& entries,
                                  std::string_view name) {
    for (const auto& entry : entries)
      if (test::AsciiLower(entry.name) == test::AsciiLower(name)) return &entry;
    return nullptr;
  }
  test::ScratchDir dir;
  const std::vector<DirectoryBoard> boards = test::SampleBoards();
};

TEST_F(SyncTermExportTest, AnEncryptedListIsRefusedAndLeftWhole) {
  // The first line looks like an ordinary comment, so it has to be recognised before anything is
  // merged: plain sections added to encrypted data would spoil the list.
  const std::string old = "; Encrypted INI File, Algorithm: AES-256 saltsaltsalt\n\x01\x02garbage";
  const NativeOutcome outcome = Export(old, boards);
  EXPECT_FALSE(outcome.written);
  EXPECT_EQ(outcome.failure, "is encrypted, and quelt cannot add to an encrypted list");
  // The refusal must leave the file the same to the last byte.
  EXPECT_EQ(dir.Read("syncterm.lst"), old);
}

TEST_F(SyncTermExportTest, AReplacedEntryKeepsTheUsersOwnKeys) {
  const NativeOutcome outcome = Export(
      "[Byte Me]\n\tConnectionType=Modem\n\tAddress=old\n\tUserName=joe\n\tPassword=pw\n"
      "\tSystemPassword=sys\n\tAdded=Jan 01 2020\n\tTotalCalls=7\n\tScreenMode=80x50\n",
      {boards[0]});
  EXPECT_EQ(outcome.counts.replaced, 1);
  const auto entries = Entries();
  ASSERT_EQ(entries.size(), 1u);
  // The first four keys come from the board; the other six are the user's and must come through
  // the replacement unchanged.
  const Keys want = {{"connectiontype", "Telnet"},
                     {"address", "bbs.example.org"},
                     {"port", "2323"},
                     {"comment", "Sysop: Dr. Who - The Modem Zone"},
                     {"username", "joe"},
                     {"password", "pw"},
                     {"systempassword", "sys"},
                     {"added", "Jan 01 2020"},
                     {"totalcalls", "7"},
                     {"screenmode", "80x50"}};
  EXPECT_EQ(entries[0].keys, want);
}

TEST_F(SyncTermExportTest, AnEntryWhoseNameHoldsABracketIsMatched) {
  DirectoryBoard zeta = boards[2];
  zeta.name = "Zeta [Z] Board";
  // The board's name must match a header that holds "]" twice. Were the name cut at the first one,
  // the old section would stay and a second be added.
  const NativeOutcome outcome =
      Export("[Zeta [Z] Board]\n\tAddress=old\n\n[ Paren]\n\tAddress=p\n", {zeta, boards[3]});
  EXPECT_EQ(outcome.counts.replaced, 1);
  EXPECT_EQ(outcome.counts.added, 1);
  EXPECT_EQ(outcome.counts.kept, 1);
  const auto entries = Entries();
  // One replaced, one added and one kept make three.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(Find(entries, "Zeta [Z] Board")->keys.at("address"), "1-719-555-0100");
  EXPECT_EQ(Find(entries, " Paren")->keys.at("address"), "p");
  EXPECT_NE(Find(entries, "Pit] Stop \x84"), nullptr);
}

TEST_F(SyncTermExportTest, ASectionWithTextAfterItsBracketIsAnEntryOfItsOwn) {
  // Were "[Mine] ; my own board" taken for a plain line, its Address would count as a repeat
  // within "[Byte Me]" and be lost in the update.
  const NativeOutcome outcome =
      Export("[Byte Me]\nAddress=old\n[Mine] ; my own board\nAddress=mine\n", {boards[0]});
  EXPECT_EQ(outcome.counts.replaced, 1);
  EXPECT_EQ(outcome.counts.kept, 1);
  const auto entries = Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(Find(entries, "Mine")->keys.at("address"), "mine");
}

TEST_F(SyncTermExportTest, NewEntriesGoBeforeAnEofLine) {
  const NativeOutcome outcome = Export("[Old]\nAddress=o\n!eof\n[Read today]\n", boards);
  EXPECT_EQ(outcome.counts.added, 5);
  // The section behind the mark counts as kept too: two old ones and five new make seven.
  EXPECT_EQ(outcome.counts.kept, 2);
  EXPECT_EQ(Entries().size(), 7u);
  // A reader that stops at the mark sees "[Old]" and the five new boards, six in all. Added behind
  // the mark, they would be missing for it.
  const auto older =
      test::ReadLikeSyncTerm(dir.Read("syncterm.lst"), test::SyncTermReader::StopsAtEof);
  ASSERT_TRUE(older);
  EXPECT_EQ(older->size(), 6u);
  EXPECT_NE(Find(*older, "Unknown Rate"), nullptr);
  EXPECT_TRUE(dir.Read("syncterm.lst").ends_with("!eof\n[Read today]\n"));
}

// Today's SyncTERM reads on past "!eof", the first section of a name winning: a board whose
// section stands there is replaced in place, with what the user's calls left in it.
TEST_F(SyncTermExportTest, AnEntryAfterAnEofLineIsReplacedWhereItStands) {
  const std::string after =
      "[byte me]\n\tAddress=old\n\tTotalCalls=7\n\tLastConnected=1700000000\n";
  // One board has its section behind the mark and one is new, so a single export has to do both:
  // replace there and add in front.
  const NativeOutcome outcome = Export("[Old]\nAddress=o\n!eof\n" + after, {boards[0], boards[1]});
  EXPECT_EQ(outcome.counts.replaced, 1);
  EXPECT_EQ(outcome.counts.added, 1);
  const std::string text = dir.Read("syncterm.lst");
  const std::size_t eof = text.find("!eof\n");
  ASSERT_NE(eof, std::string::npos);
  // find tells case apart, so the user's "[byte me]" does not match; only a newly written section
  // would.
  EXPECT_EQ(text.find("Byte Me"), std::string::npos) << text;  // no second section of the name
  EXPECT_LT(text.find("[Raw [Socket] Board]"), eof);
  EXPECT_GT(text.find("[byte me]"), eof);
  const auto entries = Entries();
  ASSERT_EQ(entries.size(), 3u);
  const test::SyncTermEntry* mine = Find(entries, "Byte Me");
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->keys.at("address"), "bbs.example.org");
  EXPECT_EQ(mine->keys.at("totalcalls"), "7");
  EXPECT_EQ(mine->keys.at("lastconnected"), "1700000000");
}

TEST_F(SyncTermExportTest, OfTwoSectionsOfANameAroundAnEofLineTheFirstIsReplaced) {
  const NativeOutcome outcome =
      Export("[Byte Me]\nAddress=first\n!eof\n[BYTE ME]\nAddress=second\n", {boards[0]});
  EXPECT_EQ(outcome.counts.replaced, 1);
  EXPECT_EQ(outcome.counts.kept, 1);
  // The later section of the name is left alone, down to its spelling and its old address.
  EXPECT_TRUE(dir.Read("syncterm.lst").ends_with("!eof\n[BYTE ME]\nAddress=second\n"));
  // The temporary vector lives until the end of the full statement, so the pointer from Find still
  // holds when it is used here.
  EXPECT_EQ(Find(Entries(), "Byte Me")->keys.at("address"), "bbs.example.org");
}

TEST_F(SyncTermExportTest, LinesEndAsTheListsOwnDo) {
  Export("[Old]\n\tAddress=o\n", boards);
  const std::string lf = dir.Read("syncterm.lst");
  EXPECT_EQ(lf.find('\r'), std::string::npos);
  EXPECT_NE(lf.find("\n[Unknown Rate]\n"), std::string::npos);
  // A first line another program ended in CR LF does not make the added lines CR LF.
  Export("; from elsewhere\r\n[Old]\n\tAddress=o\n\n[Other]\n\tAddress=p\n", boards);
  const std::string mostly_lf = dir.Read("syncterm.lst");
  // First and last carriage return are at the same place: the one the old first line came with,
  // and no more.
  EXPECT_EQ(mostly_lf.find('\r'), mostly_lf.rfind('\r'));
  // Without this the next call would merge with the list from above, as an empty old text does not
  // clear the file.
  std::filesystem::remove(dir / "syncterm.lst");
  Export("", boards);
  const std::string crlf = dir.Read("syncterm.lst");
  EXPECT_EQ(crlf.find("\n"), crlf.find("\r\n") + 1);  // a new list ends its lines in CR LF
  // The same for a header further down: from its start, the next line feed comes right after the
  // next carriage return.
  EXPECT_EQ(crlf.find('\n', crlf.find("\n[Unknown Rate]") + 1) - 1,
            crlf.find('\r', crlf.find("\n[Unknown Rate]")));
}

TEST_F(SyncTermExportTest, ABoardWhoseHostSyncTermWouldCutIsLeftOut) {
  DirectoryBoard far = boards[0];
  far.name = "Far Away";
  // One character decides: a host of 64 is written whole and one of 65 leaves its board out, since
  // a cut address would name another host.
  far.network->host = std::string(65, 'h');
  DirectoryBoard near = far;
  near.name = "Near";
  near.network->host = std::string(64, 'h');
  const NativeOutcome outcome = Export("", {far, near});
  // Boards counts only what was written; the one left out is counted and named separately.
  EXPECT_EQ(outcome.counts.boards, 1);
  EXPECT_EQ(outcome.counts.left_out, 1);
  EXPECT_EQ(outcome.counts.first_left_out, "Far Away");
  const auto entries = Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].keys.at("address"), std::string(64, 'h'));
}

TEST_F(SyncTermExportTest, SameNamedBoardsEachGetAnEntry) {
  std::vector<DirectoryBoard> clubs(3, boards[2]);
  for (DirectoryBoard& club : clubs) club.name = "2400 Club";
  // Names that differ only in case are the same to SyncTERM, so this one needs a number as well.
  // The suffix is added to the board's own spelling.
  clubs[1].name = "2400 CLUB";
  const NativeOutcome outcome = Export("", clubs);
  EXPECT_EQ(outcome.counts.boards, 3);
  const auto entries = Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "2400 Club");
  EXPECT_EQ(entries[1].name, "2400 CLUB #2");
  EXPECT_EQ(entries[2].name, "2400 Club #3");
}

// A list with more sections than its reader was sized for (a file that grew between the count
// and the read) still has the first section of each name win, however it is cut into pieces.
TEST(SyncTermList, ReadInPiecesTheFirstSectionOfANameWinsPastTheTableSizedForIt) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "[Board " + std::to_string(i) + "]\nAddress=a\n";
  // Each seventh board gets a second section in capitals with another address, 429 of them, and
  // none may reach the callback.
  for (int i = 0; i < 3000; i += 7) text += "[BOARD " + std::to_string(i) + "]\nAddress=b\n";
  // The longest section is 23 bytes and the header line after it at most 13, so even 40 bytes hold
  // a whole section and the start of the next.
  for (const std::size_t piece : {std::size_t{40}, std::size_t{4096}, text.size()}) {
    std::vector<std::string> seen;
    const std::unique_ptr<DirectoryEntryReader> reader = SyncTermEntryReader(
        [&seen](const DirectoryEntryRead& entry) {
          seen.push_back(std::string(entry.name) + "=" + std::string(entry.ValueOf("address")));
        },
        0);
    std::size_t at = 0;
    while (at < text.size()) {
      const std::string_view held = std::string_view(text).substr(at, piece);
      const bool at_end = at + held.size() == text.size();
      // Read returns how many bytes it has used up. The rest, a section cut off by the end of the
      // piece, is given again at the front of the next piece.
      const std::size_t read = reader->Read(held, at_end);
      // The last piece ends the loop whatever was returned. For the others the check below is
      // needed, as a reader that used nothing would be given the same piece forever.
      if (at_end) break;
      ASSERT_GT(read, 0u) << "every piece holds a whole section";
      at += read;
    }
    // Exactly the first sections are seen: a repeat let through would raise the count, and the
    // last one seen would then be "BOARD 2996=b".
    ASSERT_EQ(seen.size(), 3000u) << "in pieces of " << piece;
    EXPECT_EQ(seen.front(), "Board 0=a");
    EXPECT_EQ(seen.back(), "Board 2999=a");
  }
}

}  // namespace
}  // namespace quelt

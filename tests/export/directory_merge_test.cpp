/*
 * Tests DirectoryMerge apart from the real file formats, by way of a tiny format made of the plain
 * functions below. A merge takes the old text, walks the boards once in Plan to settle which
 * entries are replaced or added, and walks them again in Write to send the new text to a sink.
 * Both walks must give the same boards, or Write fails. Most cases compare the merged text byte
 * for byte, along with the counts.
 */
#include "export/directory_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelt {
namespace {

// A format of the test's own: an entry starts at a line "*name" and runs to its last line
// that is neither empty nor "#"; a line "!stop" ends what the reader reads; an entry is
// "*name" and a line "dial <number>"; an update keeps the old lines and adds "was <old>".
DirectoryPieces StarPieces(std::string_view text) {
  PieceBuilder pieces(text);
  for (const TextLine& line : LinesOf(text)) {
    if (line.body == "!stop") {
      // New entries go in ahead of this line, and nothing from it on is read as an entry.
      pieces.StopAt(line);
      break;
    }
    if (line.body.starts_with('*')) {
      pieces.StartEntry(line);
      pieces.SetKey(std::string(line.body.substr(1)));
    } else if (pieces.InEntry() && !line.body.empty() && !line.body.starts_with('#')) {
      // Stretches the entry to this line. Blank and "#" lines behind the last counted one stay
      // outside it, and so outlive a replacement.
      pieces.Counts(line);
    }
  }
  return pieces.Finish();
}

std::string StarEntry(const DirectoryBoard& board, std::string_view name, std::string_view end) {
  return "*" + std::string(name) + std::string(end) + "dial " + board.dialed + std::string(end);
}

std::string StarUpdate(std::string_view old, const DirectoryBoard& board, std::string_view name,
                       std::string_view end) {
  // Keeps only the old entry's first line; without a line feed, find gives npos and substr takes
  // the whole text.
  return StarEntry(board, name, end) + "was " + std::string(old.substr(0, old.find('\n'))) +
         std::string(end);
}

std::string StarName(const DirectoryBoard& board) { return board.name; }
std::string StarKey(std::string_view name) { return std::string(name); }
std::string NoHead(std::string_view) { return {}; }
std::optional<Failure> NoRefusal(std::string_view) { return std::nullopt; }
std::string CloseOpen(std::string_view text, std::string_view end) {
  return text.ends_with("open") || text.ends_with("open\n") ? "END" + std::string(end) : "";
}

// The members are filled by position, so their order has to match DirectoryFormat. An unkeyed
// format has neither a key function nor an update function.
DirectoryFormat StarFormat(bool keyed) {
  return {NativeFormat::SyncTerm,
          "star",
          NoHead,
          NoRefusal,
          nullptr,
          StarName,
          keyed ? StarKey : nullptr,
          StarEntry,
          keyed ? StarUpdate : nullptr,
          StarPieces,
          CloseOpen,
          true,
          false};
}

DirectoryBoard Board(std::string name, std::string dialed) {
  DirectoryBoard board;
  board.name = std::move(name);
  board.dialed = std::move(dialed);
  return board;
}

// Holds a reference, so the vector has to outlive the walk. Boards are numbered from 1.
BoardWalk WalkOf(const std::vector<DirectoryBoard>& boards) {
  return [&boards](const BoardVisit& visit) {
    for (std::size_t i = 0; i < boards.size(); ++i) visit(static_cast<long>(i + 1), boards[i]);
    return true;
  };
}

struct Merged {
  std::string text;
  MergeCounts counts;
};

// Plan has to come before Write. The sink gathers the pieces in the order they are sent.
Merged Merge(const DirectoryFormat& f, std::string old, const std::vector<DirectoryBoard>& boards) {
  DirectoryMerge merge(f, std::move(old));
  EXPECT_TRUE(merge.Plan(WalkOf(boards)));
  std::string text;
  EXPECT_TRUE(merge.Write(WalkOf(boards), [&text](std::string_view bytes) {
    text += bytes;
    return true;
  }));
  return {text, merge.Counts()};
}

struct MergeCase {
  const char* name;
  std::string old_text;
  std::vector<DirectoryBoard> boards;
  std::string merged;
  // kept counts the old entries left as they were, up to where the reader stops.
  int replaced, added, kept;
};

class DirectoryMergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(DirectoryMergeTest, ReplacesInPlaceAndAddsWhereTheReaderStops) {
  const MergeCase& c = GetParam();
  const Merged merged = Merge(StarFormat(true), c.old_text, c.boards);
  EXPECT_EQ(merged.text, c.merged);
  EXPECT_EQ(merged.counts.replaced, c.replaced);
  EXPECT_EQ(merged.counts.added, c.added);
  EXPECT_EQ(merged.counts.kept, c.kept);
  EXPECT_EQ(merged.counts.boards, static_cast<int>(c.boards.size()));
}

// In SameNamesAreNumbered the three boards become "a", "a #2" and "a #3". The old "*a #2" is
// replaced by the second board where it stands, and the other two are added behind it. In
// NewEntriesGoBeforeTheStop the old "*b" lies past the stop, so it is neither replaced nor
// counted, and board b is added ahead of the stop.
const MergeCase kMerges[] = {
    {"IntoNothing",  // a new file's lines end in CR LF
     "",
     {Board("a", "1"), Board("b", "2")},
     "*a\r\ndial 1\r\n\r\n*b\r\ndial 2\r\n",
     0,
     2,
     0},
    {"ReplaceKeepsTheOthersByteForByte",
     "; top\n*a\n old \r\n\n*b\n  x\n",
     {Board("a", "1")},
     "; top\n*a\ndial 1\nwas *a\n\n*b\n  x\n",
     1,
     0,
     1},
    {"AddedAfterABlankLine", "*a\nx\n", {Board("c", "3")}, "*a\nx\n\n*c\ndial 3\n", 0, 1, 1},
    {"AMissingLastLineEndIsAdded", "*a\nx", {Board("c", "3")}, "*a\nx\n\n*c\ndial 3\n", 0, 1, 1},
    {"SameNamesAreNumbered",
     "*a #2\nold\n",
     {Board("a", "1"), Board("a", "2"), Board("a", "3")},
     "*a #2\ndial 2\nwas *a #2\n\n*a\ndial 1\n\n*a #3\ndial 3\n",
     1,
     2,
     0},
    {"OnlyTheFirstOldEntryOfAKeyIsReplaced",
     "*a\n1\n*a\n2\n",
     {Board("a", "9")},
     "*a\ndial 9\nwas *a\n*a\n2\n",
     1,
     0,
     1},
    {"NewEntriesGoBeforeTheStop",
     "*a\nx\n\n!stop\n*b\n",
     {Board("b", "2")},
     "*a\nx\n\n*b\ndial 2\n!stop\n*b\n",
     0,
     1,
     1},
    {"TheClosingEndsAnOpenLastEntry",
     "*a\nopen",
     {Board("c", "3")},
     "*a\nopen\nEND\n\n*c\ndial 3\n",
     0,
     1,
     1},
};

INSTANTIATE_TEST_SUITE_P(Merges, DirectoryMergeTest, ::testing::ValuesIn(kMerges),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(DirectoryMerge, UnkeyedEntriesAreAllAdded) {
  const Merged merged = Merge(StarFormat(false), "*a\nx\n", {Board("a", "1"), Board("a", "2")});
  // Without keys the old "*a" matches nothing, and the two equal names are not numbered.
  EXPECT_EQ(merged.text, "*a\nx\n\n*a\ndial 1\n\n*a\ndial 2\n");
  EXPECT_EQ(merged.counts.added, 2);
  EXPECT_EQ(merged.counts.kept, 1);
}

TEST(DirectoryMerge, BoardsThatChangedAfterThePlanAreNotWritten) {
  std::vector<DirectoryBoard> boards = {Board("a", "1")};
  DirectoryMerge merge(StarFormat(true), "");
  ASSERT_TRUE(merge.Plan(WalkOf(boards)));
  boards[0].dialed = "2";
  // Takes everything, so the false below can only come from the changed board.
  const TextSink sink = [](std::string_view) { return true; };
  EXPECT_FALSE(merge.Write(WalkOf(boards), sink));
}

TEST(DirectoryMerge, AFailingSinkEndsTheWrite) {
  const std::vector<DirectoryBoard> boards = {Board("a", "1"), Board("b", "2")};
  DirectoryMerge merge(StarFormat(true), "*old\n");
  ASSERT_TRUE(merge.Plan(WalkOf(boards)));
  int writes = 0;
  // The first piece is taken and the second refused. A count of exactly 2 shows that nothing is
  // sent after the refusal.
  EXPECT_FALSE(merge.Write(WalkOf(boards), [&writes](std::string_view) { return ++writes < 2; }));
  EXPECT_EQ(writes, 2);
}

}  // namespace
}  // namespace quelt

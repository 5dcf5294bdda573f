/*
 * Checks that LineReader splits a file into lines whatever its line ends, bytes, line lengths and
 * buffer refills. Most tests go through ReadAll, which writes the bytes to a scratch file and
 * collects copies with ReadLine; one uses NextLine, whose views point at text the reader holds.
 * Lines are built together with the list of expected texts, so both grow in step. The last tests
 * cover a file that does not open and a line too long to read through.
 */
#include "list/list_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace quelt {
namespace {

std::vector<std::string> ReadAll(const test::ScratchDir& dir, std::string_view bytes) {
  dir.Write("plimsol.lst", bytes);
  LineReader reader;
  // EXPECT and not ASSERT, because an ASSERT returns without a value and so cannot stand in a
  // function that returns one.
  EXPECT_TRUE(reader.Open(dir / "plimsol.lst"));
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  EXPECT_TRUE(reader.AtEnd());
  return lines;
}

// CR LF and a bare LF both end a line, while a CR with no LF after it stays in the text. A last
// line without an end still counts, but an empty file holds no line, not one empty line.
TEST(LineReader, LineEnds) {
  test::ScratchDir dir;
  const struct {
    std::string_view bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}}, {"a\nb\n", {"a", "b"}}, {"a\r\nb", {"a", "b"}},
      {"\r\n\n", {"", ""}},       {"a\rb\r\n", {"a\rb"}}, {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadAll(dir, c.bytes), c.lines) << c.bytes;
}

TEST(LineReader, AnyBytesInALine) {
  test::ScratchDir dir;
  // The length 5 keeps the zero byte and what follows it; from the literal alone the string would
  // end after "x".
  const std::string odd("x\0y\xff\x80", 5);
  EXPECT_EQ(ReadAll(dir, odd + "\r\nnext\r\n"), (std::vector<std::string>{odd, "next"}));
}

// The part beyond the limit must not turn up as lines of its own: the line after the long one is
// "next".
TEST(LineReader, LongLineKeepsItsFirstPartAndSkipsTheRest) {
  test::ScratchDir dir;
  const std::string long_line(3 * LineReader::kMaxLineLength + 17, 'x');
  const auto lines = ReadAll(dir, long_line + "\r\nnext\r\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], long_line.substr(0, LineReader::kMaxLineLength));
  EXPECT_EQ(lines[1], "next");
}

TEST(LineReader, LinesAcrossTheReadBuffer) {
  test::ScratchDir dir;
  std::string bytes;
  std::vector<std::string> expected;
  for (int i = 0; bytes.size() < 600 * 1024; ++i) {
    // Between 0 and 96 dots vary the lengths, so the refills meet the lines at different places.
    expected.push_back("line " + std::to_string(i) +
                       std::string(static_cast<std::size_t>(i % 97), '.'));
    bytes += expected.back() + (i % 2 ? "\r\n" : "\n");
  }
  EXPECT_EQ(ReadAll(dir, bytes), expected);
}

// A line's end is looked for 64 and 128 bytes ahead at once: lines of every length around
// those, with either line end, across many refills.
TEST(LineReader, LinesAroundTheSearchWindow) {
  test::ScratchDir dir;
  std::string bytes;
  std::vector<std::string> expected;
  const std::size_t lengths[] = {0, 1, 62, 63, 64, 65, 126, 127, 128, 129, 130, 255, 256, 257};
  for (std::size_t i = 0; bytes.size() < 3 * LineReader::kMaxLineLength; ++i) {
    // Each round of the 14 lengths adds 0, 1 or 2 in turn: i = 17 takes lengths[3] = 63 and adds
    // 17 / 14 % 3 = 1, giving 64.
    const std::size_t length = lengths[i % std::size(lengths)] + i / std::size(lengths) % 3;
    expected.push_back(std::string(length, static_cast<char>('a' + i % 26)));
    bytes += expected.back() + (i % 3 == 0 ? "\r\n" : "\n");
  }
  EXPECT_EQ(ReadAll(dir, bytes), expected);
}

// The pass keeps the view of an entry while it reads the line after it, across every refill.
TEST(LineReader, ALineStaysWhileTheNextIsRead) {
  test::ScratchDir dir;
  std::vector<std::string> lines;
  std::string bytes;
  for (std::size_t i = 0; bytes.size() < 5 * LineReader::kMaxLineLength; ++i) {
    // Every seventh line falls 1 to 3 characters short of the limit, which forces refills while an
    // earlier view is still in use; the others have 70 to 969 characters.
    const std::size_t length = i % 7 == 6 ? LineReader::kMaxLineLength - 1 - i % 3 : 70 + i % 900;
    lines.push_back(std::string(length, static_cast<char>('a' + i % 26)));
    bytes += lines.back() + (i % 2 ? "\r\n" : "\n");
  }
  dir.Write("plimsol.lst", bytes);
  LineReader reader;
  ASSERT_TRUE(reader.Open(dir / "plimsol.lst"));
  std::optional<std::string_view> previous = reader.NextLine();
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::optional<std::string_view> line = reader.NextLine();
    ASSERT_TRUE(line && previous);
    // Compared only after the next line has been read, since that read is what could move or
    // overwrite the text under the older view. Only one line back is relied on.
    ASSERT_EQ(*previous, lines[i - 1]) << i - 1;
    ASSERT_EQ(*line, lines[i]) << i;
    previous = line;
  }
  EXPECT_FALSE(reader.NextLine());
}

// A reader that failed to open counts as being at its end, so a loop over its lines simply does
// not run.
TEST(LineReader, MissingFileDoesNotOpen) {
  test::ScratchDir dir;
  LineReader reader;
  EXPECT_FALSE(reader.Open(dir / "none.lst"));
  EXPECT_TRUE(reader.AtEnd());
  std::string line = "old";
  EXPECT_FALSE(reader.ReadLine(line));
}

// A file of holes without a line end, far too large to read through (4 TB, a day): whoever
// serves keys and signals is called while it is skipped, and can end the read.
TEST(LineReader, ServesWhileALineWithoutEndIsSkipped) {
  test::ScratchDir dir;
  dir.Write("endless", "");
  std::error_code ec;
  // Growing the file leaves holes that read as zero bytes, so no line end is ever met.
  std::filesystem::resize_file(dir / "endless", 4ull << 40, ec);
  if (ec) GTEST_SKIP() << "no sparse file of 4 TB here: " << ec.message();
  struct Ended {};
  int served = 0;
  LineReader reader;
  ASSERT_TRUE(reader.Open(dir / "endless"));
  reader.ServeWhileSkipping([&] {
    // The exception is the way out of a skip that would otherwise go on through 4 TB; it passes
    // through ReadLine to the test.
    if (++served == 3) throw Ended{};
  });
  std::string line;
  // This read returns the first part without skipping the rest. The skip falls to the next
  // ReadLine, which is the one that throws.
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line.size(), LineReader::kMaxLineLength);
  EXPECT_THROW(reader.ReadLine(line), Ended);
  EXPECT_EQ(served, 3);
}

}  // namespace
}  // namespace quelt

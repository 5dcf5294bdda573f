/*
 * Drives a TagFile over a scratch quelt.fon and compares the bytes on disk with what the calls
 * promise. Records are appended at once under an entry number, while removals only gather until
 * Flush puts a new file without them under the name. Success is std::nullopt throughout. The later
 * tests look at the open file itself: its lock, its descriptor, and what a refused rewrite leaves.
 */
#include "export/tag_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace quelt {
namespace {

class TagFileTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(file.Open(Path()), std::nullopt); }
  std::filesystem::path Path() const { return dir / "quelt.fon"; }
  std::string Text() const { return dir.Read("quelt.fon"); }
  void Append(long entry, std::string_view record) {
    ASSERT_EQ(file.Append(entry, record), std::nullopt);
  }
  // Declared before file, so it outlives it: members are destroyed in reverse order.
  test::ScratchDir dir;
  TagFile file;
};

TEST_F(TagFileTest, RemovalsWaitForTheFlushAndKeepTheOrderOfTheRest) {
  Append(3, "three\r\n");
  Append(1, "one\r\n");
  Append(2, "two\r\n");
  file.RemoveLater(3);
  file.RemoveLater(2);
  file.RemoveLater(9);  // no record: nothing
  EXPECT_EQ(Text(), "three\r\none\r\ntwo\r\n");
  ASSERT_EQ(file.Flush(), std::nullopt);
  EXPECT_EQ(Text(), "one\r\n");
  Append(3, "three again\r\n");  // appends go on into the file that took the name
  EXPECT_EQ(Text(), "one\r\nthree again\r\n");
}

TEST_F(TagFileTest, OpenEmptiesAnOldFileAndRemoveAllEmptiesItAgain) {
  file.Close();
  dir.Write("quelt.fon", "yesterday\r\n");
  ASSERT_EQ(file.Open(Path()), std::nullopt);
  EXPECT_EQ(Text(), "");
  Append(1, "one\r\n");
  ASSERT_EQ(file.RemoveAll(), std::nullopt);
  Append(2, "two\r\n");
  EXPECT_EQ(Text(), "two\r\n");
}

TEST_F(TagFileTest, ARemovalThatCannotBeWrittenRevivesItsEntries) {
  Append(1, "one\r\n");
  Append(2, "two\r\n");
  std::filesystem::remove(Path());  // the file is no longer the one under the name
  file.RemoveLater(2);
  std::vector<long> revived;
  // The failed flush hands back the entries whose removal did not happen: only 2 here, since
  // nobody asked for 1 to go.
  const TagFileResult flushed = file.Flush(&revived);
  ASSERT_NE(flushed, std::nullopt);
  EXPECT_NE(flushed->error, 0);  // the system's refusal
  EXPECT_EQ(flushed->reason, "");
  EXPECT_EQ(revived, std::vector<long>{2});
  EXPECT_FALSE(dir.Exists("quelt.fon"));
  // A rewrite that gave up must not leave a half-made file under another name, so the directory
  // has to be empty.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    ADD_FAILURE() << "left behind: " << entry.path();
}

const std::string kInUse = "quelt.fon is in use by another quelt in this directory";

std::string InUseText(const TagFileResult& result) {
  return result ? TagFileFailureText(*result, "quelt.fon") : "no failure";
}

TEST_F(TagFileTest, ASecondHolderIsToldItIsInUseUntilTheFirstLetsGo) {
  Append(1, "one\r\n");
  TagFile second;
  EXPECT_EQ(InUseText(second.Open(Path())), kInUse);
  EXPECT_EQ(Text(), "one\r\n");
  file.RemoveLater(1);
  Append(2, "two\r\n");
  ASSERT_EQ(file.Flush(), std::nullopt);  // the file that replaced the old one is locked as well
  EXPECT_EQ(InUseText(second.Open(Path())), kInUse);
  file.Close();
  EXPECT_EQ(second.Open(Path()), std::nullopt);
}

// Children (the pager, the converters) get no descriptor of the tag file.
TEST_F(TagFileTest, TheDescriptorIsClosedOnExec) {
  Append(1, "one\r\n");
  file.RemoveLater(1);
  ASSERT_EQ(file.Flush(), std::nullopt);  // also the file a rewrite made
  int found = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const auto target = std::filesystem::read_symlink(entry.path(), ec);
    // The listing also holds descriptors of other files, and a link may fail to resolve; the error
    // code keeps that from throwing. Exactly one descriptor may name the path in the end.
    if (ec || target != Path()) continue;
    ++found;
    const int fd = std::stoi(entry.path().filename().string());
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  }
  EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace quelt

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
  void SetUp() override { ASSERT_TRUE(file.Open(Path()).Ok()); }
  std::filesystem::path Path() const { return dir / "quelt.fon"; }
  std::string Text() const { return dir.Read("quelt.fon"); }
  void Append(long entry, std::string_view record) { ASSERT_TRUE(file.Append(entry, record).Ok()); }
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
  ASSERT_TRUE(file.Flush().Ok());
  EXPECT_EQ(Text(), "one\r\n");
  Append(3, "three again\r\n");  // appends go on into the file that took the name
  EXPECT_EQ(Text(), "one\r\nthree again\r\n");
}

TEST_F(TagFileTest, OpenEmptiesAnOldFileAndRemoveAllEmptiesItAgain) {
  file.Close();
  dir.Write("quelt.fon", "yesterday\r\n");
  ASSERT_TRUE(file.Open(Path()).Ok());
  EXPECT_EQ(Text(), "");
  Append(1, "one\r\n");
  ASSERT_TRUE(file.RemoveAll().Ok());
  Append(2, "two\r\n");
  EXPECT_EQ(Text(), "two\r\n");
}

TEST_F(TagFileTest, ARemovalThatCannotBeWrittenRevivesItsEntries) {
  Append(1, "one\r\n");
  Append(2, "two\r\n");
  std::filesystem::remove(Path());  // the file is no longer the one under the name
  file.RemoveLater(2);
  std::vector<long> revived;
  EXPECT_EQ(file.Flush(&revived).error, TagFileError::CannotWrite);
  EXPECT_EQ(revived, std::vector<long>{2});
  EXPECT_FALSE(dir.Exists("quelt.fon"));
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    ADD_FAILURE() << "left behind: " << entry.path();
}

TEST_F(TagFileTest, ASecondHolderIsToldItIsInUseUntilTheFirstLetsGo) {
  Append(1, "one\r\n");
  TagFile second;
  EXPECT_EQ(second.Open(Path()).error, TagFileError::InUse);
  EXPECT_EQ(Text(), "one\r\n");
  file.RemoveLater(1);
  Append(2, "two\r\n");
  ASSERT_TRUE(file.Flush().Ok());  // the file that replaced the old one is locked as well
  EXPECT_EQ(second.Open(Path()).error, TagFileError::InUse);
  file.Close();
  EXPECT_TRUE(second.Open(Path()).Ok());
}

// Children (the pager, the converters) get no descriptor of the tag file.
TEST_F(TagFileTest, TheDescriptorIsClosedOnExec) {
  Append(1, "one\r\n");
  file.RemoveLater(1);
  ASSERT_TRUE(file.Flush().Ok());  // also the file a rewrite made
  int found = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const auto target = std::filesystem::read_symlink(entry.path(), ec);
    if (ec || target != Path()) continue;
    ++found;
    const int fd = std::stoi(entry.path().filename().string());
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  }
  EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace quelt

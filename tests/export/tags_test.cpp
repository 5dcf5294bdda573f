#include "export/tags.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/scratch_dir.h"

namespace quelt {
namespace {

class TagsTest : public testing::Test {
 protected:
  std::filesystem::path Path() const { return dir / "quelt.fon"; }
  std::string Text() const { return dir.Read("quelt.fon"); }
  void Toggle(long n, const std::optional<FileIdentity>& list = std::nullopt) {
    const auto record = [n] { return std::to_string(n) + "\r\n"; };
    ASSERT_EQ(tags.Toggle(Path(), n, record, list), std::nullopt);
  }
  test::ScratchDir dir;
  Tags tags;
};

// The marks and the file agree after every change: a toggle, untag all, a new batch.
TEST_F(TagsTest, TheMarksAndTheFileAgree) {
  dir.Write("quelt.fon", "yesterday\r\n");
  EXPECT_TRUE(tags.ToggleWouldTag(1));
  Toggle(1);  // the first change of a batch empties the file
  Toggle(2);
  EXPECT_EQ(Text(), "1\r\n2\r\n");
  EXPECT_FALSE(tags.ToggleWouldTag(1));
  Toggle(1);
  EXPECT_FALSE(tags.IsTagged(1));
  EXPECT_TRUE(tags.IsTagged(2));
  EXPECT_EQ(Text(), "2\r\n");
  ASSERT_EQ(tags.UntagAll(Path()), std::nullopt);
  EXPECT_FALSE(tags.AnyMarked());
  EXPECT_EQ(Text(), "");
}

// A tag-all's untags reach the file once, at its end.
TEST_F(TagsTest, TheUntagsOfATagAllWaitForItsEnd) {
  Toggle(1);
  Toggle(2);
  tags.BeginTagAll();
  EXPECT_TRUE(tags.TagAllRunning());
  Toggle(1);
  EXPECT_FALSE(tags.IsTagged(1));
  EXPECT_EQ(Text(), "1\r\n2\r\n");
  ASSERT_EQ(tags.EndTagAll(), std::nullopt);
  EXPECT_FALSE(tags.TagAllRunning());
  EXPECT_EQ(Text(), "2\r\n");
}

// Marks of another list go; their records stay in the file, out of reach of an untag, and an
// export still holds them.
TEST_F(TagsTest, ALetGoKeepsTheRecordsButNotTheMarks) {
  dir.Write("old.lst", "old");
  dir.Write("new.lst", "new");
  const std::optional<FileIdentity> old_list = IdentityOf(dir / "old.lst");
  Toggle(2, old_list);
  EXPECT_EQ(tags.LetGoOnChange(old_list), 0);
  EXPECT_EQ(tags.LetGoOnChange(IdentityOf(dir / "new.lst")), 1);
  EXPECT_FALSE(tags.AnyMarked());
  EXPECT_TRUE(tags.HoldsBoards());
  EXPECT_EQ(tags.OfEarlierList(), 1);
  Toggle(2);  // tags the new list's board 2
  Toggle(2);  // and untags it: the old record stays
  EXPECT_EQ(Text(), "2\r\n");
}

}  // namespace
}  // namespace quelt

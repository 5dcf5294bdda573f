#include "export/tag_set.h"

#include <gtest/gtest.h>

namespace quelt {
namespace {

// Each entry number has a bit of its own: its neighbours and the numbers that once shared a
// cell or the last bit stay as they were.
TEST(TagSet, EachEntryHasABitOfItsOwn) {
  for (const long n : {1L, 13L, 14L, 1399L, 1400L, 1401L, 1500L, 1501L, 2'000'000L}) {
    TagSet tags;
    SetTagBit(tags, n, true);
    EXPECT_TRUE(IsTagged(tags, n)) << n;
    EXPECT_FALSE(IsTagged(tags, n - 1)) << n;
    EXPECT_FALSE(IsTagged(tags, n + 1)) << n;
    EXPECT_TRUE(AnyTagged(tags)) << n;
    SetTagBit(tags, n, false);
    EXPECT_FALSE(IsTagged(tags, n)) << n;
    EXPECT_FALSE(AnyTagged(tags)) << n;
  }
}

TEST(TagSet, TwoMillionBoardsTakeAQuarterMegabyte) {
  TagSet tags;
  SetTagBit(tags, 2'000'000, true);
  EXPECT_LE(tags.words.size() * sizeof tags.words[0], 256u * 1024);
  ClearAllTags(tags);
  EXPECT_FALSE(IsTagged(tags, 2'000'000));
  EXPECT_FALSE(AnyTagged(tags));
}

// The count follows the bits: a second tag or untag of an entry changes nothing.
TEST(TagSet, TheCountFollowsTheBits) {
  TagSet tags;
  for (const long n : {5L, 5L, 70L, 0L, -2L}) SetTagBit(tags, n, true);
  EXPECT_EQ(TaggedCount(tags), 2);
  SetTagBit(tags, 70, false);
  SetTagBit(tags, 70, false);
  SetTagBit(tags, 9'000, false);
  EXPECT_EQ(TaggedCount(tags), 1);
  ClearAllTags(tags);
  EXPECT_EQ(TaggedCount(tags), 0);
}

TEST(TagSet, NumbersBelowOneAreNoEntries) {
  TagSet tags;
  SetTagBit(tags, -3, true);
  EXPECT_FALSE(IsTagged(tags, -3));
  SetTagBit(tags, 0, true);
  EXPECT_FALSE(AnyTagged(tags));
  SetTagBit(tags, 5'000, false);  // clearing beyond the set grows nothing
  EXPECT_FALSE(IsTagged(tags, 5'000));
}

}  // namespace
}  // namespace quelt

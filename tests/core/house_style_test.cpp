#include "core/house_style.h"

#include <gtest/gtest.h>

namespace quelt {
namespace {

// The style of a pass from the last one's and what the pass knows of the keeper.
TEST(SettleHouseStyle, FromTheLastPassAndTheKeeper) {
  constexpr HouseStyle kHouse{.quips = true, .enemy_list = false};
  constexpr HouseStyle kOff{.quips = false, .enemy_list = true};
  constexpr HouseStyle kBackOn{.quips = true, .enemy_list = true};
  const struct {
    const char* why;
    HouseStyle last;
    KeeperSigns signs;
    HouseStyle settled;
  } cases[] = {
      {"another keeper's list, outside 303", kHouse, {.home_area = "719"}, kOff},
      {"the preamble names the keeper",
       kHouse,
       {.list_mentions_keeper = true, .home_area = "719"},
       kHouse},
      {"the compiler file names the keeper",
       kHouse,
       {.compiler_is_keeper = true, .home_area = "719"},
       kHouse},
      {"home area 303, whatever the list says", kHouse, {.home_area = "303"}, kHouse},
      {"once off, the keeper's list keeps them off",
       kOff,
       {.list_mentions_keeper = true, .home_area = "719"},
       kOff},
      {"once off, only 303 turns them on, and flag i stays the enemy",
       kOff,
       {.home_area = "303"},
       kBackOn},
      {"back on, another keeper's list turns them off again", kBackOn, {.home_area = "719"}, kOff},
  };
  for (const auto& c : cases) {
    const HouseStyle settled = SettleHouseStyle(c.last, c.signs);
    EXPECT_EQ(settled.quips, c.settled.quips) << c.why;
    EXPECT_EQ(settled.enemy_list, c.settled.enemy_list) << c.why;
  }
}

}  // namespace
}  // namespace quelt

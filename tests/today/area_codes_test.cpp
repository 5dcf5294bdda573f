/*
 * Checks two look-ups that answer the short code of a state or province: one takes an area code,
 * the other the free text of a board's location. Both answer nullopt where the text names no
 * single region they know, and a failing row shows its own input.
 */
#include "today/area_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"

namespace quelt {
namespace {

struct AreaCase {
  std::string code;
  std::optional<std::string_view> region;
};

TEST(AreaCodes, NameTheStateOrProvinceTheyServe) {
  const std::vector<AreaCase> cases = {
      {"303", "CO"},         {"719", "CO"},         {"212", "NY"},
      {"416", "ON"},         {"604", "BC"},         {"907", "AK"},
      {"787", "PR"},         {"800", std::nullopt}, {"902", std::nullopt},  // Nova Scotia and PEI
      {"999", std::nullopt}, {"30", std::nullopt}};
  // "30" is too short to be an area code, and 902 serves two provinces, so neither may be guessed
  // at.
  for (const AreaCase& c : cases) EXPECT_EQ(RegionOfAreaCode(c.code), c.region) << c.code;
}

struct LocationCase {
  std::string location;
  std::optional<std::string_view> region;
};

class Locations : public ::testing::TestWithParam<LocationCase> {};

TEST_P(Locations, NameTheirStateOrProvince) {
  EXPECT_EQ(RegionInLocation(GetParam().location), GetParam().region);
}

// Several places hold a second region's name: "West Virginia" ends in Virginia, "Arkansas" holds
// Kansas, "Kansas City, MO" begins with another state, and the "in" of "in the cloud" is spelled
// as Indiana's code.
INSTANTIATE_TEST_SUITE_P(
    Places, Locations,
    ::testing::Values(
        LocationCase{"Denver, CO", "CO"}, LocationCase{"denver colorado", "CO"},
        LocationCase{"Charleston, West Virginia", "WV"},
        LocationCase{"Richmond, Virginia, USA", "VA"}, LocationCase{"Kansas City, MO", "MO"},
        LocationCase{"Washington, DC", "DC"}, LocationCase{"Toronto, Ontario, Canada", "ON"},
        LocationCase{"Little Rock, Arkansas", "AR"}, LocationCase{"in the cloud", std::nullopt},
        LocationCase{"London, England", std::nullopt}, LocationCase{"", std::nullopt}),
    test::NamedBy<LocationCase>([](const LocationCase& c) { return c.location; }));

}  // namespace
}  // namespace quelt

#pragma once
// Which entries the user has tagged: one bit per entry number 1..1400, kept across passes.
#include <array>
#include <cstdint>

namespace quelt {

struct TagSet {
  std::array<std::uint16_t, 101> cells{};  // entry n is bit (n mod 14) of cell (n div 14)
};

bool IsTagged(const TagSet& tags, int n);
void SetTagBit(TagSet& tags, int n, bool on);
void ClearAllTags(TagSet& tags);
bool AnyTagged(const TagSet& tags);

}  // namespace quelt

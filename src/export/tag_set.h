#pragma once
// Which entries the user has tagged: one bit per entry number, kept across passes. The set
// grows with the highest entry number tagged, so a list of any length has a bit per board.
#include <cstdint>
#include <vector>

namespace quelt {

struct TagSet {
  std::vector<std::uint64_t> words;  // entry n is bit (n mod 64) of word (n div 64)
  long count = 0;                    // of the entries numbered 1 or more
};

bool IsTagged(const TagSet& tags, long n);
void SetTagBit(TagSet& tags, long n, bool on);
void ClearAllTags(TagSet& tags);
bool AnyTagged(const TagSet& tags);  // some entry numbered 1 or more
long TaggedCount(const TagSet& tags);

}  // namespace quelt

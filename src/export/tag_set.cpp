/*
 * Stores tags as bits in 64-bit words beside a running count, which answers how many are tagged
 * without a scan.
 */
#include "export/tag_set.h"

namespace quelt {
namespace {

constexpr long kBitsPerWord = 64;

std::size_t WordOf(long n) { return static_cast<std::size_t>(n / kBitsPerWord); }
std::uint64_t BitOf(long n) { return std::uint64_t{1} << (n % kBitsPerWord); }

}  // namespace

bool IsTagged(const TagSet& tags, long n) {
  // Numbers beyond the stored words are simply untagged.
  if (n < 0 || WordOf(n) >= tags.words.size()) return false;
  return (tags.words[WordOf(n)] & BitOf(n)) != 0;
}

void SetTagBit(TagSet& tags, long n, bool on) {
  if (n < 0) return;
  if (WordOf(n) >= tags.words.size()) {
    if (!on) return;
    tags.words.resize(WordOf(n) + 1);
  }
  // Counts real changes only, so tagging entry 5 twice adds 1; entry 0 has a bit but no count.
  if (n >= 1 && IsTagged(tags, n) != on) tags.count += on ? 1 : -1;
  if (on)
    tags.words[WordOf(n)] |= BitOf(n);
  else
    tags.words[WordOf(n)] &= ~BitOf(n);
}

void ClearAllTags(TagSet& tags) { tags = {}; }

bool AnyTagged(const TagSet& tags) { return tags.count > 0; }

long TaggedCount(const TagSet& tags) { return tags.count; }

}  // namespace quelt

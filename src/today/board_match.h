#pragma once
// The boards of an old list matched to today's: names compared normalized, then the sysop and
// the place, each pair with a verdict and the evidence for it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_pool.h"
#include "today/today_directory.h"

namespace quelt {

// A name as the matcher compares it: ASCII case folded, "&" read as "and", punctuation and
// blanks gone, and the words BBS, The, Online and System not counted. A today's name loses a
// trailing "(SSH)", "(Telnet)" or "(N)" first. out is reused, to spare the pass allocations;
// with enough, it may stop once it holds the first enough characters for good.
void NormalizeName(std::string_view name, bool today_name, std::string& out,
                   std::size_t enough = std::string::npos);
std::string NormalizedName(std::string_view name, bool today_name = false);

// A board of the old list as the matcher judges it and the review shows it: views of the texts
// decoded from its entry, or of those its pair keeps.
struct ListBoard {
  std::string_view number;  // as listed
  std::string_view name;    // the name without the sysop that stood in it
  std::string_view sysop;
  std::string_view area;  // its area code: the number's, or the home area's for a local number
  bool name_cut = false;  // the name fills its columns, and may have gone on beyond them
};

enum class Verdict : std::uint8_t { Sure, Maybe };

// How an old name stands to today's, both normalized: the same, the same as far as the list's
// columns let it go, one beginning with the other (near), or neither.
enum class NameRelation : std::uint8_t { None, Same, SameCut, Near };
NameRelation RelateNames(std::string_view old_key, bool old_cut, std::string_view today_key);

// What speaks for a pair and against it; EvidenceWords says it.
struct Evidence {
  NameRelation names = NameRelation::None;
  std::optional<bool> sysop;  // agrees, or differs; none where either side names none
  std::optional<bool> place;  // the same for the place
  std::uint32_t shared = 0;   // the boards of the list that today's board matches, when several
};

struct Judgement {
  Verdict verdict = Verdict::Maybe;
  Evidence evidence;
};

// A board of the list and one of today's, in 48 bytes: a long list may make many.
class MapPair {
 public:
  MapPair() = default;
  // The list board's texts copied into pool.
  MapPair(TextPool& pool, const ListBoard& old_board, std::size_t today_board,
          const Judgement& judgement)
      : today(static_cast<std::uint32_t>(today_board)),
        verdict(judgement.verdict),
        evidence(judgement.evidence),
        accepted(judgement.verdict == Verdict::Sure),
        old_texts_(pool, {old_board.number, old_board.name, old_board.sysop, old_board.area}),
        old_name_cut_(old_board.name_cut) {}

  ListBoard OldBoard() const {
    return {old_texts_[0], old_texts_[1], old_texts_[2], old_texts_[3], old_name_cut_};
  }

  std::uint32_t today = 0;                   // into the run's today's boards
  std::optional<std::uint32_t> ssh_sibling;  // the same board's SSH entry, named beside it
  Verdict verdict = Verdict::Maybe;
  Evidence evidence;
  bool accepted = false;  // sure pairs start accepted

 private:
  JoinedTexts<4> old_texts_;
  bool old_name_cut_ = false;
};

std::string_view VerdictName(Verdict verdict);  // "sure", "maybe"

// Today's boards as the matcher looks them up: by normalized name, each telnet entry with
// the SSH entry of the same board beside it (and that SSH entry not looked up on its own).
class TodayIndex {
 public:
  explicit TodayIndex(std::span<const TodayBoard> boards);
  // The pairs one old board makes, in the order of today's boards; empty for most.
  // The list board's texts are kept in texts.
  void Match(const ListBoard& board, std::string_view key, TextPool& texts,
             std::vector<MapPair>& out) const;
  // Whether any of today's boards could pair with a board whose normalized name begins so
  // (the first kLookedAt characters of it, or all of a shorter one): the pass's cheap look
  // before it normalizes the whole name and decodes the board. Seldom true by chance.
  static constexpr std::size_t kLookedAt = 5;
  bool MayMatch(std::string_view key) const;
  // The same look at a list's name as it stands, normalized no further than the look needs:
  // looked_at tells how many of its bytes that was.
  bool MayMatchName(std::string_view name, std::size_t& looked_at) const;
  // Whether a name of today stands to this whole normalized name as a pair needs: the look
  // before the board is decoded.
  bool NamesMatch(std::string_view key, bool name_cut) const;
  std::span<const TodayBoard> Boards() const { return boards_; }

 private:
  // A normalized name of today's and its board, in 16 bytes: there is one for each board.
  struct Key {
    static Key Of(std::string_view name, std::size_t board) {
      return {name.data(), static_cast<std::uint32_t>(name.size()),
              static_cast<std::uint32_t>(board)};
    }
    std::string_view Name() const { return {text, size}; }
    const char* text = nullptr;  // in key_texts_
    std::uint32_t size = 0;
    std::uint32_t board = 0;
  };
  // The keys of one name that are proposals (same_name is theirs to change); an SSH entry
  // with a telnet entry of its name is set beside it instead.
  std::span<const Key> Proposals(std::vector<Key>& same_name);
  // Today's keys that share the old key's first characters (all of a short key's).
  std::span<const Key> Near(std::string_view key) const;

  std::span<const TodayBoard> boards_;
  TextPool key_texts_;
  std::vector<Key> keys_;  // sorted by name
  // Each board's SSH entry beside it, by its index (a run's boards are far fewer than 2^32).
  static constexpr std::uint32_t kNoSibling = UINT32_MAX;
  std::vector<std::uint32_t> ssh_sibling_;
  // A bit for each of a set of texts, by its hash: a text not in the set seldom finds its bit.
  class HashBits {
   public:
    void Size(std::size_t keys);
    void Set(std::size_t hash);
    bool Has(std::size_t hash) const;

   private:
    std::vector<std::uint64_t> words_;  // a power of two of them
  };
  // The look at a whole key before its near keys are sought.
  bool MayMatchWhole(std::string_view key) const;

  HashBits starts_;  // each key's start
  HashBits heads_;   // each key's first kHeadLength characters, or all of a shorter one
};

// The verdict on one pair: sure for the same name with nothing against it, or a near name
// with the sysop or the place agreeing; maybe for a near name alone or the same name with
// something against it; nothing for a near name with something against it.
std::optional<Judgement> Judge(const ListBoard& old_board, std::string_view old_key,
                               const TodayBoard& today);

// What a board of today matched by several old boards leaves: none of those pairs is sure.
void SettleSharedBoards(std::vector<MapPair>& pairs);

// The evidence in words, as the review and the piped lines give it ("same name; place agrees
// (CO)"), the SSH entry beside named where there is one.
std::string EvidenceWords(const Evidence& evidence, const ListBoard& old_board,
                          const TodayBoard& today, const TodayBoard* ssh_beside = nullptr);
std::string EvidenceWords(const MapPair& pair, std::span<const TodayBoard> boards);

}  // namespace quelt

#include "today/board_match.h"

#include <algorithm>
#include <array>
#include <bit>

#include "today/area_codes.h"

namespace quelt {
namespace {

// Names shorter than this are only ever the same, never near: too many share their start.
constexpr std::size_t kNearLength = TodayIndex::kLookedAt;
// The longest word not counted: a longer one is counted for sure.
constexpr std::size_t kLongestUncounted = 6;
// Bits of the look at a name's start for each of today's keys: one look in 30 or so finds a bit
// set by chance.
constexpr std::size_t kBitsPerKey = 32;

// Where a key's start (all of a short key) stands in the looks' bits.
std::size_t HashOf(std::string_view text) {
  std::uint64_t h = 14695981039346656037u;
  for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211u;
  return static_cast<std::size_t>(h ^ (h >> 29));
}
std::size_t StartHash(std::string_view key) { return HashOf(key.substr(0, kNearLength)); }

// The second look, at a whole key: a pair needs one of two keys to begin with the other, so a
// key of today's is marked by its first kHeadLength characters (all of a shorter one), and a
// long old key is looked for by its own first ones and by each shorter start that could be a
// whole key of today's.
constexpr std::size_t kHeadLength = 8;

constexpr std::array<std::string_view, 4> kUncountedWords = {"bbs", "the", "online", "system"};
constexpr std::array<std::string_view, 2> kTodayMarks = {"(ssh)", "(telnet)"};

constexpr char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80;
}
// Each byte as a name's key holds it, folded, or 0 for one that is no part of a word: the
// pass looks at millions of names.
constexpr std::array<char, 256> kWordBytes = [] {
  std::array<char, 256> bytes{};
  for (std::size_t b = 0; b < bytes.size(); ++b) {
    const char c = Fold(static_cast<char>(b));
    bytes[b] = IsWordChar(c) ? c : '\0';
  }
  return bytes;
}();

bool EndsWithFolded(std::string_view text, std::string_view lower) {
  if (text.size() < lower.size()) return false;
  const std::string_view end = text.substr(text.size() - lower.size());
  return std::equal(end.begin(), end.end(), lower.begin(),
                    [](char a, char b) { return Fold(a) == b; });
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// "(SSH)", "(Telnet)" or "(3)" at the end of a today's name.
std::string_view WithoutTodayMark(std::string_view name) {
  name = TrimBlanks(name);
  for (const std::string_view mark : kTodayMarks)
    if (EndsWithFolded(name, mark)) return TrimBlanks(name.substr(0, name.size() - mark.size()));
  const std::size_t open = name.rfind('(');
  if (open == std::string_view::npos || !name.ends_with(')')) return name;
  const std::string_view inside = name.substr(open + 1, name.size() - open - 2);
  if (!inside.empty() &&
      std::all_of(inside.begin(), inside.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return TrimBlanks(name.substr(0, open));
  return name;
}

bool IsUncounted(std::string_view word) {
  if (word.size() != 3 && word.size() != kLongestUncounted) return false;  // the pass's usual case
  return std::find(kUncountedWords.begin(), kUncountedWords.end(), word) != kUncountedWords.end();
}

// The sysop's name as compared: its letters and digits, case folded.
std::string PersonKey(std::string_view name) {
  std::string key;
  for (const char c : name)
    if (IsWordChar(Fold(c))) key += Fold(c);
  return key;
}

// The last of a person's names, compared when the whole names differ ("Bob Smith" and
// "Robert Smith").
std::string LastName(std::string_view name) {
  name = TrimBlanks(name);
  const std::size_t blank = name.find_last_of(' ');
  return PersonKey(blank == std::string_view::npos ? name : name.substr(blank + 1));
}

// Today's and the old sysop are the same person, named whole or by their last names ("Bob
// Smith" and "Smith"); nothing when today's entry names none or the list has none.
std::optional<bool> SysopAgrees(std::string_view old_sysop, std::string_view today_sysop) {
  const std::string a = PersonKey(old_sysop);
  const std::string b = PersonKey(today_sysop);
  if (a.empty() || b.empty()) return std::nullopt;
  if (a == b) return true;
  const std::string a_last = LastName(old_sysop);
  return a_last.size() >= 3 && a_last == LastName(today_sysop);
}

struct PlaceVerdict {
  std::optional<bool> agrees;
  std::string_view old_region;
  std::string_view today_region;
};

PlaceVerdict ComparePlace(std::string_view area, std::string_view location) {
  PlaceVerdict place;
  if (location.empty()) return place;
  const auto old_region = RegionOfAreaCode(area);
  const auto today_region = RegionInLocation(location);
  if (!old_region || !today_region) return place;
  place.old_region = *old_region;
  place.today_region = *today_region;
  place.agrees = *old_region == *today_region;
  return place;
}

}  // namespace

namespace {

// The few first characters of a name, held where the pass needs no allocation for them: the
// longest start a cut normalization holds is a short word and a long one (with an "and").
class NameStart {
 public:
  static constexpr std::size_t kRoom = 2 * TodayIndex::kLookedAt + 3 * kLongestUncounted;
  std::size_t size() const { return size_; }
  void clear() { size_ = 0; }
  void resize(std::size_t n) { size_ = n; }
  NameStart& operator+=(char c) {
    if (size_ < kRoom) text_[size_++] = c;
    return *this;
  }
  NameStart& operator+=(std::string_view more) {
    for (const char c : more) *this += c;
    return *this;
  }
  operator std::string_view() const { return {text_.data(), size_}; }

 private:
  std::array<char, kRoom> text_{};
  std::size_t size_ = 0;
};

// Answers how many bytes of the name it looked at.
template <typename Text>
std::size_t NormalizeInto(std::string_view name, bool today_name, Text& out, std::size_t enough) {
  out.clear();
  if (today_name) name = WithoutTodayMark(name);
  std::size_t word_start = 0;
  const auto end_word = [&] {
    if (IsUncounted(std::string_view(out).substr(word_start))) out.resize(word_start);
    word_start = out.size();
  };
  for (std::size_t at = 0; at < name.size(); ++at) {
    const char raw = name[at];
    const char c = kWordBytes[static_cast<unsigned char>(raw)];
    if (c != '\0') {
      out += c;
      if (out.size() >= enough && out.size() - word_start > kLongestUncounted) return at + 1;
      continue;
    }
    end_word();
    if (word_start >= enough) return at + 1;
    if (raw == '&') {
      out += std::string_view("and");
      word_start = out.size();
    }
  }
  end_word();
  return name.size();
}

}  // namespace

void NormalizeName(std::string_view name, bool today_name, std::string& out, std::size_t enough) {
  NormalizeInto(name, today_name, out, enough);
}

std::string NormalizedName(std::string_view name, bool today_name) {
  std::string out;
  NormalizeName(name, today_name, out);
  return out;
}

std::string_view VerdictName(Verdict verdict) {
  return verdict == Verdict::Sure ? "sure" : "maybe";
}

NameRelation RelateNames(std::string_view old_key, bool old_cut, std::string_view today_key) {
  if (today_key == old_key) return NameRelation::Same;
  if (old_cut && today_key.starts_with(old_key)) return NameRelation::SameCut;
  if (std::min(old_key.size(), today_key.size()) >= kNearLength &&
      (today_key.starts_with(old_key) || old_key.starts_with(today_key)))
    return NameRelation::Near;
  return NameRelation::None;
}

std::optional<Judgement> Judge(const ListBoard& old_board, std::string_view old_key,
                               const TodayBoard& today) {
  Judgement judged;
  Evidence& evidence = judged.evidence;
  evidence.names = RelateNames(old_key, old_board.name_cut, NormalizedName(today.Name(), true));
  const bool same = evidence.names == NameRelation::Same || evidence.names == NameRelation::SameCut;
  const bool near = evidence.names == NameRelation::Near;
  if (!same && !near) return std::nullopt;
  evidence.sysop = SysopAgrees(old_board.sysop, today.Sysop());
  evidence.place = ComparePlace(old_board.area, today.Location()).agrees;
  const bool agrees = evidence.sysop == true || evidence.place == true;
  const bool against = evidence.sysop == false || evidence.place == false;
  if (near && against) return std::nullopt;
  if ((same && !against) || (near && agrees)) judged.verdict = Verdict::Sure;
  return judged;
}

void SettleSharedBoards(std::vector<MapPair>& pairs) {
  std::vector<std::uint32_t> uses;
  for (const MapPair& pair : pairs) {
    if (pair.today >= uses.size()) uses.resize(pair.today + std::size_t{1});
    ++uses[pair.today];
  }
  for (MapPair& pair : pairs) {
    const std::uint32_t n = uses[pair.today];
    if (n < 2) continue;
    if (pair.verdict == Verdict::Sure) {
      pair.verdict = Verdict::Maybe;
      pair.accepted = false;
    }
    pair.evidence.shared = n;
  }
}

std::string EvidenceWords(const Evidence& evidence, const ListBoard& old_board,
                          const TodayBoard& today, const TodayBoard* ssh_beside) {
  std::string words = evidence.names == NameRelation::Same      ? "same name"
                      : evidence.names == NameRelation::SameCut ? "same name, cut in the list"
                                                                : "near name";
  if (evidence.sysop)
    words +=
        *evidence.sysop ? "; sysop agrees" : "; sysop differs (" + std::string(today.Sysop()) + ")";
  if (evidence.place) {
    const PlaceVerdict place = ComparePlace(old_board.area, today.Location());
    words += *evidence.place ? "; place agrees (" + std::string(place.old_region) + ")"
                             : "; place differs (" + std::string(place.old_region) +
                                   " in the list, " + std::string(place.today_region) + " today)";
  }
  if (ssh_beside != nullptr)
    words += "; its SSH entry " + std::string(ssh_beside->Host()) + ":" +
             std::to_string(ssh_beside->port) + " beside";
  if (evidence.shared > 1)
    words += "; today's board matches " + std::to_string(evidence.shared) + " boards of the list";
  return words;
}

std::string EvidenceWords(const MapPair& pair, std::span<const TodayBoard> boards) {
  return EvidenceWords(pair.evidence, pair.OldBoard(), boards[pair.today],
                       pair.ssh_sibling ? &boards[*pair.ssh_sibling] : nullptr);
}

TodayIndex::TodayIndex(std::span<const TodayBoard> boards)
    : boards_(boards), ssh_sibling_(boards.size(), kNoSibling) {
  keys_.reserve(boards.size());
  std::string normalized;
  for (std::size_t i = 0; i < boards.size(); ++i) {
    NormalizeName(boards[i].Name(), true, normalized);
    keys_.push_back(Key::Of(key_texts_.Keep(normalized), i));
  }
  // By name, and the entries of one name in the order of the files.
  std::sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) {
    const int order = a.Name().compare(b.Name());
    return order != 0 ? order < 0 : a.board < b.board;
  });
  // Each name's proposals kept in place, the rest dropped.
  std::vector<Key> same_name;
  std::size_t kept = 0;
  for (std::size_t from = 0; from < keys_.size();) {
    same_name.clear();
    for (std::size_t to = from; to < keys_.size() && keys_[to].Name() == keys_[from].Name(); ++to)
      same_name.push_back(keys_[to]);
    from += same_name.size();
    for (const Key& key : Proposals(same_name)) keys_[kept++] = key;
  }
  keys_.resize(kept);
  keys_.shrink_to_fit();
  starts_.Size(keys_.size());
  heads_.Size(keys_.size());
  for (const Key& key : keys_) {
    starts_.Set(StartHash(key.Name()));
    if (key.Name().size() >= kNearLength) heads_.Set(HashOf(key.Name().substr(0, kHeadLength)));
  }
}

std::span<const TodayIndex::Key> TodayIndex::Proposals(std::vector<Key>& same_name) {
  // The first telnet entry is proposed with the first SSH entry beside it, and that SSH entry
  // is no proposal of its own.
  const auto first_of = [&](Carrier carrier) {
    return std::find_if(same_name.begin(), same_name.end(),
                        [&](const Key& key) { return boards_[key.board].carrier == carrier; });
  };
  const auto telnet = first_of(Carrier::Telnet);
  const auto ssh = first_of(Carrier::Ssh);
  if (telnet != same_name.end() && ssh != same_name.end()) {
    ssh_sibling_[telnet->board] = ssh->board;
    same_name.erase(ssh);
  }
  if (!same_name.empty() && same_name.front().Name().empty()) return {};
  return same_name;
}

std::span<const TodayIndex::Key> TodayIndex::Near(std::string_view key) const {
  const std::string_view start = key.substr(0, kNearLength);
  const auto lo = std::lower_bound(keys_.begin(), keys_.end(), start,
                                   [](const Key& k, std::string_view s) { return k.Name() < s; });
  auto hi = lo;
  while (hi != keys_.end() && hi->Name().starts_with(start) &&
         (start.size() == kNearLength || hi->Name().size() == start.size()))
    ++hi;
  return {lo, hi};
}

bool TodayIndex::MayMatch(std::string_view key) const {
  if (key.empty()) return false;
  return starts_.Has(StartHash(key));
}

bool TodayIndex::MayMatchWhole(std::string_view key) const {
  if (key.size() < kHeadLength) return true;  // the first look was all there is
  for (std::size_t length = kNearLength; length <= kHeadLength; ++length)
    if (heads_.Has(HashOf(key.substr(0, length)))) return true;
  return false;
}

void TodayIndex::HashBits::Size(std::size_t keys) {
  words_.assign(std::bit_ceil(std::max<std::size_t>(keys * kBitsPerKey, 64)) / 64, 0);
}

void TodayIndex::HashBits::Set(std::size_t hash) {
  const std::size_t bit = hash & (words_.size() * 64 - 1);
  words_[bit / 64] |= std::uint64_t{1} << (bit % 64);
}

bool TodayIndex::HashBits::Has(std::size_t hash) const {
  const std::size_t bit = hash & (words_.size() * 64 - 1);
  return (words_[bit / 64] >> (bit % 64) & 1) != 0;
}

bool TodayIndex::MayMatchName(std::string_view name, std::size_t& looked_at) const {
  NameStart start;
  looked_at = NormalizeInto(name, false, start, kLookedAt);
  return MayMatch(start);
}

bool TodayIndex::NamesMatch(std::string_view key, bool name_cut) const {
  if (!MayMatchWhole(key)) return false;
  const std::span<const Key> near = Near(key);
  return std::any_of(near.begin(), near.end(), [&](const Key& today) {
    return RelateNames(key, name_cut, today.Name()) != NameRelation::None;
  });
}

void TodayIndex::Match(const ListBoard& board, std::string_view key, TextPool& texts,
                       std::vector<MapPair>& out) const {
  if (key.empty()) return;
  const std::size_t first = out.size();
  for (const Key& today : Near(key)) {
    const std::optional<Judgement> judged = Judge(board, key, boards_[today.board]);
    if (!judged) continue;
    MapPair& pair = out.emplace_back(texts, board, today.board, *judged);
    if (ssh_sibling_[today.board] != kNoSibling) pair.ssh_sibling = ssh_sibling_[today.board];
  }
  // In the order of today's boards, as the files list them.
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
            [](const MapPair& a, const MapPair& b) { return a.today < b.today; });
}

}  // namespace quelt

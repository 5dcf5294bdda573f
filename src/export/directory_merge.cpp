/*
 * Merges a walk of boards into an old directory text. The constructor cuts the text into pieces
 * and indexes the keyed ones, Plan matches boards to them and stores the updated entries, and
 * Write sends out old pieces, updates and new entries in file order. Plan has to run before Write,
 * which relies on its updates, counts and digest. Both walks name the boards through a fresh
 * Names, so the same boards in the same order match the same keys.
 */
#include "export/directory_merge.h"

#include <optional>
#include <utility>

#include "export/board_names.h"
#include "export/directory_board.h"

namespace quelt {
namespace {

// FNV-1a over the bytes that make a board's entry, to tell the second walk from the first.
class Digest {
 public:
  void Add(std::string_view bytes) {
    for (const char c : bytes) value_ = (value_ ^ static_cast<unsigned char>(c)) * 1099511628211u;
    // Without this mark "ab" followed by "c" would give the same value as "a" followed by "bc".
    value_ = (value_ ^ 0xffu) * 1099511628211u;  // where a field ends
  }
  void Add(long number) { Add(std::to_string(number)); }
  void Add(long number, const DirectoryBoard& b) {
    Add(number);
    for (const std::string* field :
         {&b.name, &b.dialed, &b.listed, &b.settings, &b.computer_type, &b.software, &b.rating,
          &b.flags, &b.sysop, &b.sysop_note, &b.note})
      Add(*field);
    Add(b.baud);
    if (b.network) {
      Add(b.network->host);
      // Carrier and port share one number: port 23 with carrier value 1 adds 100023, which no port
      // up to 65535 can equal.
      Add(b.network->port + 100000L * static_cast<long>(b.network->carrier));
      Add(b.network->user);
    }
  }
  std::uint64_t Value() const { return value_; }

 private:
  std::uint64_t value_ = 14695981039346656037u;
};

bool EndsWithBlankLine(std::string_view text) {
  return text.ends_with("\n\n") || text.ends_with("\n\r\n");
}

// The sink, remembering how the text written so far ends.
class Output {
 public:
  explicit Output(const TextSink& sink) : sink_(sink) {}
  bool Write(std::string_view bytes) {
    Remember(bytes);
    return sink_(bytes);
  }
  // The text so far ends its last line.
  bool EndLine(std::string_view line_end) {
    return tail_.empty() || tail_.back() == '\n' || Write(line_end);
  }
  // Each entry added starts on a line of its own, after a blank line where the format has one.
  bool Separate(std::string_view line_end, bool blank_line) {
    if (!EndLine(line_end)) return false;
    if (blank_line && !tail_.empty() && !EndsWithBlankLine(tail_)) return Write(line_end);
    return true;
  }

 private:
  void Remember(std::string_view bytes) {
    // Three bytes are enough, since the longest ending looked for is LF CR LF. Short writes add
    // up: the old tail is kept until newer bytes push it out.
    tail_ += bytes.substr(bytes.size() - std::min<std::size_t>(bytes.size(), 3));
    if (tail_.size() > 3) tail_.erase(0, tail_.size() - 3);
  }
  const TextSink& sink_;
  std::string tail_;
};

}  // namespace

// The names of one walk: the same boards in the same order get the same names.
class DirectoryMerge::Names {
 public:
  explicit Names(const DirectoryFormat& f) : f_(f), distinct_(f.key) {}
  // None for a board the format cannot hold.
  std::optional<Named> Of(long number, const DirectoryBoard& board) {
    if (f_.fits && !f_.fits(board)) return std::nullopt;
    std::string name = f_.name(board);
    // A format without updates has no keys, so its names may repeat and the key stays empty.
    if (!f_.update) return Named{std::move(name), {}};
    // The key is made from the name after it was made distinct, as that is the name the entry is
    // written under. distinct_ carries state from board to board, so skipping a board in one walk
    // could change later names.
    name = distinct_.Give(number, std::move(name));
    std::string key = f_.key(name);
    return Named{std::move(name), std::move(key)};
  }

 private:
  const DirectoryFormat& f_;
  DistinctNames distinct_;
};

// The members are set in the order the class declares them: text_ has to be in place before
// line_end_ and old_ are worked out from it, and the pieces then point into it.
DirectoryMerge::DirectoryMerge(const DirectoryFormat& format, std::string text)
    : f_(format), text_(std::move(text)), line_end_(LineEndOf(text_)), old_(f_.split(text_)) {
  for (std::size_t i = 0; i < old_.pieces.size(); ++i) {
    const DirectoryPiece& piece = old_.pieces[i];
    if (!piece.key) continue;
    ++counts_.kept;
    // The first of several entries with one key is the one a board replaces; try_emplace leaves it
    // in place, and the later ones stay as old text and count as kept.
    if (f_.update) first_of_key_.try_emplace(*piece.key, i);
  }
}

bool DirectoryMerge::Plan(const BoardWalk& walk) {
  Names names(f_);
  Digest digest;
  const bool read = walk([&](long number, const DirectoryBoard& board) {
    digest.Add(number, board);
    const std::optional<Named> named = names.Of(number, board);
    if (!named) {
      if (counts_.left_out++ == 0) counts_.first_left_out = board.name;
      return;
    }
    ++counts_.boards;
    counts_.network += board.network ? 1 : 0;
    const auto old = f_.update ? first_of_key_.find(named->key) : first_of_key_.end();
    if (old == first_of_key_.end()) {
      ++counts_.added;
      return;
    }
    updates_[old->second] = f_.update(old_.pieces[old->second].text, board, named->name, line_end_);
    ++counts_.replaced;
    // The constructor counted every keyed piece as kept, so an entry brought up to date is taken
    // off again.
    --counts_.kept;
  });
  digest_ = digest.Value();
  return read;
}

std::string_view DirectoryMerge::OpenTail() const {
  std::size_t from = 0;
  std::size_t to = 0;
  for (std::size_t i = 0; i < old_.end; ++i) {
    const std::string_view piece = old_.pieces[i].text;
    to = static_cast<std::size_t>(piece.data() + piece.size() - text_.data());
    // With pieces ending at 10, 30 and 50 and the second one updated, the tail is bytes 30 to 50;
    // without an update it starts at 0.
    if (updates_.contains(i)) from = to;
  }
  return std::string_view(text_).substr(from, to - from);
}

bool DirectoryMerge::Write(const BoardWalk& walk, const TextSink& sink) const {
  Output out(sink);
  bool ok = true;
  const auto write_old = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; ok && i < to; ++i) {
      const auto update = updates_.find(i);
      ok = out.Write(update == updates_.end() ? old_.pieces[i].text : update->second);
    }
  };
  write_old(0, old_.end);
  // With nothing to add, the file comes from the plan alone and the boards are not walked again.
  if (ok && counts_.added > 0) {
    // The last line is ended first, so that the closing starts on a line of its own.
    if (f_.closing) ok = out.EndLine(line_end_) && out.Write(f_.closing(OpenTail(), line_end_));
    Names names(f_);
    Digest digest;
    const bool read = walk([&](long number, const DirectoryBoard& board) {
      digest.Add(number, board);
      const std::optional<Named> named = names.Of(number, board);
      // Digest and names take in each board before this test, so skipped boards still count
      // towards both, as they did in Plan.
      if (!ok || !named || (f_.update && first_of_key_.contains(named->key))) return;
      ok = out.Separate(line_end_, f_.blank_line_between) &&
           out.Write(f_.entry(board, named->name, line_end_));
    });
    // A changed list shows only here, after the new entries went to the sink, so on false the
    // output is incomplete and not to be kept.
    ok = ok && read && digest.Value() == digest_;
  }
  write_old(old_.end, old_.pieces.size());
  return ok;
}

}  // namespace quelt

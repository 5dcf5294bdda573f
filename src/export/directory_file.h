#pragma once
// A dialing directory's file as pieces of its own bytes, entries keyed by the name the
// terminal program matches them by, as its reader cuts them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quelt {

// The pieces, joined, are the file's text again.
struct DirectoryPiece {
  std::string_view text;
  std::optional<std::string> key;  // an entry's key; none for what lies between entries
};

// One line of a text: its bytes without the line end, and where it lies with the line end.
struct TextLine {
  std::string_view body;
  std::size_t begin = 0;
  std::size_t end = 0;
};
// The lines as a reader with a buffer of longest + 1 bytes takes them (C's fgets): a longer
// line comes as several, each of at most longest bytes with its line end.
std::vector<TextLine> LinesOf(std::string_view text, std::size_t longest = SIZE_MAX);
// The same lines, each handed to visit as it is cut, for a text too large to hold them all.
template <typename Visit>
void ForEachLine(std::string_view text, std::size_t longest, Visit&& visit);

// A file's pieces, and where entries added go. Every keyed piece is an entry its reader sees,
// before that place or after it.
struct DirectoryPieces {
  std::vector<DirectoryPiece> pieces;
  std::size_t end = 0;  // the index of the first piece after the entries added
};

// Builds pieces from lines: an entry runs from its first line to its last line that counts
// (Counts), and what follows it up to the next entry is a piece of its own.
class PieceBuilder {
 public:
  explicit PieceBuilder(std::string_view text) : text_(text) {}
  void StartEntry(const TextLine& line);
  void SetKey(std::string key) { key_ = std::move(key); }
  void Counts(const TextLine& line) { entry_end_ = line.end; }
  bool InEntry() const { return in_entry_; }
  // Entries added go before this line (the first one marked), and the reading goes on.
  void AddBefore(const TextLine& line);
  // The reader reads nothing from this line on: the rest of the text is one piece.
  void StopAt(const TextLine& line);
  DirectoryPieces Finish();

 private:
  void CloseEntry();
  void Emit(std::size_t end, std::optional<std::string> key);

  std::string_view text_;
  std::vector<DirectoryPiece> pieces_;
  std::size_t cursor_ = 0;
  bool in_entry_ = false;
  std::size_t entry_end_ = 0;
  std::string key_;
  std::optional<std::size_t> added_at_;  // the index of the piece entries added go before
  bool stopped_ = false;
};

// The line end a file uses: the one most of its lines end in (that of its first line when
// they are as many), CR LF for a file that has none.
std::string_view LineEndOf(std::string_view text);

// An entry as a format's reader hands it, one at a time, to the parts that read a file for its
// boards (not to write it back): its name and its values, views valid during the visit.
struct DirectoryEntryRead {
  std::string_view name;
  std::vector<std::pair<std::string_view, std::string_view>> values;
  // The first value of a key, the key matched without regard to (ASCII) case; empty when
  // the entry has none.
  std::string_view ValueOf(std::string_view key) const;
};
using DirectoryEntryVisit = std::function<void(const DirectoryEntryRead& entry)>;
// A format's reader of entries handed its text a piece at a time, for a file read in pieces:
// each call gets what the last one left unread with the text that follows it, and answers how
// much of it is read (at least its whole entries). at_end tells that nothing follows, and
// reads all. The entries seen are the same however the text is cut.
class DirectoryEntryReader {
 public:
  virtual ~DirectoryEntryReader() = default;
  virtual std::size_t Read(std::string_view text, bool at_end) = 0;
};
// Whether a line of a piece is read now: a line that touches the piece's end may go on in
// the next one (or end in CR LF there).
inline bool LineIsWhole(const TextLine& line, std::string_view text, bool at_end) {
  return at_end || line.end < text.size();
}
// The text after a UTF-8 byte-order mark, which editors on other systems put first.
std::string_view WithoutByteOrderMark(std::string_view text);

// The one cutting of a text into lines, for LinesOf and ForEachLine.
TextLine LineAt(std::string_view text, std::size_t begin, std::size_t longest);

template <typename Visit>
void ForEachLine(std::string_view text, std::size_t longest, Visit&& visit) {
  for (std::size_t begin = 0; begin < text.size();) {
    const TextLine line = LineAt(text, begin, longest);
    visit(line);
    begin = line.end;
  }
}

}  // namespace quelt

#pragma once
// A dialing directory's file as pieces of its own bytes, entries keyed by the name the
// terminal program matches them by, as its reader cuts them.
#include <cstddef>
#include <cstdint>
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

}  // namespace quelt

#pragma once
// A dialing directory's file as pieces of its own bytes, entries keyed by the name the
// terminal program matches them by, and the merge that replaces and adds entries while every
// other byte stays as it was.
#include <cstddef>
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
std::vector<TextLine> LinesOf(std::string_view text);

// Builds pieces from lines: an entry runs from its first line to its last line that counts
// (Counts), and what follows it up to the next entry is a piece of its own.
class PieceBuilder {
 public:
  explicit PieceBuilder(std::string_view text) : text_(text) {}
  void StartEntry(const TextLine& line);
  void SetKey(std::string key) { key_ = std::move(key); }
  void Counts(const TextLine& line) { entry_end_ = line.end; }
  bool InEntry() const { return in_entry_; }
  std::vector<DirectoryPiece> Finish();

 private:
  void CloseEntry();
  void Emit(std::size_t end, std::optional<std::string> key);

  std::string_view text_;
  std::vector<DirectoryPiece> pieces_;
  std::size_t cursor_ = 0;
  bool in_entry_ = false;
  std::size_t entry_end_ = 0;
  std::string key_;
};

// The line end a file uses (that of its first line), CR LF for a file that has none.
std::string_view LineEndOf(std::string_view text);

struct NewEntry {
  std::string key;
  std::string text;  // ends in a line end
};

struct MergedDirectory {
  std::string text;
  int replaced = 0;  // entries that took the place of an old entry of the same key
  int added = 0;
  int kept = 0;  // old entries left as they were
};

struct MergeStyle {
  std::string_view line_end;
  bool blank_line_between = false;
  // What ends a last entry the text so far leaves open (notes, a quoted CSV field), so that
  // the program reads an entry added after it as an entry of its own.
  std::string (*closing)(std::string_view text, std::string_view line_end) = nullptr;
};

// Each entry replaces the first old entry of its key, in its place; the others are added at
// the end, on a line of their own. Of several new entries with one key, the last is written.
MergedDirectory MergeEntries(std::span<const DirectoryPiece> pieces,
                             std::span<const NewEntry> entries, const MergeStyle& style);

}  // namespace quelt

#pragma once
// The tagged boards merged into a dialing directory's text, in two walks over the list so
// that no more than one board is held at a time: the first finds which old entry each board
// replaces (bringing that entry up to date) and counts, the second writes the file as it
// goes, the old entries in their places and the new ones where the reader's entries end.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/dos_files.h"
#include "export/directory_file.h"
#include "export/directory_format.h"
#include "export/tagged_boards.h"

namespace quelt {

// Visits the boards in order; false when they cannot be read.
using BoardWalk = std::function<bool(const BoardVisit& visit)>;

struct MergeCounts {
  int boards = 0;   // written to the file
  int network = 0;  // of them, reached over the network
  int replaced = 0;
  int added = 0;
  int kept = 0;  // old entries left as they were
  int left_out = 0;
  std::string first_left_out;  // the name of the first board left out
};

class DirectoryMerge {
 public:
  // text: the old file's, or what a new one begins with.
  DirectoryMerge(const DirectoryFormat& format, std::string text);
  DirectoryMerge(const DirectoryMerge&) = delete;  // the pieces are views of its own text
  DirectoryMerge& operator=(const DirectoryMerge&) = delete;

  // The first walk; false when the boards could not be read.
  bool Plan(const BoardWalk& walk);
  const MergeCounts& Counts() const { return counts_; }
  // The second walk, writing the file; false when the sink fails, the boards cannot be read,
  // or they are no longer the boards the plan found (the list changed in between).
  bool Write(const BoardWalk& walk, const TextSink& sink) const;

 private:
  struct Named {
    std::string name;
    std::string key;
  };
  class Names;

  // The text of the old file a closing looks at: what follows the last entry brought up to
  // date (which leaves nothing open) up to where the reader's entries end.
  std::string_view OpenTail() const;

  DirectoryFormat f_;  // a table of functions, held by value
  std::string text_;
  std::string line_end_;
  DirectoryPieces old_;
  // The old piece a key replaces, by the piece's own key.
  std::unordered_map<std::string_view, std::size_t> first_of_key_;
  std::unordered_map<std::size_t, std::string> updates_;  // by piece
  MergeCounts counts_;
  std::uint64_t digest_ = 0;  // of the boards the plan walked
};

}  // namespace quelt

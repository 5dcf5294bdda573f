#pragma once
// The tag file quelt.fon while this run holds it: emptied by the first tag, locked against a
// second quelt in the same directory, one record appended for each tag and taken out again by
// its untag. It is never written through a link nor opened as a FIFO or a device, a change
// that removes records replaces it whole (temporary file beside it, then rename), and no
// descriptor of it reaches a child program.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/failure.h"
#include "platform/posix/safe_file.h"

namespace quelt {

// How a change of the tag file went: none when it went well, else its failure: the system's
// refusal (the errno), another program holding its lock (EWOULDBLOCK, and the reason), or a link,
// a FIFO, a device or a directory under the name (the reason).
using TagFileResult = std::optional<Failure>;

// What failed, in words for the screen: "Can't write quelt.fon: no space left on device".
std::string TagFileFailureText(const Failure& failure, std::string_view file_name);

class TagFile {
 public:
  // Holds the file at path, emptied; anything the name stands for is left as it was on failure.
  TagFileResult Open(const std::filesystem::path& path);
  bool IsOpen() const { return file_.IsOpen(); }

  TagFileResult Append(long entry, std::string_view record);
  // Marks entry's record to be taken out (nothing when it has none); the removal waits for the
  // next Flush, so a pass of many untags rewrites the file once.
  void RemoveLater(long entry);
  // Rewrites the file without the removals waiting. On failure the file and the records stay
  // as they were, and revived names the entries whose records are still in it.
  TagFileResult Flush(std::vector<long>* revived = nullptr);
  TagFileResult RemoveAll();
  // The records stay in the file but answer to no entry number, so no untag takes them out.
  void Disown();
  // Flushes what it can and lets the file go; answers how the flush went.
  TagFileResult Close();
  // Closes, but keeps the file at path from other runs of quelt while an export hands it on:
  // hold keeps a shared lock (none when there is no file). InUse when another run holds it; a
  // failed flush of the removals waiting is answered as Flush answers it (revived), and the
  // file stays held.
  TagFileResult CloseForExport(const std::filesystem::path& path, SafeFile& hold,
                               std::vector<long>* revived = nullptr);

 private:
  static constexpr long kNoEntry = -1;
  struct Record {
    long entry;
    std::uint64_t size;
    bool live;
  };
  bool FindLive(long entry, std::size_t& at);
  TagFileResult Rewrite();

  std::filesystem::path path_;
  SafeFile file_;
  std::vector<Record> records_;  // in file order
  std::size_t search_from_ = 0;  // untags tend to come in the order of the tags
  bool removals_waiting_ = false;
};

}  // namespace quelt

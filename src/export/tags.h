#pragma once
// The tags of the run and their one rule: the marks (TagSet), the tag file quelt.fon (TagFile)
// and the list the marks count in agree. A tag is kept by entry number, and a number names a
// board only in the list it was counted in: when the list is replaced under the run (renamed
// over, or written over in place), the marks are let go and the tagged boards' records stay in
// quelt.fon answering to no number, so no board of the new list shows as tagged, and no untag
// takes another board's record out. Tags is the only writer of the three; the others ask it.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "export/tag_file.h"
#include "export/tag_set.h"
#include "platform/posix/file_identity.h"
#include "platform/posix/safe_file.h"

namespace quelt {

struct Console;
struct Settings;

class Tags {
 public:
  bool IsTagged(long n) const;
  bool AnyMarked() const;  // some entry numbered 1 or more
  // Marks, or boards in the tag file that an export can still take.
  bool HoldsBoards() const;
  bool FileHeld() const;
  bool TagAllRunning() const;
  // Whether a toggle of entry n tags it: with no tag file held, it begins a new batch, so it
  // tags.
  bool ToggleWouldTag(long n) const;

  // Tags or untags entry n. The first change of a batch empties the tag file at path and holds
  // it; record, asked only for a tag, is the entry's record; a batch's first mark counts in
  // list. On failure the mark and the file stay as they were.
  TagFileResult Toggle(const std::filesystem::path& path, long n,
                       const std::function<std::string()>& record,
                       const std::optional<FileIdentity>& list);
  // "&": no entry tagged and the tag file empty; on failure the tags stay.
  TagFileResult UntagAll(const std::filesystem::path& path);
  // "*": the pass that follows toggles every entry that passes the filter; its untags reach
  // the file once, at EndTagAll, and those that cannot stay tagged.
  void BeginTagAll();
  TagFileResult EndTagAll();
  // When marks are in hand and list_now is another list than theirs, lets the marks go.
  // Answers how many went (none: nothing changed).
  long LetGoOnChange(const std::optional<FileIdentity>& list_now);
  // Boards in the tag file tagged before the list changed.
  long OfEarlierList() const;
  // Closes the file for an export, as TagFile::CloseForExport; untags the file could not take
  // leave their boards tagged.
  TagFileResult CloseForExport(const std::filesystem::path& path, SafeFile& hold);
  // Flushes what it can and lets the file go.
  TagFileResult Close();

 private:
  friend struct TagsForTest;  // tests set marks with no tag file held
  // What the marks belong to.
  struct Batch {
    std::optional<FileIdentity> list;  // the list the marks count in, as its pass opened it
    long of_earlier_list = 0;          // boards in quelt.fon tagged before the list changed
  };
  // Held anew, the file begins a new batch: the marks an export left go with its boards.
  TagFileResult Hold(const std::filesystem::path& path);
  void StartBatch();
  // Removals that could not reach the file leave their entries tagged, as the file has them.
  TagFileResult FlushRemovals();
  void Revive(const std::vector<long>& entries);

  TagSet marks_;
  TagFile file_;  // quelt.fon, from the first tag to the next export
  Batch batch_;
  bool tag_all_ = false;
};

// When marks are in hand and the list is now another than theirs: says so on the bottom rows
// until a key, and lets the marks go. True then.
bool LetGoOfTagsOnChange(Console& con, Tags& tags, const Settings& settings,
                         const std::optional<FileIdentity>& list_now);
// Whether the tagged boards can be read from the list by their numbers, as the directories
// quelt writes read them; when not, the bottom rows say why until a key.
bool TagsReadableFromList(Console& con, Tags& tags, const Settings& settings);

}  // namespace quelt

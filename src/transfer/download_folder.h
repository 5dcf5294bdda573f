#pragma once
// Where files from a board go, and how they get there. A receiver writes into a private
// folder of its own inside the downloads folder; what it wrote is then moved out under names
// the program chose: the last part of the board's name, never one with control characters,
// never over a file that is there ("FILE.1.ZIP"), ".part" added to a file that did not come
// whole. Nothing received is run or opened.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelt {

// QUELT_DOWNLOADS, else XDG_DOWNLOAD_DIR, else ~/Downloads.
std::filesystem::path DownloadsFolder();
// The folder as the user knows it: "~/Downloads" for a folder under the home.
std::string ShownFolder(const std::filesystem::path& folder);

// The name a file the board named is kept under: the last part of the path (after "/" or
// "\"), or none for a name with control characters or no name left.
std::optional<std::string> KeptName(std::string_view sent);
// A name in folder that nothing has: name itself, else "STEM.1.EXT", "STEM.2.EXT"..., with the
// suffix after it, the stem cut to fit in a name of 255 bytes; "" when all are taken.
std::string FreeName(const std::filesystem::path& folder, std::string_view name,
                     std::string_view suffix = {});

struct KeptFile {
  std::string sent;       // the name as it was written
  std::string kept;       // the name it got in the downloads folder, "" when refused or not moved
  std::string not_moved;  // why it is still in the receiving folder
  std::uint64_t bytes = 0;
  bool whole = true;
};

// The receiver's folder, made in the downloads folder (which is made when missing) and gone
// with the object; what is still in it then is kept as partial. A file that cannot be moved
// out stays in it, and so does the folder.
class ReceivingFolder {
 public:
  explicit ReceivingFolder(std::filesystem::path downloads);
  ~ReceivingFolder();
  ReceivingFolder(const ReceivingFolder&) = delete;
  ReceivingFolder& operator=(const ReceivingFolder&) = delete;

  bool Made() const { return !path_.empty(); }
  const std::string& Failure() const { return failure_; }  // why it was not made
  const std::filesystem::path& Path() const { return path_; }
  const std::filesystem::path& Downloads() const { return downloads_; }
  bool DiskFull() const;  // too little room left for a receiver to write on
  void RemoveEmpty(const std::string& name) const;  // a receiver's that got nothing
  // The folders of a name the board sent ("area/FOO.ZIP"), for the receiver to write it in;
  // none for a name that would lead out.
  void MakeFoldersOf(std::string_view sent) const;

  // Moves every file out, from the folders of names too; whole tells, from a file's name as
  // written ("area/FOO.ZIP"), whether it came whole.
  std::vector<KeptFile> MoveOut(const std::function<bool(std::string_view sent)>& whole);

 private:
  std::filesystem::path downloads_;
  std::filesystem::path path_;
  std::string failure_;
};

}  // namespace quelt

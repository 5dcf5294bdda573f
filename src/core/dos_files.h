#pragma once
// Files in the program's current directory, found as DOS finds them, and written safely.
#include <ctime>
#include <filesystem>
#include <functional>
#include <istream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

namespace quelt {

struct Settings;

// An exact name first, else the one file whose name differs only in case; when there is
// neither, the exact name (so it can be created).
std::filesystem::path FindFile(const Settings& settings, std::string_view name);

// A small file of settings or help text, at most kSmallFileLimit bytes of it, so that a FIFO,
// a device or a file without end can neither hold up nor swamp the program. The stream has
// failed when the file is missing or is no regular file.
inline constexpr std::size_t kSmallFileLimit = std::size_t{1024} * 1024;
std::istringstream OpenSmallFile(const std::filesystem::path& path);

// One line of a text file, its CR LF or LF removed. False at the end of the file.
bool ReadTextLine(std::istream& in, std::string& line);

// Writes text to a temporary file beside path and renames it over path. A path that exists
// read-only is left alone. Answers false, with the old file whole, on any failure.
// Durable waits for the text to reach the disk before the rename (a file whose loss would
// hurt); Scratch does not (a file read back at once and not needed after a crash).
enum class Durability { Durable, Scratch };
bool ReplaceFileSafely(const std::filesystem::path& path, std::string_view text,
                       Durability durability = Durability::Durable);
// The same, saying why it failed in error.
bool ReplaceFileSafely(const std::filesystem::path& path, std::string_view text,
                       std::error_code& error, Durability durability = Durability::Durable);
// The same with the text made as it is written, for a file too large to hold: write hands
// its bytes, in order, to the sink, and answers false to give up (the old file stays whole;
// error is then empty unless the sink failed).
using TextSink = std::function<bool(std::string_view bytes)>;
bool ReplaceFileSafely(const std::filesystem::path& path,
                       const std::function<bool(const TextSink& sink)>& write,
                       std::error_code& error, Durability durability = Durability::Durable);
// Removes what ReplaceFileSafely leaves behind when the program is killed while it writes:
// regular files named as one of names followed by a full stop and six letters or digits,
// untouched for a minute (a write in progress in another run is younger). Nothing else.
void RemoveStaleTemporaries(const std::filesystem::path& dir, std::span<const std::string> names);

// The directory listing of one file, as DOS DIR writes its line ("PLIMSOL  LST      987
// 05-01-94   1:23a"), into out. Native: no command interpreter runs. False when the file
// is missing or out cannot be written.
bool WriteDirListing(const std::filesystem::path& file, const std::filesystem::path& out);
std::string DirListingLine(std::string_view file_name, unsigned long long size, std::tm when);

}  // namespace quelt

#include "core/dos_files.h"

#include "core/program.h"

namespace quelt {

// Placeholders until the file helpers land.
std::filesystem::path FindFile(const Program& p, std::string_view name) { return p.settings.work_dir / std::string(name); }
bool FileExists(const Program& p, std::string_view name) { return std::filesystem::exists(FindFile(p, name)); }
bool ReplaceFileSafely(const std::filesystem::path&, std::string_view) { return false; }
bool WriteDirListing(const std::filesystem::path&, const std::filesystem::path&) { return false; }

}  // namespace quelt

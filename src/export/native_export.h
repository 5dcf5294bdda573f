#pragma once
// The dialing directories quelt writes itself, with no outside converter: SyncTERM's
// syncterm.lst, Qodem's fonebook.txt and quelt.csv, in the list's directory. The tagged boards
// are merged into the file that is there, through a temporary file and a rename.
#include <filesystem>
#include <string>
#include <string_view>

#include "export/directory_format.h"
#include "export/directory_merge.h"
#include "export/tagged_boards.h"

namespace quelt {

struct CodeTables;
struct Console;
struct HouseStyle;
struct Settings;
struct Geography;

std::string_view NativeFileName(NativeFormat format);

// What writing one directory file came to.
struct NativeOutcome {
  bool list_read = true;  // false when the boards could not be read
  bool written = false;
  std::string
      failure;  // why not, when not: "could not be read: ..." or "could not be written: ..."
  MergeCounts counts;
};

// Merges the boards into the directory file at path (made when it is missing). A file that
// cannot be read as a plain file, is not one the format adds to, or cannot be replaced, is
// left whole; so is any file when no board is to be written.
NativeOutcome WriteNativeDirectory(const std::filesystem::path& path, NativeFormat format,
                                   const BoardWalk& walk);

// Reads the tagged boards from the list, writes them, and shows what went where until a key
// or a click; Escape there leaves the program.
void ExportNative(Console& con, const Settings& settings, const CodeTables& tables,
                  const HouseStyle& style, const Geography& geo, const TaggedNumber& tagged,
                  NativeFormat format);

}  // namespace quelt

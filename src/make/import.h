#pragma once
// "/i": turns a File Express mail-merge export into a list (quelt.lst), one or two list lines
// per 122-line record, showing its progress on the screen.
#include <string>

namespace quelt {

struct Program;

void RunImport(Program& p);

// The entry line and the continuation line ("" when there is none) of the record just read.
// Every entry line keeps the list layout: at most 18 flag letters (the first ones), and a
// rating that is not a single character is written as its rounded value.
struct EntryLines {
  std::string entry;
  std::string continuation;
};
EntryLines BuildEntryLines(Program& p);

}  // namespace quelt

#pragma once
// What an adversary can leave under one of the program's file names in a scratch directory.
#include <string>
#include <string_view>

#include "support/scratch_dir.h"

namespace quelt::test {

enum class Hostile {
  Missing,
  Regular,  // a plain file holding "old\n"
  Directory,
  Fifo,           // no writer: an open that waits for one never returns
  LinkToOutside,  // to the file "victim" beside it
  DanglingLink,   // to "nowhere", which does not exist
  LinkToZero,     // to /dev/zero, endless
  Sparse,         // 8 GB of holes, no line end
};

void Plant(const ScratchDir& dir, std::string_view name, Hostile what);
std::string HostileName(Hostile what);
// A test name for one of the program's files with something hostile under it: "quelt_flt_Fifo".
std::string FileCaseName(std::string file, Hostile what);

}  // namespace quelt::test

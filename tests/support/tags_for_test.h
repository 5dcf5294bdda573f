#pragma once
// Tags as a run left them, for tests that start from marks: set with no tag file held, or with
// the file held and no batch begun.
#include <filesystem>

#include "export/tags.h"

namespace quelt {

struct TagsForTest {
  static void Mark(Tags& tags, long n) { SetTagBit(tags.marks_, n, true); }
  static void ClearMarks(Tags& tags) { ClearAllTags(tags.marks_); }
  static TagFileResult HoldFile(Tags& tags, const std::filesystem::path& path) {
    return tags.file_.Open(path);
  }
};

}  // namespace quelt

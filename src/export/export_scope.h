#pragma once
// What the layers from export up may reach: the dialer's, and the tagged entries, in memory
// and in quelt.fon, which the browser tags and the export hands on.
#include "dial/dial_scope.h"
#include "export/tag_batch.h"
#include "export/tag_file.h"
#include "export/tag_set.h"

namespace quelt {

struct ExportScope : DialScope {
  using DialScope::DialScope;

  TagSet tags;
  TagFile tag_file;  // quelt.fon, from the first tag to the next export
  TagBatch batch;    // what the tags belong to
};

}  // namespace quelt

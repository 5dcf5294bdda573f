#pragma once
// What the layers from export up may reach: the core's, the current entry, the telephone
// geography, what the dialer keeps between calls, and the tagged entries, in memory and in
// quelt.fon, which the browser tags and the export hands on.
#include "core/core_scope.h"
#include "dial/dialer.h"
#include "export/tag_batch.h"
#include "export/tag_file.h"
#include "export/tag_set.h"
#include "list/geography.h"
#include "list/list_entry.h"

namespace quelt {

struct ExportScope : CoreScope {
  using CoreScope::CoreScope;

  ListEntry entry;
  Geography geo;
  DialerState dialer;

  TagSet tags;
  TagFile tag_file;  // quelt.fon, from the first tag to the next export
  TagBatch batch;    // what the tags belong to
};

}  // namespace quelt

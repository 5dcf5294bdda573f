#pragma once
// What the layers from make up may reach: the filter's, and the mail-merge record.
#include "filter/filter_scope.h"
#include "make/merge_record.h"

namespace quelt {

struct MakeScope : FilterScope {
  using FilterScope::FilterScope;

  MergeRecord record;
};

}  // namespace quelt

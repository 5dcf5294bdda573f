#pragma once
// What the layers from list up may reach: the core's, the current entry and the user's
// telephone geography.
#include "core/core_scope.h"
#include "list/geography.h"
#include "list/list_entry.h"

namespace quelt {

struct ListScope : CoreScope {
  using CoreScope::CoreScope;

  ListEntry entry;
  Geography geo;
};

}  // namespace quelt

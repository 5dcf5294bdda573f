#pragma once
// What the layers from filter up may reach: the list's, and the user's filter.
#include "filter/filter_settings.h"
#include "list/list_scope.h"

namespace quelt {

struct FilterScope : ListScope {
  using ListScope::ListScope;

  FilterSettings filter;
};

}  // namespace quelt

#include "filter/filter_test.h"

#include "core/program.h"

namespace quelt {

// Placeholder until the filter test lands.
bool EntryPassesFilter(Program&) { return true; }

}  // namespace quelt

#include "make/merge_record.h"

#include "core/program.h"

namespace quelt {

// Placeholder until the record writer lands.
void WriteMergeRecord(Program&, std::ostream&) {}

}  // namespace quelt

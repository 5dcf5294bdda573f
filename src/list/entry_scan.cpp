#include "list/entry_scan.h"

#include "core/program.h"

namespace quelt {

// Placeholders until the entry scan lands.
bool TakeEntryLine(Program&) { return false; }
void FilterStep(Program&) {}

}  // namespace quelt

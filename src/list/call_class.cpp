#include "list/call_class.h"

#include "core/program.h"

namespace quelt {

// Placeholders until the call classes land.
void ClassifyNumber(Program&) {}
void RewriteForDialing(Program&) {}

}  // namespace quelt

#include "make/import.h"

#include "core/program.h"

namespace quelt {

// Placeholder until the import lands.
void RunImport(Program&) {}

}  // namespace quelt

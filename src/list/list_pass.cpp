#include "list/list_pass.h"

#include "core/program.h"

namespace quelt {

// Placeholders until the pass start lands.
void OpenListForPass(Program&) {}
void DrawStatusLine(Program&) {}

}  // namespace quelt

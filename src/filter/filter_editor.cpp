#include "filter/filter_editor.h"

#include "core/program.h"

namespace quelt {

// Placeholder until the editor lands.
void FilterEditor(Program&) {}

}  // namespace quelt

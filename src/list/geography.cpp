#include "list/geography.h"

#include "core/program.h"

namespace quelt {

// Placeholders until the readers land.
void ReadAreaCodes(Program&) {}
void BuildAreaChoiceTexts(Program&) {}
void ReadLocalPrefixes(Program&) {}

}  // namespace quelt

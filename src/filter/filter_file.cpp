#include "filter/filter_file.h"

#include "core/program.h"

namespace quelt {

// Placeholders until the filter file lands.
void LoadFilter(Program&) {}
void SaveFilter(Program&) {}
std::string FilterFileText(const FilterSettings&, int) { return {}; }

}  // namespace quelt

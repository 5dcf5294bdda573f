#pragma once
// quelt.flt: the saved filter, eight lines of numbers.
#include <string>

namespace quelt {

struct Program;
struct FilterSettings;

void LoadFilter(Program& p);  // start-up; a missing or short file keeps the defaults silently
void SaveFilter(Program& p);  // exit; writes a temporary file and renames it over the old one

// The exact text SaveFilter writes (eight CR LF lines).
std::string FilterFileText(const FilterSettings& f, int home_area_choice);

}  // namespace quelt

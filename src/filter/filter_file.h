#pragma once
// quelt.flt: the saved filter, eight lines of numbers.
#include <string>

namespace quelt {

struct FilterScope;
struct FilterSettings;

void LoadFilter(FilterScope& p);  // start-up; a missing or short file keeps the defaults silently
// Exit: writes a temporary file and renames it over the old one, which a failure leaves whole.
// Answers why it failed, "" when it was saved.
std::string SaveFilter(FilterScope& p);

// The exact text SaveFilter writes (eight CR LF lines).
std::string FilterFileText(const FilterSettings& f, int home_area_choice);

}  // namespace quelt

#pragma once
// quelt.flt: the saved filter, eight lines of numbers.
#include <string>

namespace quelt {

struct FilterSettings;
struct Geography;
struct Settings;

// Start-up; a missing or short file keeps the defaults silently. The home area is the geography's.
void LoadFilter(FilterSettings& f, Geography& geo, const Settings& settings);
// Exit: writes a temporary file and renames it over the old one, which a failure leaves whole.
// Answers why it failed, "" when it was saved.
std::string SaveFilter(const FilterSettings& f, const Geography& geo, const Settings& settings);

// The exact text SaveFilter writes (eight CR LF lines).
std::string FilterFileText(const FilterSettings& f, int home_area_choice);

}  // namespace quelt

#pragma once
// quelt.flt: the saved filter, eight lines of numbers.
#include <optional>
#include <string>

#include "platform/posix/failure.h"

namespace quelt {

struct FilterSettings;
struct Geography;
struct Settings;

// Start-up; a missing or short file keeps the defaults silently. The home area is the geography's.
void LoadFilter(FilterSettings& f, Geography& geo, const Settings& settings);
// Exit: writes a temporary file and renames it over the old one, which a failure leaves whole.
// Answers why it failed, none when it was saved.
std::optional<Failure> SaveFilter(const FilterSettings& f, const Geography& geo,
                                  const Settings& settings);

// The exact text SaveFilter writes (eight CR LF lines).
std::string FilterFileText(const FilterSettings& f, int home_area_choice);

}  // namespace quelt

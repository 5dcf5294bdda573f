/*
 * Turns the chosen baud step into the rate the filter compares, pulling an out-of-range index to
 * the nearest step.
 */
#include "filter/filter_settings.h"

#include <algorithm>

#include "core/settings.h"

namespace quelt {

void SetMinBaudFromIndex(FilterSettings& f, const Settings& s) {
  const int index = std::clamp<int>(f.min_baud_index, 0, kBaudStepCount - 1);
  f.min_baud = std::max(s.baud_steps[static_cast<std::size_t>(index)], 300);
}

}  // namespace quelt

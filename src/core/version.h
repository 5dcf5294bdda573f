#pragma once
// The program's version, from the one place that sets it: project() in CMakeLists.txt.
#include <string_view>

namespace quelt {

inline constexpr std::string_view kVersionText = QUELT_VERSION;

}  // namespace quelt

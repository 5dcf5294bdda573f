#pragma once
// The North American numbering plan's area codes and the state or province each serves
// (public data), and the state or province a board's location names: the two sides of a
// place compared.
#include <optional>
#include <string_view>

namespace quelt {

// The two-letter postal code of the state, province or territory an area code serves
// ("303" -> "CO"); none for a code that serves no one place (toll-free, 900, 500...) or
// that the table does not hold.
std::optional<std::string_view> RegionOfAreaCode(std::string_view code);

// The state or province a location names, by its postal code ("Denver, CO") or its name
// ("Toronto, Ontario"), the last one named winning; none when it names neither.
std::optional<std::string_view> RegionInLocation(std::string_view location);

// The name of a region ("CO" -> "Colorado"); the code itself for one the table lacks.
std::string_view RegionName(std::string_view region);

}  // namespace quelt

#pragma once
// quelt.fo1, fondir's input: a header line naming the field columns, then one fixed-column
// line per tag-file line (fields at columns 1, 36, 71 and 106).
#include <optional>
#include <string>
#include <string_view>

namespace quelt {

struct Settings;

inline constexpr std::string_view kFondirHeader =
    "|n35                               |#12                               |d40";

// The data line for one tag-file line; nothing for a line shorter than 28 characters.
std::optional<std::string> FondirDataLine(std::string_view tag_line);
// The whole of quelt.fo1 for a tag file's text (lines in CR LF or LF), lines ended CR LF.
std::string FondirInputText(std::string_view tag_file_text);
// Builds quelt.fo1 from quelt.fon. False, with any old quelt.fo1 kept, when the tag file
// cannot be read or quelt.fo1 cannot be written.
bool MakeFondirInput(const Settings& settings);

}  // namespace quelt

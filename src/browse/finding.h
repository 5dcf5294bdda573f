#pragma once
// Finding: the text search (",") and the name jump (typed text or a clicked letter), driven
// from the browser's per-entry step, and the sort key that the order check compares.
#include <string>
#include <string_view>

#include "list/entry_layout.h"

namespace quelt {

struct BrowserState;
struct Console;
struct ListEntry;
class UpperTable;

enum class SearchVerdict { Show, Skip };

// For every entry with a valid phone, after the count and the read-ahead: a running text
// search may end here (on the entry line, marker removed, and the line after it), a running
// name jump may pass over the entry. The record of the entry is not read.
SearchVerdict SearchStep(Console& con, ListEntry& entry, BrowserState& browser,
                         const UpperTable& upper, std::string_view line, const NextLine& next);
// At the Enter of a jump: true when the target lies after the shown entry (read on),
// false when the pass must restart.
bool BeginNameJump(Console& con, ListEntry& entry, BrowserState& browser);
// Three-way compare of search_text with name (upper case, by character codes), both shown
// on row 25; sets compare_result.
void CompareSearchWithName(Console& con, ListEntry& entry, BrowserState& browser);

// A sort key for board names: upper case, sysop and punctuation gone, ", THE" as 1,
// ", A" as 0, and a line number after "LINE" padded to three digits.
std::string NormalizeName(std::string text);
// Replaces every occurrence of pattern, searching from the start each time.
std::string ReplaceAll(std::string text, std::string_view pattern, std::string_view replacement);

}  // namespace quelt

#pragma once
// Finding: the text search (",") and the name jump (typed text or a clicked letter), driven
// from the browser's per-entry step, and the sort key that the order check compares.
#include <string>
#include <string_view>

namespace quelt {

struct Program;

enum class SearchVerdict { Show, Skip };

// For every entry with a valid phone, after the count and the read-ahead: a running text
// search may end here, a running name jump may pass over the entry.
SearchVerdict SearchStep(Program& p);
// At the Enter of a jump: true when the target lies after the shown entry (read on),
// false when the pass must restart.
bool BeginNameJump(Program& p);
// Three-way compare of search_text with name (upper case, by character codes), both shown
// on row 25; sets compare_result.
void CompareSearchWithName(Program& p);

// A sort key for board names: upper case, sysop and punctuation gone, ", THE" as 1,
// ", A" as 0, and a line number after "LINE" padded to three digits.
std::string NormalizeName(std::string text);
// Replaces every occurrence of pattern, searching from the start each time.
std::string ReplaceAll(std::string text, std::string_view pattern, std::string_view replacement);

}  // namespace quelt

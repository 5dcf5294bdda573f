#pragma once
// The call class of the current entry's number and its rewriting into the form to dial.
#include <string_view>

namespace quelt {

struct Program;
struct Geography;

void ClassifyNumber(Program& p);     // from phone as cut: exactly one class flag set
void RewriteForDialing(Program& p);  // phone in place, by the home-area choice

// The exchange prefix of a number as the list writes it: characters 5-7 of a full number,
// 1-3 of a seven-digit one.
std::string_view ExchangePrefix(std::string_view phone);
// The leading number of prefix, rounded, is listed in local_prefix (outside 0..999: not).
bool PrefixListed(const Geography& geo, std::string_view prefix);

}  // namespace quelt

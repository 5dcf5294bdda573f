#pragma once
// Turns the coded fields of the current entry into readable values.
#include <string>
#include <string_view>

namespace quelt {

struct Program;
struct ListEntry;

std::string CodeAt(const ListEntry& e, int position);  // 1..9 with the fixed substitutions
void DecodeFilterFields(Program& p);                   // baud class and rate, modem maker, software
void DecodeAllCodes(Program& p);                       // everything, and the active mark
void DecodeFlagAnswers(ListEntry& e);                  // one answer per flag letter
void SplitSysop(Program& p);  // sysop and sysop_note out of name or continuation
// Takes the sysop out of text (which keeps the remainder); answers the sysop, untrimmed.
std::string ExtractSysop(Program& p, std::string& text);

}  // namespace quelt

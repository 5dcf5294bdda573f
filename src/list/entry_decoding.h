#pragma once
// Turns the coded fields of an entry into readable values.
#include <string>
#include <string_view>

namespace quelt {

struct CodeTables;
struct HouseStyle;
struct ListEntry;
struct Settings;

std::string CodeAt(const ListEntry& e, int position);        // 1..9 with the fixed substitutions
void DecodeFilterFields(ListEntry& e, const CodeTables& t);  // baud class and rate, modem, software
void DecodeBaud(ListEntry& e, const CodeTables& t);          // baud class, its rate text and rate
void DecodeModemMaker(ListEntry& e, const CodeTables& t);    // the modem's maker
void DecodeSoftware(ListEntry& e, const CodeTables& t);      // the software's name
void DecodeAllCodes(ListEntry& e, const CodeTables& t);      // everything, and the active mark
void DecodeFlagAnswers(ListEntry& e);                        // one answer per flag letter
// flag_names and flag_count: the names of the flags carried, in row order ("None" when there is
// none), as the house style names them.
void DecodeFlagNames(ListEntry& e, const CodeTables& t, const HouseStyle& style);
void SplitSysop(ListEntry& e,
                const Settings& s);  // sysop and sysop_note out of name or continuation
// Takes the sysop out of text (which keeps the remainder); answers the sysop, untrimmed.
std::string ExtractSysop(const Settings& s, std::string& text);
// Everything the detail screen shows, cut again from line: the fields, the sysop, the flag
// list and answers, the codes. The continuation is taken as it stands.
void DecodeForDetail(ListEntry& e, const CodeTables& t, const Settings& s, const HouseStyle& style);

}  // namespace quelt

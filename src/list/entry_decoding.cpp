#include "list/entry_decoding.h"

#include "core/program.h"

namespace quelt {

// Placeholders until the decoding lands.
std::string CodeAt(const ListEntry&, int) { return {}; }
void DecodeFilterFields(Program&) {}
void DecodeAllCodes(Program&) {}
void DecodeFlagAnswers(ListEntry&) {}
void SplitSysop(Program&) {}
std::string ExtractSysop(Program&, std::string&) { return {}; }

}  // namespace quelt

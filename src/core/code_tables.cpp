#include "core/code_tables.h"

namespace quelt {

// Placeholder until the tables land.
void FillCodeTables(CodeTables& tables) { tables = CodeTables{}; }

const std::string& LookUpCode(const CodeTable& table, std::string_view code) {
  static const std::string none;
  for (int row = table.first_searched; row <= table.last_searched; ++row)
    if (table.codes[static_cast<std::size_t>(row)] == code) return table.names[static_cast<std::size_t>(row)];
  return table.names.empty() ? none : table.names[0];
}

bool FlagPresent(const CodeTables& tables, int row, std::string_view flags) {
  const auto& code = tables.flag.codes[static_cast<std::size_t>(row)];
  return !code.empty() && flags.find(code) != std::string_view::npos;
}

}  // namespace quelt

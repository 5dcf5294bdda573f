/*
 * Builds list entries whose fields stay in fixed columns whatever their length.
 */
#include "support/list_lines.h"

namespace quelt::test {
namespace {

// Cuts as well as fills: a 30-character name loses two, so the mark stays in column 29.
std::string Padded(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

}  // namespace

std::string EntryLine(const EntryFields& f) {
  return Padded(f.name, 28) + f.mark + ' ' + Padded(f.phone, 12) + ' ' + f.rating + ' ' +
         Padded(f.flags, 18) + " | " + Padded(f.codes, 9) + " |";
}

std::string ListWithBody(std::string_view body) {
  return "THE LIST\r\nSome words about it.\r\n(Leading boards)\r\n" + std::string(body);
}

}  // namespace quelt::test

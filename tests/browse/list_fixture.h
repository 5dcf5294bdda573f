#pragma once
// Small BBS lists for the browser's screen tests, written into a TestProgram's directory.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/test_program.h"

namespace quelt::test {

struct Board {
  Board(std::string name_in, std::string phone_in = "303-555-0100", std::string rating_in = "5",
        std::string flags_in = "", std::string codes_in = "I VUA P B", bool inactive_in = false,
        std::string continuation_in = "", char column29_in = '|')
      : name(std::move(name_in)),
        phone(std::move(phone_in)),
        rating(std::move(rating_in)),
        flags(std::move(flags_in)),
        codes(std::move(codes_in)),
        inactive(inactive_in),
        continuation(std::move(continuation_in)),
        column29(column29_in) {}

  std::string name;  // columns 1-28, with an optional w/ sysop
  std::string phone;
  std::string rating;
  std::string flags;
  std::string codes;
  bool inactive;
  std::string continuation;  // the line after the entry; "" gives an empty line
  char column29;             // "I" for an IBECC affiliate
};

inline std::string Pad(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

inline std::string EntryLine(const Board& b) {
  std::string line = Pad(b.name, 28) + b.column29 + " " + Pad(b.phone, 12) + " " + b.rating + " " +
                     Pad(b.flags, 18) + " | " + Pad(b.codes, 9) + " |";
  return (b.inactive ? "*" : "") + line;
}

inline std::string ListText(const std::vector<std::string>& preamble,
                            const std::vector<Board>& boards) {
  std::string text;
  for (const std::string& line : preamble) text += line + "\r\n";
  text += "(Leading boards follow)\r\n";
  for (const Board& b : boards) text += EntryLine(b) + "\r\n" + b.continuation + "\r\n";
  text += "\r\n  BBS TYPE codes follow\r\n";
  return text;
}

// A TestProgram reading plimsol.lst from its directory.
inline void WriteList(TestProgram& t, const std::vector<std::string>& preamble,
                      const std::vector<Board>& boards) {
  t.dir.Write("plimsol.lst", ListText(preamble, boards));
  t.program.settings.list_file_name = "plimsol.lst";
  t.program.settings.list_stem = "plimsol";
  t.program.settings.list_ext = "lst";
}

}  // namespace quelt::test

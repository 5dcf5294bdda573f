#pragma once
// Entry lines in the list's fixed columns, and small list files built from them.
#include <string>
#include <string_view>

namespace quelt::test {

struct EntryFields {
  std::string_view name = "SOME BOARD";
  std::string_view phone = "303-555-0142";
  char rating = '7';
  std::string_view flags = "";
  std::string_view codes = "I VUA P B";
  char mark = '|';  // column 29: "I" for an IBECC board
};

// 77 characters: name 1-28, mark 29, phone 31-42, rating 44, flags 46-63, "|" 65,
// codes 67-75, "|" 77.
std::string EntryLine(const EntryFields& f);

// A preamble, the "(Leading" line, then body as given (lines already ended).
std::string ListWithBody(std::string_view body);

}  // namespace quelt::test

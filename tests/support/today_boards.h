#pragma once
// Boards of today's directories and pairs made by tests, their texts kept for the whole run.
#include <cstdint>
#include <string_view>

#include "core/text_pool.h"
#include "today/today_directory.h"

namespace quelt::test {

// The pool of the texts tests keep: it lives as long as the test program.
inline TextPool& KeptTexts() {
  static TextPool texts;
  return texts;
}

struct TodayBoardOf {
  std::string_view name;
  std::string_view host = "bbs.example.org";
  std::uint16_t port = 23;
  Carrier carrier = Carrier::Telnet;
  std::string_view sysop = {};
  std::string_view location = {};
  operator TodayBoard() const {  // NOLINT: written where a board is expected
    return {KeptTexts(), {name, host, sysop, location}, port, carrier};
  }
};

}  // namespace quelt::test

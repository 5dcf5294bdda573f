#pragma once
// The review of the pairs before quelt.tel is written: one screen of every sure and maybe
// pair, each accepted or not, and the question at its end; without a terminal, the pairs as
// tab-separated lines for a script to review.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "today/board_match.h"

namespace quelt {

struct Console;

// What the review shows beside the pairs.
struct ReviewContext {
  const TodayBoards& today;
  std::string list_name;
  // How many lines the accepted pairs would add (a number with a line already adds none).
  std::function<std::size_t(const std::vector<MapPair>& pairs)> planned_lines;
};

enum class ReviewEnd { Write, Leave };

// Up, Down, PgUp, PgDn, Home and End move; Space accepts or rejects; A accepts every sure
// pair; Escape asks whether to write the accepted lines, Y or N. Clicks choose a row (a click
// on the chosen row, or on its mark, accepts or rejects it) and stand for the keys shown.
ReviewEnd RunMapReview(Console& con, std::vector<MapPair>& pairs, const ReviewContext& context);

// One line per pair: number, list name, today's name, address, port, method, verdict and
// evidence, separated by tabs, no tab or control character inside a field.
std::string PairLine(const MapPair& pair, const TodayBoards& today);

}  // namespace quelt

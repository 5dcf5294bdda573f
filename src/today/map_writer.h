#pragma once
// The lines the review accepted, added to the dialing map quelt.tel: each after the user's own
// lines, none for a number that has a line already, the file replaced whole or not at all.
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "dial/dialing_map.h"

namespace quelt {

struct MapLineToAdd {
  std::string number;  // as the list gives it
  DialTarget target;
  std::string comment;  // today's board, its file and date
};

// "303-555-0142 bbs.example.org:23 ; Castle Dragon, telnetbbs.lst of 2027-01-03"
std::string MapLineText(const MapLineToAdd& line);

// The lines that would be added to a map of this text: a number the map or an earlier line
// already holds is left out.
struct MapLinesPlanned {
  std::vector<const MapLineToAdd*> added;
  std::vector<const MapLineToAdd*> left;  // numbers that have a line
};
MapLinesPlanned PlanMapLines(const DialingMap& existing, std::span<const MapLineToAdd> lines);

struct MapWriteOutcome {
  bool written = false;  // the file holds the added lines (or none needed adding)
  std::size_t added = 0;
  std::vector<std::string> left;  // the numbers left as they were
  std::string failure;            // why not, in words after the file's name
};
MapWriteOutcome AddMapLines(const std::filesystem::path& path, std::span<const MapLineToAdd> lines);

}  // namespace quelt

#pragma once
// Boards for the directory writers' tests: reached by telnet, by raw TCP and by modem at
// known and unknown rates, with names that hold each format's special characters.
#include <span>
#include <vector>

#include "export/directory_board.h"
#include "export/directory_merge.h"

namespace quelt::test {

inline std::vector<DirectoryBoard> SampleBoards() {
  DirectoryBoard telnet;
  telnet.name = "Byte Me";
  telnet.dialed = "555-0142";
  telnet.listed = "303-555-0142";
  telnet.baud = 9600;
  telnet.settings = "N81";
  telnet.sysop = "Dr. Who";
  telnet.note = "The Modem Zone";
  telnet.network = DialTarget{"bbs.example.org", 2323, Carrier::Telnet, ""};

  DirectoryBoard raw = telnet;
  raw.name = "Raw [Socket] Board";
  raw.network = DialTarget{"10.0.0.7", 23, Carrier::Raw, ""};
  raw.sysop.clear();

  DirectoryBoard modem;
  modem.name = "Cheap Talk, \"The\" BBS";
  modem.dialed = "1-719-555-0100";
  modem.listed = "719-555-0100";
  modem.baud = 2400;
  modem.settings = "N81";
  modem.computer_type = "IBM/Clone";
  modem.software = "PCBoard";
  modem.rating = "10";
  modem.flags = "AL4";
  modem.sysop = "Al";
  modem.sysop_note = "Alan Lee";

  DirectoryBoard fast = modem;
  fast.name = "Pit] Stop \x84";  // a "]" and a CP437 a-umlaut
  fast.baud = 28800;
  fast.settings = "E71";
  fast.note = "END";

  DirectoryBoard unknown = modem;
  unknown.name = "Unknown Rate";
  unknown.baud = 0;
  unknown.settings = "???";
  unknown.sysop.clear();
  unknown.sysop_note.clear();
  return {telnet, raw, modem, fast, unknown};
}

// The boards as the list would give them, numbered 1, 2, 3...
inline BoardWalk WalkOf(std::span<const DirectoryBoard> boards) {
  return [boards](const BoardVisit& visit) {
    for (std::size_t i = 0; i < boards.size(); ++i) visit(static_cast<long>(i + 1), boards[i]);
    return true;
  };
}

}  // namespace quelt::test

/*
 * Builds the document's path from the list's stem, then tries pager commands in turn until one
 * starts, with the path added as an argument of its own, so that blanks in it do no harm.
 */
#include "browse/companion_document.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/console_helpers.h"
#include "core/dos_files.h"
#include "core/settings.h"

namespace quelt {
namespace {

using Command = std::vector<std::string>;

// PAGER is cut at white space only, without shell quoting: "less -R" gives two words. Unset or
// blank, it adds no candidate.
std::vector<Command> PagerCandidates() {
  std::vector<Command> candidates;
  if (const char* pager = std::getenv("PAGER")) {
    std::istringstream words{std::string(pager)};
    Command command;
    for (std::string word; words >> word;) command.push_back(word);
    if (!command.empty()) candidates.push_back(command);
  }
  candidates.push_back({"less"});
  candidates.push_back({"more"});
  return candidates;
}

}  // namespace

void ShowCompanionDocument(Console& con, const Settings& settings) {
  const std::string name = settings.list_stem + ".DOC";
  const std::filesystem::path path = FindFile(settings, name);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    ShowNotice(con, "No document " + name + " here");
    return;
  }
  for (Command command : PagerCandidates()) {
    command.push_back(path.string());
    // Only -1 moves on to the next candidate; any other result ends the search.
    if (con.platform.Programs().Run(command, settings.work_dir) != -1) return;
  }
  ShowNotice(con, "No pager to show " + name + " (set PAGER)");
}

}  // namespace quelt

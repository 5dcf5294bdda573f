#pragma once
// The test that decides whether the current entry is shown; builds flag_names on the way.
namespace quelt {

struct Program;

bool EntryPassesFilter(Program& p);

}  // namespace quelt

#pragma once
// The full-screen filter editor; changes the settings in place and returns when the user leaves.
namespace quelt {

struct Program;

void FilterEditor(Program& p);

}  // namespace quelt

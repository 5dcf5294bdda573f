#pragma once
// "/i": turns a File Express mail-merge export into a list (quelt.lst).
namespace quelt {

struct Program;

void RunImport(Program& p);

}  // namespace quelt

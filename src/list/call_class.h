#pragma once
// The call class of the current entry's number and its rewriting into the form to dial.
namespace quelt {

struct Program;

void ClassifyNumber(Program& p);
void RewriteForDialing(Program& p);

}  // namespace quelt

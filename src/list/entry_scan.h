#pragma once
// The per-line work of a pass that does not draw: taking an entry line (inactive marker,
// layout and phone checks, call class, dialing form, count, read-ahead) and the
// cut-decode-test step. The browser and the list benchmark both run these.
namespace quelt {

struct Program;

// Works on p.entry.line, after clearing restart_requested, next_line_pending and
// entry_counted. Answers true for an entry with a valid phone, which has then been
// classified, rewritten, counted in numbers_read and followed by ReadAhead.
bool TakeEntryLine(Program& p);
// Cuts, decodes what the filter needs, applies skip-inactive and the filter test; sets
// entry_passed and counts the entry in numbers_passed once.
void FilterStep(Program& p);

}  // namespace quelt

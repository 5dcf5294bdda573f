#pragma once
// Whether the terminfo database knows a terminal type. Kept apart from curses.h users: term.h
// defines capability names as macros.

namespace quelt {

// Looks the entry up on its own and frees it again: a newterm that fails keeps what it
// allocated for good, so newterm is only called for a known type.
bool TerminfoKnows(const char* term);

}  // namespace quelt

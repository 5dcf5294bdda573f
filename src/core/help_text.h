#pragma once
// The help role's text: quelt.hlp shown as the DOS "type" command shows a file.
#include <string>
#include <string_view>

namespace quelt {

class CellBuffer;
struct Settings;

// quelt.hlp of the current directory, else the installed copy, else the built-in text.
std::string HelpFileText(const Settings& settings);
std::string_view BuiltinHelpText();  // the help text compiled into the program

// Bytes as CP437 through the teletype: CR LF or LF ends a line, a tab moves to the next
// multiple of 8 columns, a Ctrl-Z ends the text.
void TypeText(CellBuffer& screen, std::string_view bytes);

}  // namespace quelt

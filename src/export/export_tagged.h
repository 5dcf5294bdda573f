#pragma once
// Hands the tagged entries to the outside converters cvtfon ("#") and fondir ("%"): prepares
// the converter's input, lets the user pick the directory type, writes runcvt.bat and offers
// to run it.
namespace quelt {

struct Program;

enum class ExportResult { NothingTagged, MenuLeft, ConverterPrepared };
enum class Converter { Cvtfon, Fondir };

ExportResult ExportTagged(Program& p, bool via_cvtfon);

// The directory-type menu. Answers true when Enter wrote the converter's lines to runcvt.bat;
// Escape leaves runcvt.bat empty, and a batch file that cannot be written ends it at once.
bool ChooseDirectoryType(Program& p, Converter converter);
// Asks, then runs runcvt.bat and waits for a key.
void RunConverterScreen(Program& p, Converter converter);

}  // namespace quelt

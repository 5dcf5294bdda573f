#pragma once
// Hands the tagged entries to the outside converters cvtfon ("#") and fondir ("%"): prepares
// the converter's input, lets the user pick the directory type, writes runcvt.bat and offers
// to run it. The cvtfon menu ends with the directories quelt writes itself.
#include <optional>

#include "export/directory_format.h"

namespace quelt {

struct CodeTables;
struct Console;
struct Geography;
struct HouseStyle;
struct Settings;
class Tags;

enum class ExportResult { NothingTagged, MenuLeft, ConverterPrepared };
enum class Converter { Cvtfon, Fondir };

ExportResult ExportTagged(Console& con, Tags& tags, const Geography& geo, const Settings& settings,
                          const CodeTables& tables, const HouseStyle& style, bool via_cvtfon);

// What the directory-type menu came to: Enter on a converter's type (its lines are in
// runcvt.bat) or on a directory quelt writes itself (runcvt.bat stays empty), or neither.
struct MenuChoice {
  bool chosen = false;
  std::optional<NativeFormat> native;
};

// The directory-type menu. Escape leaves runcvt.bat empty, and a batch file that cannot be
// written ends it at once.
MenuChoice ChooseDirectoryType(Console& con, const Settings& settings, Converter converter);
// Asks, then runs runcvt.bat and waits for a key.
void RunConverterScreen(Console& con, const Settings& settings, const HouseStyle& style,
                        Converter converter);

}  // namespace quelt

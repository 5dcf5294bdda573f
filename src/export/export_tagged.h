#pragma once
// Hands the tagged entries to the outside converters cvtfon ("#") and fondir ("%").
namespace quelt {

struct Program;

enum class ExportResult { NothingTagged, MenuLeft, ConverterPrepared };

ExportResult ExportTagged(Program& p, bool via_cvtfon);

}  // namespace quelt

#include "export/directory_format.h"

#include "export/csv_directory.h"
#include "export/qodem_phonebook.h"
#include "export/syncterm_list.h"

namespace quelt {
namespace {

std::string NoHead(std::string_view) { return {}; }
std::string SyncTermMatch(std::string_view name) { return SyncTermKey(SyncTermName(name)); }

constexpr DirectoryFormat kFormats[] = {
    {NativeFormat::SyncTerm, kSyncTermListName, NoHead, SyncTermSection, SyncTermMatch,
     SplitSyncTermList, nullptr, true, true},
    {NativeFormat::Qodem, kQodemPhonebookName, QodemPhonebookHead, QodemEntry, QodemName,
     SplitQodemPhonebook, CloseQodemPhonebook, true, true},
    {NativeFormat::Csv, kCsvDirectoryName, CsvHeader, CsvRecord, CsvName, SplitCsvDirectory,
     CloseCsvDirectory, false, false},
};

}  // namespace

std::span<const DirectoryFormat> DirectoryFormats() { return kFormats; }

const DirectoryFormat& FormatOf(NativeFormat format) {
  for (const DirectoryFormat& f : kFormats)
    if (f.format == format) return f;
  return kFormats[0];
}

}  // namespace quelt

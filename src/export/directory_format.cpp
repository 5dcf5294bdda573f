/*
 * Keeps one row of functions and flags for each directory format, so that the merge can work
 * through the row without knowing which format it writes.
 */
#include "export/directory_format.h"

#include "export/csv_directory.h"
#include "export/qodem_phonebook.h"
#include "export/syncterm_list.h"

namespace quelt {
namespace {

std::string NoHead(std::string_view) { return {}; }
std::optional<Failure> NoRefusal(std::string_view) { return std::nullopt; }

// The columns follow the order of DirectoryFormat's members. DirectoryMerge calls key only where
// update is set, so a row with an update needs a key as well.
constexpr DirectoryFormat kFormats[] = {
    {NativeFormat::SyncTerm, kSyncTermListName, NoHead, SyncTermRefusal, SyncTermFits, SyncTermName,
     SyncTermKey, SyncTermSection, UpdateSyncTermSection, SplitSyncTermList, nullptr, true, true},
    {NativeFormat::Qodem, kQodemPhonebookName, QodemPhonebookHead, NoRefusal, nullptr, QodemName,
     QodemKey, QodemEntry, UpdateQodemEntry, SplitQodemPhonebook, CloseQodemPhonebook, true, true},
    {NativeFormat::Csv, kCsvDirectoryName, CsvHeader, CsvRefusal, nullptr, CsvName, nullptr,
     CsvRecord, nullptr, SplitCsvDirectory, CloseCsvDirectory, false, false},
};

}  // namespace

std::span<const DirectoryFormat> DirectoryFormats() { return kFormats; }

const DirectoryFormat& FormatOf(NativeFormat format) {
  for (const DirectoryFormat& f : kFormats)
    if (f.format == format) return f;
  // Reached only by a value that has no row; the first row then stands in.
  return kFormats[0];
}

}  // namespace quelt

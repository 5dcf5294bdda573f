#pragma once
// A text field of the current entry or of the mail-merge record, named in a data table.
#include <string>

namespace quelt {

struct ListEntry;
struct MergeRecord;

using RecordField = std::string& (*)(ListEntry&, MergeRecord&);

// QUELT_FIELD(e.name) or QUELT_FIELD(r.city): the field as a RecordField, usable in constexpr
// tables.
#define QUELT_FIELD(expr)                              \
  (+[](ListEntry& e, MergeRecord& r) -> std::string& { \
    (void)e;                                           \
    (void)r;                                           \
    return (expr);                                     \
  })

}  // namespace quelt

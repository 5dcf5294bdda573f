#pragma once
// "?": the document that goes with the list, <list stem>.DOC, shown in a pager.
namespace quelt {

struct BrowseScope;

// Runs $PAGER (split into words), else less, else more, on the document, with an argument
// vector. A missing document or pager leaves a short message on row 24 until a key.
void ShowCompanionDocument(BrowseScope& p);

}  // namespace quelt

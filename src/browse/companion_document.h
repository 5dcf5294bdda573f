#pragma once
// "?": the document that goes with the list, <list stem>.DOC, shown in a pager.
namespace quelt {

struct Console;
struct Settings;

// Runs $PAGER (split into words), else less, else more, on the document, with an argument
// vector. A missing document or pager leaves a short message on row 24 until a key.
void ShowCompanionDocument(Console& con, const Settings& settings);

}  // namespace quelt

#pragma once
// The full-screen filter editor; changes the settings in place and returns when the user leaves.
namespace quelt {

struct FilterScope;

void FilterEditor(FilterScope& p);

}  // namespace quelt

#pragma once
// The full-screen filter editor; changes the settings in place and returns when the user leaves.
// H there moves the home area, which is the geography's; flag "i" is named as the house style
// of the pass names it.
namespace quelt {

struct CodeTables;
struct Console;
struct FilterSettings;
struct Geography;
struct HouseStyle;
struct Settings;

void FilterEditor(Console& con, FilterSettings& filter, Geography& geo, const Settings& settings,
                  const CodeTables& tables, const HouseStyle& style);

}  // namespace quelt

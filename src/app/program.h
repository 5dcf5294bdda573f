#pragma once
// The composition root: every record of the run, one of each, owned here and handed to each
// function as it needs it. RunProgram creates it; nothing outside app/ names it.
#include <string>

#include "browse/browser_records.h"
#include "browse/browser_state.h"
#include "core/code_tables.h"
#include "core/console.h"
#include "core/settings.h"
#include "dial/dialer.h"
#include "export/tags.h"
#include "filter/filter_settings.h"
#include "list/geography.h"
#include "list/list_entry.h"
#include "make/merge_record.h"

namespace quelt {

struct Program {
  explicit Program(Platform& platform);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Console console;  // the screen, the input and the way out, which this object wires
  Settings settings;
  CodeTables tables;
  ListEntry entry;  // the current entry, with its decoded values
  Geography geo;    // area codes, local prefixes, the home area
  FilterSettings filter;
  MergeRecord record;  // the mail-merge record of the entry
  DialerState dialer;  // what the dialer keeps between calls
  Tags tags;           // the marks, quelt.fon and the list they count in
  BrowserState browser;
  // The records the browser reaches, which are all of the above.
  BrowserRecords browsing{console, settings, tables, entry, geo,
                          filter,  record,   dialer, tags,  browser};

  bool filter_loaded = false;  // only a filter that start-up read is written back at exit
  std::string farewell;        // said on standard error once the terminal is given back

  // The filter written back (when start-up read one); a failure is the run's failure and its
  // farewell.
  void SaveFilterAtExit();
  // The way out's hooks, wired into the console.
  void ShowCreditsAndSave();
  void CloseFiles();
};

}  // namespace quelt
